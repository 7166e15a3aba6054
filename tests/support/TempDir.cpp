/*
 * Makes a uniquely named folder through mkdtemp, which fills in the X's of the template in place,
 * and deletes it with the object.
 */
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace twtest {

TempDir::TempDir(const std::string& prefix) {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    std::string tmpl = ((ec ? fs::path("/tmp") : base) / (prefix + "XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) {
        std::string why = "cannot make a temporary folder " + tmpl + ": " + std::strerror(errno);
        ADD_FAILURE() << why;
        throw std::runtime_error(why);
    }
    path_ = tmpl + "/";
}

TempDir::~TempDir() {
    // Only ever the folder mkdtemp made for this object.
    if (path_.empty()) return;
    // Failures land in ec instead of being thrown from a destructor. Links inside are removed, not
    // followed.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

} // namespace twtest
