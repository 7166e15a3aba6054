// Where the game writes: a data folder named relative to the working directory, as
// `--data-dir data` does, is the same folder for the whole run, and what is written there
// (the photo, a downloaded picture) is found again by its path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/storage/FileUtils.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using tw::FileUtils;

namespace {

// Runs the test from inside a folder of its own, and back where it was after.
class InFolder {
public:
    explicit InFolder(const std::string& dir) : was_(fs::current_path()) { fs::current_path(dir); }
    ~InFolder() { fs::current_path(was_); }

private:
    fs::path was_;
};

} // namespace

TEST(FileUtilsTest, ARelativeDataFolderIsTakenFromTheWorkingDirectoryOnceAndItsFilesAreFound) {
    twtest::TempDir dir("tw-files-");
    FileUtils files;
    files.setDefaultResourceRootPath(dir / "assets");
    std::string photo;
    {
        InFolder here(dir.path());
        files.setWritablePath("data");
        EXPECT_EQ(files.getWritablePath(), dir / "data/");
        EXPECT_TRUE(fs::is_directory(dir / "data"));
        photo = files.getWritablePath() + "GalleryImageName.png";
        std::ofstream(photo) << "png";
    }
    // Elsewhere now: the folder stays the one named at the start.
    EXPECT_EQ(files.getWritablePath(), dir / "data/");
    EXPECT_EQ(files.fullPathForFilename(photo), photo);
}
