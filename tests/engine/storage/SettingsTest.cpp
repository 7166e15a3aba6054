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

#include "engine/base/Context.h"
#include "engine/base/MainQueue.h"
#include "engine/base/Worker.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"
#include "engine/storage/UserDefault.h"
#include "tests/support/Files.h"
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
    auto* s = &Context::getCurrent().getUserDefault();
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
// store stays clean and no save follows. A new type is a change.
TEST_F(Settings, WritingTheHeldValueChangesNothing) {
    auto* s = &Context::getCurrent().getUserDefault();
    const std::string bytes("caf\xc3", 4);  // not UTF-8: kept as hex in the file
    s->setBoolForKey("soundState", true);
    s->setIntegerForKey("HandPointerPosition", 2);
    s->setStringForKey("feed", bytes);
    s->setIntegerForKey("asInt", 1);
    frames(2);  // saved at the end of the first; the writer's answer comes with the second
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
    frames(UserDefault::kFramesBetweenSaves + 2);
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was rewritten";

    s->setBoolForKey("asInt", true);  // same truth, another type: stored as a bool from now on
    EXPECT_TRUE(s->isDirty());
    s->setIntegerForKey("HandPointerPosition", 3);
    frames(2);
    s->open(file);
    EXPECT_EQ(s->getIntegerForKey("HandPointerPosition"), 3);
    EXPECT_EQ(s->getStringForKey("feed"), bytes);
    EXPECT_TRUE(s->getBoolForKey("asInt"));
}

// A child changing something every frame costs one save a second, not thirty, and no
// frame waits for one. The first change after a quiet second is saved at the end of its
// own frame, the last of a burst a second after the save before it; the end of the game
// waits for its save.
TEST_F(Settings, SavesComeAtMostOnceASecondAndTheEndOfTheGameWaitsForItsOwn) {
    auto* s = &Context::getCurrent().getUserDefault();
    const std::string file = dataDir() + "settings.json";
    auto onDisk = [&] {
        // What the writer was handed has been written once its answer is queued.
        EXPECT_TRUE(waitForWorkAnswers(60));
        auto j = nlohmann::json::parse(twtest::readFile(file), nullptr, false);
        return j.is_object() && j.contains("HandPointerPosition") ? j["HandPointerPosition"].get<int>() : -1;
    };
    auto inode = [&] {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };

    s->setIntegerForKey("HandPointerPosition", 0);
    frames(1);
    EXPECT_EQ(onDisk(), 0) << "the first change is saved with its frame";
    ino_t last = inode();
    int replaced = 0, frameOfLast = 0;
    for (int f = 1; f <= 90; ++f) {  // three seconds of a setting changed every frame
        s->setIntegerForKey("HandPointerPosition", f);
        frames(1);
        (void)onDisk();
        if (inode() != last) {
            last = inode();
            ++replaced;
            EXPECT_GE(f - frameOfLast, UserDefault::kFramesBetweenSaves) << "frame " << f;
            frameOfLast = f;
        }
    }
    EXPECT_EQ(replaced, 3);
    EXPECT_EQ(onDisk(), 90);

    s->setIntegerForKey("HandPointerPosition", 91);
    frames(UserDefault::kFramesBetweenSaves - 1);
    EXPECT_EQ(onDisk(), 90) << "within a second of the last save";
    frames(1);
    EXPECT_EQ(onDisk(), 91) << "a second after it";

    s->setIntegerForKey("HandPointerPosition", 92);
    Application::terminateProcess(0);  // the fixture's terminator keeps the test alive
    auto j = nlohmann::json::parse(twtest::readFile(file), nullptr, false);
    EXPECT_EQ(j.value("HandPointerPosition", -1), 92) << "on disk when the game has ended";
}

// Going to the background ends the frames that would save: what was written since the
// last save goes to the writer as the loop stops, without waiting for the second to pass,
// and is on disk once the writer has written it though no frame comes.
TEST_F(Settings, AWriteJustBeforeTheBackgroundIsOnDisk) {
    auto* s = &Context::getCurrent().getUserDefault();
    s->setIntegerForKey("HandPointerPosition", 1);
    frames(1);  // a save: the next is a second away
    s->setBoolForKey("soundState", false);
    Context::getCurrent().getDirector().stopAnimation();
    ASSERT_TRUE(waitForWorkAnswers(60));
    std::ifstream in(dataDir() + "settings.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"soundState\": false"), std::string::npos) << text;
    Context::getCurrent().getDirector().startAnimation();
    frames(1);
    EXPECT_FALSE(s->isDirty()) << "the writer's answer is taken with the first frame back";
}

