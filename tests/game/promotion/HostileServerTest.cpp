// Whatever the promotion server answers, the game goes on, in bounded memory.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Context.h"
#include "engine/base/Trace.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/Texture.h"
#include "game/activities/GamePlaySceneSelection.h"
#include "game/app/AppDelegate.h"
#include "game/menus/MainMenu.h"
#include "tests/game/promotion/PromoServerFixture.h"

using namespace tw;
using twtest::Reply;

namespace {

enum class Answer { NotFound, Garbage, Empty, TenThousandNames, FiftyMiB, OneBytePerSecond, RedirectToFile,
                    NotAPicture, ConnectionReset };

struct Case {
    const char* name;
    Answer answer;
};

// Sanitizers keep shadow memory for everything touched, so the process's size says
// nothing about what the game holds there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kResidentSizeMeans = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kResidentSizeMeans = false;
#else
constexpr bool kResidentSizeMeans = true;
#endif
#else
constexpr bool kResidentSizeMeans = true;
#endif

long residentKiB() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// The main layer of the running scene is a T (the trace is off in these tests).
template <class T>
bool showing() {
    Scene* s = Context::getCurrent().getDirector().getRunningScene();
    return s && !Context::getCurrent().getDirector().isInTransition() && !s->getChildren().empty() &&
           dynamic_cast<T*>(s->getChildren().front()) != nullptr;
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class HostileServerTest : public twtest::PromoServerTest, public ::testing::WithParamInterface<Case> {
protected:
    void answerEverything(const Reply& r) {
        for (const char* path : {"/mobileGameAd.xml", "/mobileGameAd2.xml", "/img/a.png"}) serve(path, r);
    }
    void setUpServer(Answer a) {
        Reply r;
        switch (a) {
            case Answer::NotFound: r.status = 404; r.body = "<html>gone</html>"; break;
            case Answer::Garbage:
                for (int i = 0; i < 4096; ++i) r.body += static_cast<char>(1 + (i * 37) % 255);
                break;
            case Answer::Empty: break;
            case Answer::TenThousandNames:
                for (int i = 0; i < 10000; ++i)
                    r.body += "<name>Game " + std::to_string(i) + "</name><link>https://play.example.test/g" +
                              std::to_string(i) + "</link>";
                r.body += "<image>" + url("/img/a.png") + "</image>";
                break;
            case Answer::FiftyMiB: r.fillBytes = 50u << 20; r.announceLength = false; break;
            case Answer::OneBytePerSecond: r.body = "<name>slow</name>"; r.perByte = std::chrono::seconds(1); break;
            case Answer::RedirectToFile: r.status = 302; r.headers = {{"Location", "file:///etc/passwd"}}; break;
            case Answer::NotAPicture: {
                Reply feed, page;
                feed.body = "<name>A</name><name>B</name><portrait>" + url("/img/a.png") + "</portrait><landscape>" +
                            url("/img/a.png") + "</landscape><link>https://play.example.test/a</link><image>" +
                            url("/img/a.png") + "</image>";
                page.body = "<html><body>This is not a picture.</body></html>";
                answerEverything(feed);
                serve("/img/a.png", page);
                return;
            }
            case Answer::ConnectionReset: r.reset = true; break;
        }
        answerEverything(r);
    }
};

TEST_P(HostileServerTest, TheGamePlaysOnInBoundedMemory) {
    const Case& c = GetParam();
    setUpServer(c.answer);
    // Only what the game keeps counts: the trace would hold every one of thousands of writes.
    Context::getCurrent().getTrace().setKeepInMemory(false);
    const long before = residentKiB();

    nativeInit();
    currentApp()->applicationDidFinishLaunching();
    // The feeds come and go while the splash plays on.
    ASSERT_TRUE(playUntil([&] { return showing<MainMenu>(); }));
    if (c.answer != Answer::OneBytePerSecond) {
        ASSERT_TRUE(settle());
    }
    advance(1.5);  // the play button pops in 0.9 s after the menu has come in, and answers once it shows
    tapNode("playBtn");
    ASSERT_TRUE(playUntil([&] { return showing<GamePlaySceneSelection>(); }));
    if (c.answer != Answer::OneBytePerSecond) {
        ASSERT_TRUE(settle());
    }
    advance(1.0);

    // Far below the 50 MiB answer: bodies stop at the client's cap.
    if (kResidentSizeMeans) {
        EXPECT_LT(residentKiB() - before, 24 * 1024) << "KiB";
    }
    switch (c.answer) {
        case Answer::TenThousandNames:
            // Read as far as the first 16 KiB that are kept, which name no picture: the
            // feed is not taken, and nothing of it beyond what a screen shows is stored.
            EXPECT_FALSE(store()->hasKey("moregameName0"));
            EXPECT_FALSE(store()->hasKey("moregameName11"));
            store()->flush();
            EXPECT_LT(std::filesystem::file_size(dataDir() + "settings.json"), 64u * 1024);
            break;
        case Answer::NotAPicture: {
            // Refused before it took a picture's place: a failed download.
            EXPECT_FALSE(flag("downloadBigBanner"));
            EXPECT_FALSE(std::filesystem::exists(dataDir() + "gameName1.jpg"));
            auto* white = static_cast<Sprite*>(node("bigBanner/rootNode/white"));
            ASSERT_NE(white, nullptr);
            EXPECT_NE(white->getTexture()->getPath().find("BigBanner/banner.png"), std::string::npos);
            break;
        }
        default:
            EXPECT_FALSE(store()->hasKey("moregameName0"));
            EXPECT_FALSE(flag("downloadBigBanner"));
            EXPECT_FALSE(flag("downloadmoreapps"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, HostileServerTest,
    ::testing::Values(Case{"NotFound", Answer::NotFound}, Case{"Garbage", Answer::Garbage},
                      Case{"EmptyBody", Answer::Empty}, Case{"TenThousandNames", Answer::TenThousandNames},
                      Case{"FiftyMiB", Answer::FiftyMiB}, Case{"OneBytePerSecond", Answer::OneBytePerSecond},
                      Case{"RedirectToFile", Answer::RedirectToFile}, Case{"NotAPicture", Answer::NotAPicture},
                      Case{"ConnectionReset", Answer::ConnectionReset}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
