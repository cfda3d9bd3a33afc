// Description files: the lines read from any bytes hold no line break, and
// saving and loading them again gives the same lines.

#include "tests/fuzz/fuzz.h"
#include "workstation/recfiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::Scratch("run.txt");
    fuzz::WriteFile(path, data, size);
    std::vector<std::string> lines;
    FUZZ_CHECK(rec::ReadDescriptionFile(path, lines));
    FUZZ_CHECK(!lines.empty());
    for (const std::string& l : lines) FUZZ_CHECK(l.find_first_of("\r\n") == std::string::npos);

    rec::WriteDescriptionFile(path, lines);
    std::vector<std::string> again;
    FUZZ_CHECK(rec::ReadDescriptionFile(path, again));
    // A memo of one empty line is saved as no bytes, which reads as one
    // empty line again.
    FUZZ_CHECK(again == lines);
    return 0;
}
