// Links leave the game only as web or store addresses, and reach the opener as one
// untouched argument with no shell in between and no zombie left behind.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/base/Context.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/platform/OpenUrl.h"
#include "tests/engine/platform/sdl/SdlTestSupport.h"

using namespace tw;

namespace {

TEST(UrlForSystem, LetsThroughOnlyWebAndStoreLinks) {
    struct Case {
        std::string url;
        std::optional<std::string> system;
    } cases[] = {
        {"https://example.org/a?b=c", "https://example.org/a?b=c"},
        {"HTTP://Example.org/", "HTTP://Example.org/"},
        {"market://details?id=com.tailwaggers.game", "https://play.google.com/store/apps/details?id=com.tailwaggers.game"},
        {"market://details?id=com.x_y&referrer=menu", "https://play.google.com/store/apps/details?id=com.x_y"},
        {"market://details?id=", std::nullopt},
        {"market://details?id=com.x;reboot", std::nullopt},
        {"market://search?q=puppies", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"intent://scan/#Intent;scheme=zxing;end", std::nullopt},
        {"https://example.org/\nrm -rf ~", std::nullopt},
        {" https://example.org/", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(urlForSystem(c.url), c.system) << c.url;
}

class ExecLauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogToStderr(false);
        Context::getCurrent().getTrace().setKeepInMemory(true);
        Context::getCurrent().getTrace().clear();
        // A stand-in for xdg-open that writes how many arguments it got and each one,
        // NUL-separated, then renames the file into place so the test never reads half of it.
        opener = dir / "fake-opener";
        std::ofstream(opener) << "#!/bin/sh\n"
                                 "out=\"$(dirname \"$0\")/argv\"\n"
                                 "printf '%s\\0' \"$#\" \"$@\" > \"$out.tmp\" && mv \"$out.tmp\" \"$out\"\n";
        chmod(opener.c_str(), 0755);
    }
    void TearDown() override {
        Context::getCurrent().getUrlOpener().setLauncher(nullptr);
        setLogSink(nullptr);
    }
    // The opener runs detached; wait for what it wrote.
    std::vector<std::string> openerArgs() {
        std::string path = dir / "argv";
        for (int i = 0; i < 3000 && !std::filesystem::exists(path); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(path, std::ios::binary);
        std::vector<std::string> parts;
        for (std::string p; std::getline(in, p, '\0');) parts.push_back(p);
        return parts;
    }

    twtest::TempDir dir;
    std::string opener;
};

TEST_F(ExecLauncherTest, HandsTheLinkOverAsOneArgumentWithNoShell) {
    int launched = 0;
    Context::getCurrent().getUrlOpener().setLauncher([&](const std::string& url) {
        ++launched;
        return UrlOpener::execLauncher(opener, url);
    });
    const std::string nasty = "https://example.org/a b;touch \"" + dir.path() + "pwned\"$(touch " + dir.path() +
                              "pwned2)`touch " + dir.path() + "pwned3`'&x=1|y>z";

    EXPECT_FALSE(Context::getCurrent().getUrlOpener().open("file:///etc/passwd"));
    EXPECT_EQ(launched, 0) << "a dropped link never reaches the opener";

    EXPECT_TRUE(Context::getCurrent().getUrlOpener().open(nasty));
    EXPECT_EQ(launched, 1);
    EXPECT_EQ(openerArgs(), (std::vector<std::string>{"1", nasty}));
    for (const char* f : {"pwned", "pwned2", "pwned3"}) EXPECT_FALSE(std::filesystem::exists(dir / f)) << f;

    // Both requests are in the trace as the game made them.
    std::vector<std::string> urls;
    for (auto& e : Context::getCurrent().getTrace().events())
        if (e["ev"] == "url") urls.push_back(e["url"]);
    EXPECT_EQ(urls, (std::vector<std::string>{"file:///etc/passwd", nasty}));
}

TEST_F(ExecLauncherTest, LeavesNoChildBehind) {
    ASSERT_TRUE(UrlOpener::execLauncher(opener, "https://example.org/"));
    ASSERT_EQ(openerArgs().size(), 2u);
    // The opener was adopted by init; nothing of ours is left to reap, not even a zombie.
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(ExecLauncherTest, ReportsAnOpenerThatCannotRun) {
    std::string notExecutable = dir / "plain-file";
    std::ofstream(notExecutable) << "not a program\n";
    EXPECT_FALSE(UrlOpener::execLauncher(notExecutable, "https://example.org/"));
    EXPECT_FALSE(UrlOpener::execLauncher(dir / "missing", "https://example.org/"));
    EXPECT_FALSE(UrlOpener::execLauncher("tw-no-such-opener-anywhere", "https://example.org/"));
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

} // namespace
