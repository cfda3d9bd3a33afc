// Event files: whatever bytes an event file holds, the table read from it
// has 0..100 events, and saving and loading it again gives the same table
// and the same bytes.

#include <cstring>
#include <memory>

#include "tests/fuzz/fuzz.h"
#include "workstation/recfiles.h"

namespace {

bool SameTable(const TPhysEvent& a, const TPhysEvent& b) {
    if (a.Count != b.Count) return false;
    for (int i = 0; i < TPhysEvent::Slots; ++i)
        if (std::memcmp(&a.Times[i], &b.Times[i], sizeof(double)) != 0 || a.Texts[i].view() != b.Texts[i].view())
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::Scratch("run.evt");
    fuzz::WriteFile(path, data, size);
    auto table = std::make_unique<TPhysEvent>();
    FUZZ_CHECK(rec::ReadEventFile(path, *table));
    FUZZ_CHECK(table->Count >= 0 && table->Count <= TPhysEvent::Slots);
    if (size < rec::EventFileSize) FUZZ_CHECK(size < 4 || int64_t(table->Count) <= int64_t(size - 4) / 8);

    rec::WriteEventFile(path, *table);
    const std::vector<uint8_t> saved = fuzz::ReadFile(path);
    FUZZ_CHECK(saved.size() == rec::EventFileSize);
    auto again = std::make_unique<TPhysEvent>();
    FUZZ_CHECK(rec::ReadEventFile(path, *again));
    FUZZ_CHECK(SameTable(*table, *again));
    rec::WriteEventFile(path, *again);
    FUZZ_CHECK(fuzz::ReadFile(path) == saved);
    return 0;
}
