// Files written whole: through a unique name beside the target, never through a link or a
// FIFO that stands at some name, and a short write is a failure that keeps the old file.
#include "engine/storage/WholeFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using tw::writeWholeFile;

namespace {

size_t filesIn(const std::string& dir) {
    size_t n = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir)) ++n;
    return n;
}

// Whatever stands at the names a writer might pick (the fixed ".part" name of before, a
// link to a file elsewhere, a FIFO) is left alone, and nothing blocks.
TEST(WholeFile, ReplacesTheTargetWithoutOpeningWhatStandsBesideIt) {
    twtest::TempDir dir, elsewhere;
    const std::string target = dir / "GalleryImageName.png";
    std::ofstream(elsewhere / "precious") << "keep me";
    fs::create_symlink(elsewhere / "precious", target + ".part");
    ASSERT_EQ(mkfifo((dir / "GalleryImageName.png.part.fifo").c_str(), 0644), 0);
    std::ofstream(target) << "the old photo";

    auto r = writeWholeFile(target, "the new photo");
    ASSERT_TRUE(r.ok) << r.why;
    EXPECT_EQ(twtest::readFile(target), "the new photo");
    EXPECT_EQ(twtest::readFile(elsewhere / "precious"), "keep me");
    EXPECT_TRUE(fs::is_symlink(target + ".part"));
    EXPECT_TRUE(fs::is_fifo(dir / "GalleryImageName.png.part.fifo"));
    EXPECT_EQ(filesIn(dir.path()), 3u) << "no temporary file left";

    // Not replacing: a taken name, whatever it is, is reported and left as it was.
    ASSERT_EQ(mkfifo((dir / "copy 2.png").c_str(), 0644), 0);
    r = writeWholeFile(dir / "copy 2.png", "x", /*replace=*/false);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.exists);
    EXPECT_TRUE(fs::is_fifo(dir / "copy 2.png"));
    r = writeWholeFile(dir / "copy 3.png", "x", false);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(twtest::readFile(dir / "copy 3.png"), "x");
}

// Under a file-size limit (ulimit -f) with SIGXFSZ ignored, as the game runs: the write is
// cut short, which is a failure; the old file stays whole and no part of the new one is left.
TEST(WholeFile, AShortWriteUnderAFileSizeLimitFailsAndKeepsTheOldFile) {
    twtest::TempDir dir;
    const std::string target = dir / "photo.png";
    std::ofstream(target) << "the old photo";
    pid_t pid = fork();
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{100 * 1024, 100 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        auto r = writeWholeFile(target, std::string(300 * 1024, 'p'));
        _exit(r.ok ? 1 : r.why.find("File too large") != std::string::npos ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(twtest::readFile(target), "the old photo");
    EXPECT_EQ(filesIn(dir.path()), 1u);
}

} // namespace
