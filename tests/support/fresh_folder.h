// A new, empty folder of the tests' own under the temporary directory.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace testsupport {

// Makes "<temp>/<prefix>-XXXXXX" with a unique ending; empty when it cannot.
inline std::filesystem::path FreshFolder(const std::string& prefix) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(tmpl.data())) return {};
    return tmpl;
}

}  // namespace testsupport
