// The settings store survives restarts, crashes and broken files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "engine/scene/Director.h"
#include "engine/storage/UserDefault.h"
#include "tests/support/GameTest.h"

using namespace tw;
namespace fs = std::filesystem;

namespace {

using Settings = twtest::GameTest;

TEST_F(Settings, RoundTripAcrossRestart) {
    auto* s = UserDefault::getInstance();
    s->setBoolForKey("soundState", false);
    s->setIntegerForKey("HandPointerPosition", 3);
    // A feed body is bytes: multi-line, quoted, cut in the middle of a character.
    const std::string feed("line one\n\"quoted\" \xc3\xa9t\xc3\xa9", 22);
    s->setStringForKey("feed", feed);
    s->setStringForKey("text", "caf\xc3\xa9 <name>Alpha</name>");
    EXPECT_EQ(count("setting", "key", "soundState"), 1);
    s->flush();
    s->open(dataDir() + "settings.json");
    EXPECT_FALSE(s->getBoolForKey("soundState", true));
    EXPECT_EQ(s->getIntegerForKey("HandPointerPosition", 0), 3);
    EXPECT_EQ(s->getStringForKey("feed"), feed);
    EXPECT_EQ(s->getStringForKey("text"), "caf\xc3\xa9 <name>Alpha</name>");
    EXPECT_TRUE(s->getBoolForKey("absent", true));
    EXPECT_EQ(s->getStringForKey("absent", "NULL"), "NULL");
}

// Writing what a key already holds is traced like every write but changes nothing: the
// store stays clean and the next frame leaves the file alone. A new type is a change.
TEST_F(Settings, WritingTheHeldValueChangesNothing) {
    auto* s = UserDefault::getInstance();
    const std::string bytes("caf\xc3", 4);  // not UTF-8: kept as hex in the file
    s->setBoolForKey("soundState", true);
    s->setIntegerForKey("HandPointerPosition", 2);
    s->setStringForKey("feed", bytes);
    s->setIntegerForKey("asInt", 1);
    frames(1);
    ASSERT_FALSE(s->isDirty());
    const std::string file = dataDir() + "settings.json";
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    clearTrace();

    s->setBoolForKey("soundState", true);
    s->setIntegerForKey("HandPointerPosition", 2);
    s->setStringForKey("feed", bytes);
    EXPECT_FALSE(s->isDirty());
    EXPECT_EQ(events("setting").size(), 3u);
    frames(1);
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was rewritten";

    s->setBoolForKey("asInt", true);  // same truth, another type: stored as a bool from now on
    EXPECT_TRUE(s->isDirty());
    s->setIntegerForKey("HandPointerPosition", 3);
    frames(1);
    s->open(file);
    EXPECT_EQ(s->getIntegerForKey("HandPointerPosition"), 3);
    EXPECT_EQ(s->getStringForKey("feed"), bytes);
    EXPECT_TRUE(s->getBoolForKey("asInt"));
}

// Going to the background ends the frames that would flush: what was written since the
// last frame is on disk as the loop stops.
TEST_F(Settings, AWriteJustBeforeTheBackgroundIsOnDisk) {
    auto* s = UserDefault::getInstance();
    frames(1);
    s->setBoolForKey("soundState", false);
    Director::getInstance()->stopAnimation();
    EXPECT_FALSE(s->isDirty());
    std::ifstream in(dataDir() + "settings.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"soundState\": false"), std::string::npos) << text;
    Director::getInstance()->startAnimation();
}

TEST_F(Settings, UnreadableFileIsSetAsideAndDefaultsComeBack) {
    const std::string path = dataDir() + "settings.json";
    for (const std::string& junk : {std::string("{\"soundState\": fal"), std::string(4096, '\0'), std::string("[1,2]")}) {
        { std::ofstream(path, std::ios::binary) << junk; }
        auto* s = UserDefault::getInstance();
        s->open(path);
        EXPECT_TRUE(s->getBoolForKey("soundState", true));
        ASSERT_FALSE(s->setAsidePath().empty());
        EXPECT_TRUE(fs::exists(s->setAsidePath()));
        EXPECT_FALSE(fs::exists(path));
        s->setBoolForKey("soundState", false);
        ASSERT_TRUE(s->flush());
        s->open(path);
        EXPECT_FALSE(s->getBoolForKey("soundState", true));
        fs::remove(path);
    }
}

// A child writes the same counter under ten keys and flushes, over and over, and is
// killed at a random moment. What is on disk must always be one whole state.
TEST_F(Settings, SigkillWhileWritingLeavesACompleteState) {
    const std::string path = dataDir() + "settings.json";
    std::mt19937 rng(12345);
    for (int round = 0; round < 40; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            auto* s = UserDefault::getInstance();
            s->open(path);
            int base = s->getIntegerForKey("k0", 0);
            for (int i = base + 1;; ++i) {
                for (int k = 0; k < 10; ++k) s->setIntegerForKey("k" + std::to_string(k), i);
                s->setStringForKey("pad", std::string(2000 + i % 977, 'x'));
                s->flush();
            }
        }
        usleep(2000 + rng() % 20000);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);

        auto* s = UserDefault::getInstance();
        s->open(path);
        EXPECT_TRUE(s->setAsidePath().empty()) << "round " << round;
        int v = s->getIntegerForKey("k0", -1);
        for (int k = 1; k < 10; ++k)
            ASSERT_EQ(s->getIntegerForKey("k" + std::to_string(k), -1), v) << "round " << round << " key " << k;
    }
}

} // namespace
