// What every harness shares: a scratch folder of its own for the files a
// reader opens, and a check that stops the run with the property that broke,
// so libFuzzer keeps the input that broke it.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/file_contents.h"
namespace fuzz {

inline const std::filesystem::path& ScratchDir() {
    static const std::filesystem::path dir = [] {
        // In memory where there is such a folder: the writers put their files
        // on the disk (fsync), which on a real disk would cost most of the run.
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string tmpl = (base / "vardelo-fuzz-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        // Removed when the run ends, however many inputs it tried.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(ScratchDir(), ec);
        });
        return std::filesystem::path(tmpl);
    }();
    return dir;
}

inline std::string Scratch(const std::string& name) { return (ScratchDir() / name).string(); }

inline void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

inline std::vector<uint8_t> ReadFile(const std::string& path) { return testsupport::FileBytes(path); }

#define FUZZ_CHECK(cond)                                                                  \
    do {                                                                                  \
        if (!(cond)) {                                                                    \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                 \
        }                                                                                 \
    } while (0)

}  // namespace fuzz
