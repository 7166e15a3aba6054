// The settings store survives restarts, crashes and broken files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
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

class Settings : public twtest::GameTest {
protected:
    int logged(const std::string& part) const {
        int n = 0;
        for (auto& e : events("log"))
            if (e["text"].get<std::string>().find(part) != std::string::npos) ++n;
        return n;
    }
};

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

// The kill test: a child writes the same counter under ten keys and flushes, over and
// over, telling the parent after each flush that returned; the parent kills it with
// SIGKILL at a random moment. Every launch after that must be clean (no file set aside,
// no fall-back to the backup), show one whole state, and lose no flush that returned.
// TW_KILL_ROUNDS sets the number of kills (CI: the default; the README's figure: more).
TEST_F(Settings, SigkillWhileWritingLosesNothingFlushed) {
    const std::string path = dataDir() + "settings.json";
    const char* env = std::getenv("TW_KILL_ROUNDS");
    const int rounds = env ? std::atoi(env) : 200;
    std::mt19937 rng(12345);
    int acked = 0;  // highest counter a child reported flushed
    for (int round = 0; round < rounds; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            auto* s = UserDefault::getInstance();
            s->open(path);
            int base = s->getIntegerForKey("k0", 0);
            for (int i = base + 1;; ++i) {
                for (int k = 0; k < 10; ++k) s->setIntegerForKey("k" + std::to_string(k), i);
                s->setStringForKey("pad", std::string(2000 + i % 977, 'x'));
                if (s->flush() && write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
            }
        }
        close(fds[1]);
        // Kill after a random number of flushes, at a random moment within the next one.
        int wantAcks = static_cast<int>(rng() % 4), got = 0, v = 0;
        while (got < wantAcks && read(fds[0], &v, sizeof v) == sizeof v) {
            acked = std::max(acked, v);
            ++got;
        }
        usleep(rng() % 3000);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        while (read(fds[0], &v, sizeof v) == sizeof v) acked = std::max(acked, v);
        close(fds[0]);

        auto* s = UserDefault::getInstance();
        s->open(path);
        ASSERT_TRUE(s->setAsidePath().empty()) << "round " << round;
        ASSERT_FALSE(s->restoredFromBackup()) << "round " << round;
        int now = s->getIntegerForKey("k0", 0);
        ASSERT_GE(now, acked) << "round " << round << ": a flush that returned was lost";
        for (int k = 1; k < 10; ++k)
            ASSERT_EQ(s->getIntegerForKey("k" + std::to_string(k), -1), now) << "round " << round << " key " << k;
    }
    // The backup is a whole state too.
    UserDefault::getInstance()->open(UserDefault::getInstance()->backupPath());
    EXPECT_TRUE(UserDefault::getInstance()->setAsidePath().empty());
    EXPECT_GT(UserDefault::getInstance()->getIntegerForKey("k0", 0), 0);
}

// Strings that are not exactly UTF-8 (overlong forms, surrogates, past U+10FFFF, cut
// short) come back byte for byte; so do valid ones, stored as plain text.
TEST_F(Settings, StringsComeBackByteForByte) {
    auto* s = UserDefault::getInstance();
    const std::string invalid[] = {"\xC0\xAF", "a\xE0\x80\xAFz", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80",
                                   "\xC3", std::string("nul\0in", 6)};
    const std::string valid[] = {"caf\xC3\xA9", "\xF0\x9F\x90\xB6", "\xEF\xBF\xBD", ""};
    int n = 0;
    for (const auto& v : invalid) s->setStringForKey("bad" + std::to_string(n++), v);
    n = 0;
    for (const auto& v : valid) s->setStringForKey("good" + std::to_string(n++), v);
    ASSERT_TRUE(s->flush());
    s->open(dataDir() + "settings.json");
    n = 0;
    for (const auto& v : invalid) EXPECT_EQ(s->getStringForKey("bad" + std::to_string(n++)), v);
    n = 0;
    for (const auto& v : valid) EXPECT_EQ(s->getStringForKey("good" + std::to_string(n++)), v);
    std::ifstream in(dataDir() + "settings.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"bad0\": {"), std::string::npos) << text;
    EXPECT_NE(text.find("\"good0\": \"caf\xC3\xA9\""), std::string::npos) << text;
}

