// Coefficient files: the eight texts read from any file are written and read
// back unchanged, into a new file and into the same file.

#include "tests/fuzz/fuzz.h"
#include "workstation/paramdlg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::Scratch("in.klb");
    fuzz::WriteFile(path, data, size);
    const TCoefTexts read = ReadCoefFile(path);
    for (const auto* side : {&read.A, &read.B})
        for (const std::string& t : *side) FUZZ_CHECK(t.find_first_of("\r\n") == std::string::npos);

    // An empty text removes its key, which then reads as its default.
    TCoefTexts expected = read;
    for (size_t i = 0; i < 4; ++i) {
        if (expected.A[i].empty()) expected.A[i] = "0";
        if (expected.B[i].empty()) expected.B[i] = "1";
    }
    const std::string fresh = fuzz::Scratch("new.klb");
    std::filesystem::remove(fresh);
    for (const std::string& target : {fresh, path}) {
        WriteCoefFile(target, read);
        const TCoefTexts back = ReadCoefFile(target);
        FUZZ_CHECK(back.A == expected.A && back.B == expected.B);
    }
    return 0;
}
