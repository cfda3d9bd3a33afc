/*
 * Path text is split at its last "/", and the extension starts at a last "." that lies after that
 * slash. ExePath reads the /proc/self/exe link into a buffer that grows as needed, and the two
 * existence tests differ only in whether stat reports a folder.
 */
#include "runtime/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace rt {

namespace {

// Index of the "." that starts the extension, or npos.
size_t ExtensionStart(std::string_view path) {
    // Example: in "a.b/c" the dot (at 1) lies before the slash (at 3), so it belongs to a folder
    // name and there is no extension.
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    if (dot == std::string_view::npos) return std::string_view::npos;
    if (slash != std::string_view::npos && dot < slash) return std::string_view::npos;
    return dot;
}

}  // namespace

std::string ExePath() {
    std::vector<char> buf(256);
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return {};
        // readlink adds no terminating zero and returns a byte count; a count below the buffer
        // size means the link text is whole.
        if (static_cast<size_t>(n) < buf.size()) return std::string(buf.data(), static_cast<size_t>(n));
        // A result that fills the buffer may have been cut: try a larger one.
        if (buf.size() >= (1u << 20)) return {};
        // Starting from 256 bytes, twelve doublings reach the 1 MiB limit, after which the empty
        // text is returned.
        buf.resize(buf.size() * 2);
    }
}

std::string ExtractFilePath(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string ExtractFileName(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string ExtractFileExt(std::string_view path) {
    const size_t dot = ExtensionStart(path);
    return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot));
}

std::string ChangeFileExt(std::string_view path, std::string_view ext) {
    const size_t dot = ExtensionStart(path);
    std::string result(dot == std::string_view::npos ? path : path.substr(0, dot));
    result += ext;
    return result;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace rt