// One bad byte in the file costs at most the last flush: the copy taken before the last
// replace comes back, cookie consent included.
TEST_F(Settings, ADamagedFileFallsBackToTheCopyBeforeTheLastFlush) {
    const std::string path = dataDir() + "settings.json";
    auto* s = UserDefault::getInstance();
    s->setBoolForKey("cookiesShow", true);
    s->setIntegerForKey("HandPointerPosition", 1);
    ASSERT_TRUE(s->flush());
    s->setIntegerForKey("HandPointerPosition", 2);
    ASSERT_TRUE(s->flush());
    {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(fs::file_size(path) / 2));
        f.put('\x01');
    }
    s->open(path);
    EXPECT_TRUE(s->restoredFromBackup());
    EXPECT_FALSE(s->setAsidePath().empty());
    EXPECT_TRUE(s->getBoolForKey("cookiesShow", false));
    EXPECT_EQ(s->getIntegerForKey("HandPointerPosition", 0), 1);
    // The restored state is written back, and the next launch is clean.
    frames(1);
    s->open(path);
    EXPECT_FALSE(s->restoredFromBackup());
    EXPECT_TRUE(s->setAsidePath().empty());
    EXPECT_TRUE(s->getBoolForKey("cookiesShow", false));

    // Both copies damaged: defaults, and the launch goes on.
    { std::ofstream(path, std::ios::binary) << "{\"cookiesShow\": tru"; }
    { std::ofstream(s->backupPath(), std::ios::binary) << "\x01"; }
    s->open(path);
    EXPECT_FALSE(s->restoredFromBackup());
    EXPECT_FALSE(s->getBoolForKey("cookiesShow", false));
    EXPECT_EQ(logged("no good backup"), 1);
}

// What stands in place of the file is only read when it is a regular file of sane size:
// a FIFO would block the launch for ever, a 9 MB file be read and rewritten every flush.
TEST_F(Settings, OnlyARegularFileOfSaneSizeIsRead) {
    const std::string path = dataDir() + "settings.json";
    auto* s = UserDefault::getInstance();
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* logPart;
    };
    const Case cases[] = {
        {"fifo", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }, "not a regular file"},
        {"folder", [&] { fs::create_directory(path); }, "not a regular file"},
        {"9 MB", [&] { std::ofstream(path, std::ios::binary) << "{\"k\": \"" << std::string(9 << 20, 'x') << "\"}"; },
         "more than the 8388608 allowed"},
    };
    for (const Case& c : cases) {
        c.make();
        s->open(path);
        EXPECT_EQ(s->getStringForKey("k", "none"), "none") << c.what;
        EXPECT_EQ(logged(c.logPart), 1) << c.what;
        s->setBoolForKey("soundState", false);
        ASSERT_TRUE(s->flush()) << c.what;
        EXPECT_TRUE(fs::is_regular_file(path)) << c.what;
        fs::remove_all(path);
        fs::remove_all(s->setAsidePath());
        fs::remove(s->backupPath());
        clearTrace();
    }
}

// A folder that cannot be written is logged once, not once a frame, and tried again
// with a back-off until it can.
TEST_F(Settings, AnUnwritableFolderIsLoggedOnceAndRetriedWithABackOff) {
    const std::string blocked = dataDir() + "blocked";
    { std::ofstream(blocked) << "a file where the folder should be"; }
    auto* s = UserDefault::getInstance();
    s->open(blocked + "/settings.json");
    s->setBoolForKey("soundState", false);
    frames(300);
    EXPECT_EQ(logged("settings: cannot write"), 1);
    EXPECT_TRUE(s->isDirty());

    fs::remove(blocked);
    fs::create_directory(blocked);
    frames(257);  // the longest pause between two tries
    EXPECT_FALSE(s->isDirty());
    EXPECT_EQ(logged("again after"), 1);
    s->open(blocked + "/settings.json");
    EXPECT_FALSE(s->getBoolForKey("soundState", true));
}

// One outside value too big for the file must not stop the saving of every other key: that
// write alone is refused (and logged), the key keeps its value, and every write before and
// after it reaches the disk. Strings of control characters count at their escaped size.
TEST_F(Settings, AWriteTheFileCannotTakeIsRefusedAloneAndTheRestIsSaved) {
    auto* s = UserDefault::getInstance();
    s->setStringForKey("feed", "the last good feed");
    s->setBoolForKey("soundState", false);
    const std::string controls(1000 * 1024, '\x01');  // 1 MB, 6 MB once escaped
    EXPECT_TRUE(s->setStringForKey("first", controls));
    EXPECT_FALSE(s->setStringForKey("feed", controls + controls));
    EXPECT_FALSE(s->setStringForKey("other", controls + controls));
    EXPECT_EQ(logged("not saved"), 2);
    EXPECT_EQ(count("setting", "key", "other"), 0) << "a refused write is no write";
    EXPECT_EQ(s->getStringForKey("feed"), "the last good feed");
    EXPECT_FALSE(s->hasKey("other"));
    s->setIntegerForKey("HandPointerPosition", 4);
    frames(1);
    EXPECT_FALSE(s->isDirty()) << "saved";

    // Room comes back when a value shrinks or goes.
    s->deleteValueForKey("first");
    EXPECT_TRUE(s->setStringForKey("other", controls));
    frames(1);
    EXPECT_FALSE(s->isDirty());
    EXPECT_LE(fs::file_size(dataDir() + "settings.json"), UserDefault::kMaxFileBytes);
    s->open(dataDir() + "settings.json");
    EXPECT_EQ(s->getStringForKey("feed"), "the last good feed");
    EXPECT_FALSE(s->getBoolForKey("soundState", true));
    EXPECT_EQ(s->getIntegerForKey("HandPointerPosition", 0), 4);
    EXPECT_TRUE(s->getStringForKey("other") == controls);
    EXPECT_FALSE(s->hasKey("first"));
}

} // namespace
