// A downloaded picture is looked at whole once: after that only a change of the file on
// disk has it checked again, so a screen that shows it again decodes nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/storage/PictureCheck.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

using namespace tw;

namespace {

void write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Sets the file's modification time back to `stamp`, as if nothing had touched it.
void keepTime(const std::string& path, const struct timespec& stamp) {
    struct timespec times[2] = {stamp, stamp};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

struct timespec modified(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_mtim;
}

} // namespace

TEST(PictureCheck, AWholePictureChangedOnDiskIsCheckedAgain) {
    twtest::TempDir dir;
    const std::string whole = twtest::readFile(std::string(TW_SOURCE_ASSETS) + "/misc/moreApps/tileBlue.png");
    ASSERT_GT(whole.size(), 200u);
    std::string broken = whole;
    broken[broken.size() / 2] ^= 0x55;  // a checksum that no longer matches

    enum class Then { Nothing, CutShort, ReplacedBySameSize, Renamed };
    struct Case {
        const char* name;
        Then then;  // what happens to the file before it is asked about again
        bool whole;
    };
    const Case cases[] = {
        {"untouched", Then::Nothing, true},
        {"cut short, its time put back", Then::CutShort, false},
        {"replaced by a damaged copy of the same size, its time put back", Then::ReplacedBySameSize, false},
        {"the checked file moved into place (a download's rename)", Then::Renamed, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.path() + "picture" + std::to_string(n++) + ".png";
        write(path, whole);
        std::string why;
        ASSERT_TRUE(pictureIsWhole(path, 512, why)) << why;
        const struct timespec stamp = modified(path);
        std::string asked = path;
        switch (c.then) {
        case Then::Nothing: break;
        case Then::CutShort:
            write(path, whole.substr(0, whole.size() / 2));
            keepTime(path, stamp);
            break;
        case Then::ReplacedBySameSize:
            write(path + ".new", broken);
            keepTime(path + ".new", stamp);
            std::filesystem::rename(path + ".new", path);
            break;
        case Then::Renamed:
            asked = path + ".moved";
            std::filesystem::rename(path, asked);
            break;
        }
        EXPECT_EQ(pictureIsWhole(asked, 512, why), c.whole) << why;
        // A side larger than the one asked for is refused even for a file known whole.
        EXPECT_FALSE(pictureIsWhole(asked, 8, why));
    }
}
