#pragma once
// A fresh folder of its own for one test, removed with everything in it when the test is done.
// CI runs tests in parallel processes: nothing a test writes may live at a fixed path.
#include <string>

namespace twtest {

class TempDir {
public:
    // Fails the running test (and throws, so that nothing goes on to write to a folder that
    // is not there) when the folder cannot be made.
    explicit TempDir(const std::string& prefix = "tw-test-");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }  // absolute, ends with '/'
    std::string operator/(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

} // namespace twtest
