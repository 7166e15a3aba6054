// tools/check-assets measures every clip: the committed ones pass, one made 6 dB louder
// fails with its name and loudness, and without ffmpeg the check says it measured nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Both tests drive the check script as a child process through sh(), which hands back exit status
// and printed text, and they judge it by those two alone. Each test works in its own temporary
// folder, so the committed assets are only read.
const std::string kRoot = std::string(TW_TEST_DIR) + "/..";

struct Ran {
    // Stays -1 when the command did not exit normally, a value no real exit status (0 to 255) can
    // take.
    int status = -1;
    std::string output;
};

// Standard output and error land together in out.txt inside `dir`, which every call overwrites, so
// the text is read back before returning. The redirection is appended to `cmd`, so in a compound
// command it would cover only the last part.
Ran sh(const std::string& cmd, const twtest::TempDir& dir) {
    const std::string out = dir / "out.txt";
    int raw = std::system((cmd + " >'" + out + "' 2>&1").c_str());
    Ran r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(out);
    r.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return r;
}

bool have(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null").c_str()) == 0; }

TEST(AssetsLoudness, CommittedClipsPassAndOneMade6dBLouderFailsByName) {
    if (!have("ffmpeg") || !have("ffprobe")) GTEST_SKIP() << "ffmpeg is not installed (scripts/setup --art)";
    twtest::TempDir dir("tw-loudness-");

    Ran committed = sh("'" + kRoot + "/tools/check-assets' --loudness", dir);
    EXPECT_EQ(committed.status, 0) << committed.output;
    EXPECT_NE(committed.output.find("clips in their bands"), std::string::npos) << committed.output;

    // The clips alone, one voice among them 6 dB up: -16 LUFS becomes about -10.
    const std::string assets = dir / "assets";
    // Also makes the assets folder itself, which the copies below need as an existing parent.
    fs::create_directories(assets + "/misc");
    fs::copy(kRoot + "/assets/sounds", assets + "/sounds", fs::copy_options::recursive);
    fs::copy(kRoot + "/assets/misc/welcome.mp3", assets + "/misc/welcome.mp3");
    const std::string clip = "/sounds/tool/speaking/3.mp3";
    // Reads the committed clip and writes over its copy, since ffmpeg cannot use one file as both
    // input and output.
    Ran louder = sh("ffmpeg -v error -y -i '" + kRoot + "/assets" + clip + "' -af volume=6dB -c:a libmp3lame -b:a 64k '" +
                        assets + clip + "'",
                    dir);
    ASSERT_EQ(louder.status, 0) << louder.output;

    Ran loud = sh("'" + kRoot + "/tools/check-assets' --loudness '" + assets + "'", dir);
    EXPECT_EQ(loud.status, 1) << loud.output;
    // Matches by prefix: -10.0 through -10.9 pass, -9.9 does not.
    EXPECT_NE(loud.output.find("sounds/tool/speaking/3.mp3: -10."), std::string::npos) << loud.output;
    EXPECT_NE(loud.output.find("outside the voice band -17 to -15"), std::string::npos) << loud.output;
    // The total is written out, so it must follow when the number of clips counted changes.
    EXPECT_NE(loud.output.find("1 of 107 clips"), std::string::npos) << "only that clip: " << loud.output;
}

TEST(AssetsLoudness, WithoutFfmpegTheCheckSaysItMeasuredNothing) {
    twtest::TempDir dir("tw-loudness-");
    // A PATH with the shell's own tools and python, but no ffmpeg.
    const std::string bin = dir / "bin";
    fs::create_directories(bin);
    for (const char* tool : {"bash", "dirname", "python3"}) {
        std::string where;
        Ran found = sh(std::string("command -v ") + tool, dir);
        ASSERT_EQ(found.status, 0) << tool;
        where = found.output.substr(0, found.output.find('\n'));
        fs::create_symlink(where, bin + "/" + tool);
    }
    // The new PATH holds for this one command, and bash is named by its full path within it.
    Ran r = sh("PATH='" + bin + "' '" + bin + "/bash' '" + kRoot + "/tools/check-assets' --loudness", dir);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("loudness NOT MEASURED, ffmpeg ffprobe missing"), std::string::npos) << r.output;
}

} // namespace