TEST_F(Settings, UnreadableFileIsSetAsideAndDefaultsComeBack) {
    const std::string path = dataDir() + "settings.json";
    for (const std::string& junk : {std::string("{\"soundState\": fal"), std::string(4096, '\0'), std::string("[1,2]")}) {
        { std::ofstream(path, std::ios::binary) << junk; }
        auto* s = &Context::getCurrent().getUserDefault();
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

// The kill test: a child writes the same counter under ten keys and saves, over and over,
// telling the parent each time the store has said the save is on disk; the parent kills it
// with SIGKILL at a random moment, the writer's thread mid-write or not. Every launch after
// that must be clean (no file set aside, no fall-back to the backup), show one whole state,
// and lose no save the store had said was on disk. In even rounds that is a flush() that
// returned true; in odd ones, as the game saves, a save handed to the writer whose answer a
// later frame took (isDirty() false again).
// TW_KILL_ROUNDS sets the number of kills (CI: the default; the README's figure: more).
TEST_F(Settings, SigkillWhileWritingLosesNothingFlushed) {
    const std::string path = dataDir() + "settings.json";
    const char* env = std::getenv("TW_KILL_ROUNDS");
    const int rounds = env ? std::atoi(env) : 200;
    std::mt19937 rng(12345);
    int acked = 0;  // highest counter a child reported on disk
    for (int round = 0; round < rounds; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            auto* s = &Context::getCurrent().getUserDefault();
            s->open(path);
            const bool asTheGameSaves = round % 2 == 1;
            int base = s->getIntegerForKey("k0", 0);
            for (int i = base + 1;; ++i) {
                for (int k = 0; k < 10; ++k) s->setIntegerForKey("k" + std::to_string(k), i);
                s->setStringForKey("pad", std::string(2000 + i % 977, 'x'));
                bool onDisk = false;
                if (asTheGameSaves) {
                    s->saveNow();
                    while (s->isDirty()) {  // the frames that follow, until one takes the answer
                        Context::getCurrent().getMainQueue().drain();
                        usleep(50);
                    }
                    onDisk = true;
                } else {
                    onDisk = s->flush();
                }
                if (onDisk && write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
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

        auto* s = &Context::getCurrent().getUserDefault();
        s->open(path);
        ASSERT_TRUE(s->setAsidePath().empty()) << "round " << round;
        ASSERT_FALSE(s->restoredFromBackup()) << "round " << round;
        int now = s->getIntegerForKey("k0", 0);
        ASSERT_GE(now, acked) << "round " << round << ": a save said to be on disk was lost";
        for (int k = 1; k < 10; ++k)
            ASSERT_EQ(s->getIntegerForKey("k" + std::to_string(k), -1), now) << "round " << round << " key " << k;
    }
    // The backup is a whole state too.
    Context::getCurrent().getUserDefault().open(Context::getCurrent().getUserDefault().backupPath());
    EXPECT_TRUE(Context::getCurrent().getUserDefault().setAsidePath().empty());
    EXPECT_GT(Context::getCurrent().getUserDefault().getIntegerForKey("k0", 0), 0);
}

// Strings that are not exactly UTF-8 (overlong forms, surrogates, past U+10FFFF, cut
// short) come back byte for byte; so do valid ones, stored as plain text.
TEST_F(Settings, StringsComeBackByteForByte) {
    auto* s = &Context::getCurrent().getUserDefault();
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
    auto* s = &Context::getCurrent().getUserDefault();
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
    auto* s = &Context::getCurrent().getUserDefault();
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
    auto* s = &Context::getCurrent().getUserDefault();
    s->open(blocked + "/settings.json");
    s->setBoolForKey("soundState", false);
    frames(300);
    EXPECT_EQ(logged("settings: cannot write"), 1);
    EXPECT_TRUE(s->isDirty());

    fs::remove(blocked);
    fs::create_directory(blocked);
    frames(257);  // the longest pause between two tries, and the frame that takes the answer
    EXPECT_FALSE(s->isDirty());
    EXPECT_EQ(logged("again after"), 1);
    s->open(blocked + "/settings.json");
    EXPECT_FALSE(s->getBoolForKey("soundState", true));
}

// One outside value too big for the file must not stop the saving of every other key: that
// write alone is refused (and logged), the key keeps its value, and every write before and
// after it reaches the disk. Strings of control characters count at their escaped size.
TEST_F(Settings, AWriteTheFileCannotTakeIsRefusedAloneAndTheRestIsSaved) {
    auto* s = &Context::getCurrent().getUserDefault();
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
    frames(2);
    EXPECT_FALSE(s->isDirty()) << "saved";

    // Room comes back when a value shrinks or goes.
    s->deleteValueForKey("first");
    EXPECT_TRUE(s->setStringForKey("other", controls));
    frames(UserDefault::kFramesBetweenSaves + 1);  // the next save comes a second after the last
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
