// The settings file: whatever it holds, the read pass leaves the limits the
// program relies on in range, its own file reads without an error, and the
// file it writes settles: written again, it keeps its bytes.

#include "tests/fuzz/fuzz.h"
#include "workstation/form1state.h"
#include "workstation/settings.h"

namespace {

const ui::TFont kWindowFont{"MS Sans Serif", 8, ui::clWindowText, {}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::Scratch("Vardelo.ini");
    fuzz::WriteFile(path, data, size);
    auto s = std::make_unique<TForm1State>();
    ReadSettings(*s, path, kWindowFont);
    FUZZ_CHECK(s->NPoints >= NPOINTS_MIN && s->NPoints <= NPOINTS_MAX);
    FUZZ_CHECK(s->TimerWorkInterval >= TIMER_INTERVAL_MIN && s->TimerWorkInterval <= TIMER_INTERVAL_MAX);
    FUZZ_CHECK(s->FullCH >= FULLCH_MIN && s->FullCH <= FULLCH_MAX);
    for (int i = 1; i <= 5; ++i) FUZZ_CHECK(s->AxX[i].size() <= 10 && s->AxY[i].size() <= 10);
    FUZZ_CHECK(s->IniFile == nullptr);

    // An empty title or font name is written as no key and so comes back as
    // its default at the next start: from the second write on, the file is
    // what it reads to.
    FUZZ_CHECK(WriteSettings(*s, path, SavedWindowPositions(*s)).empty());
    std::vector<uint8_t> previous;
    for (int pass = 0; pass < 2; ++pass) {
        auto again = std::make_unique<TForm1State>();
        FUZZ_CHECK(ReadSettings(*again, path, kWindowFont).empty());
        FUZZ_CHECK(WriteSettings(*again, path, SavedWindowPositions(*again)).empty());
        if (pass == 1) FUZZ_CHECK(fuzz::ReadFile(path) == previous);
        previous = fuzz::ReadFile(path);
    }
    return 0;
}
