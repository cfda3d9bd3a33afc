// File names and the running executable's place, with the Pascal runtime's
// rules: "/" separates folders, the extension is the part from the last "."
// of the file name on.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace rt {

// A file that cannot be created or written: 'Unable to create file "<path>": <reason>'.
struct EFCreateError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A file that exists but cannot be opened or read: 'Unable to open file "<path>": <reason>'.
struct EFOpenError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Full path of the running executable (the target of /proc/self/exe); empty
// when it cannot be read.
std::string ExePath();

// Folder part with its trailing "/" ("/a/b/prog" -> "/a/b/"; "prog" -> "").
std::string ExtractFilePath(std::string_view path);
// Name after the last "/".
std::string ExtractFileName(std::string_view path);
// Extension with its "." ("run.dat" -> ".dat"; "a.b/c" -> "").
std::string ExtractFileExt(std::string_view path);
// Replaces the extension, or appends `ext` when there is none.
std::string ChangeFileExt(std::string_view path, std::string_view ext);

// True for an existing file that is not a folder (symbolic links followed).
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);

}  // namespace rt
