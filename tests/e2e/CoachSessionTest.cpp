// What the rooms do beside their steps, through the binary: the puppies and the girl answer
// a tap while a step's script plays and the steps keep their time to the frame; a child who
// stops is shown the way by the coach, with its prompt; the camera flashes and shows its
// photo on a card. Set TW_COACH_SHOTS to a folder to keep the screenshots there.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Session.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

constexpr double kFrame = 1.0 / 30;

// From launch into `room` with its banner closed (the same taps as the rooms' own sessions).
std::string into(const char* room) {
    return std::string("wait 5.5\ntap-node cookiesOkBtn 0 22\nwait 1.5\ntap-node playBtn\nwait 4.5\ntap-node cross\n"
                       "wait 2.5\ntap-node ") +
           room + "\nwait 3\ntap-node cross\n";
}

// Rubs back and forth over `target` until a bath tool's bar is full, four moves a frame.
std::string rub(const char* tool, const char* target) {
    std::ostringstream s;
    s << "down-node " << tool << "\n";
    const int dx[] = {-30, -10, 10, 30}, dy[] = {0, 12, -12, 0};
    for (int i = 0; i < 256; ++i) {
        s << "move-node " << target << " " << dx[i % 4] << " " << dy[i % 4] << "\n";
        if (i % 4 == 3) s << "wait 0.034\n";
    }
    s << "up-node " << target << "\n";
    return s.str();
}

// A room played step by step, with "@taps" lines where its characters are tapped while a
// step's script plays (each twice, the second while it still answers). Each wait is a whole
// number of frames and a tap takes none, so with the taps or without, the steps are taken
// at the same frames.
struct Room {
    const char* name;
    std::string script;
    std::vector<std::string> cast;
    std::string scene;  // the room's main layer
};

std::string played(const Room& room, bool withTaps) {
    std::istringstream in(room.script);
    std::string out, line;
    while (std::getline(in, line)) {
        if (line != "@taps") {
            out += line + "\n";
            continue;
        }
        if (!withTaps) continue;
        for (const std::string& who : room.cast) out += "tap-node " + who + "\ntap-node " + who + "\n";
    }
    return out + "quit\n";
}

std::vector<Room> rooms() {
    return {
        {"spa",
         into("spa") + "wait 6\n" + rub("shampo", "dummy") + "wait 1\n@taps\nwait 1\n" + rub("shower", "dummy") +
             "wait 1\n@taps\nwait 1\n",
         {"dog", "girl"},
         "GamePlaySceneSpa"},
        {"eating",
         into("eating") +
             "wait 6.5\ntap-node select1\nwait 4.3\ndrag-node milk bowlUpper 0.5\nwait 1\n@taps\nwait 6\n@taps\n"
             "wait 5.2\ndrag-node grid/btn1 dummy 0.5\nwait 1\n@taps\nwait 2.7\n",
         {"dogs/dog1", "dogs/dog2", "girl"},
         "GamePlaySceneEating"},
        {"treatment",
         into("treatment") +
             "wait 6\ntap-node select1\nwait 4.3\ntap-node grid/btn1\nwait 2.2\ndrag-node thermometer dummy 0.5\n"
             "wait 1\n@taps\nwait 5.6\ntap-node grid/btn2\nwait 2.2\ndrag-node xray dummy 0.5\nwait 1\n@taps\nwait 1\n",
         {"dogs/dog1", "dogs/dog2", "girl"},
         "GamePlaySceneTreatment"},
        {"dressup",
         into("dressUp") +
             "wait 4\ntap-node mainGrid/btn1\nwait 0.5\ndrag-node grid/thumb4 rect 0.5\nwait 0.5\n@taps\nwait 1\n"
             "tap-node mainGrid/btn2\ndrag-node grid/thumb3 rect 0.5\nwait 0.5\n@taps\nwait 1\n",
         {"dogs/dog1", "dogs/dog2"},
         "GamePlaySceneDressUp"},
    };
}

// A reaction's own events: the answer, its animation and its sound.
bool fromAReaction(const nlohmann::json& e) {
    const std::string ev = e.value("ev", ""), anim = e.value("anim", "");
    return ev == "reaction" || (ev == "effect" && e.value("file", "").rfind("sounds/reactions/", 0) == 0) ||
           (ev == "timeline" && (anim == "wiggle" || anim == "hop" || anim == "tilt"));
}

std::vector<nlohmann::json> without(const std::vector<nlohmann::json>& trace, bool (*drop)(const nlohmann::json&)) {
    std::vector<nlohmann::json> out;
    for (auto& e : trace)
        if (!drop(e)) out.push_back(e);
    return out;
}

class Reactions : public ::testing::TestWithParam<Room> {};

// Every character answers once for its two taps, with its sound, and the rest of the trace
// (every step's animation, sound and setting, at its time) is the trace without the taps.
TEST_P(Reactions, EachCharacterAnswersAndTheStepsKeepTheirTimes) {
    const Room& room = GetParam();
    auto tapped = twtest::runSession(played(room, true));
    auto still = twtest::runSession(played(room, false));
    ASSERT_EQ(tapped.status, 0) << tapped.stderrText;
    ASSERT_EQ(still.status, 0) << still.stderrText;
    ASSERT_FALSE(tapped.scenes().empty());
    EXPECT_EQ(tapped.scenes().back(), room.scene);

    int taps = 0;
    for (const char* line = room.script.c_str(); (line = std::strstr(line, "@taps")); ++line) ++taps;
    for (const std::string& who : room.cast) {
        int answers = 0;
        for (auto& e : tapped.events("reaction")) answers += e.value("node", "") == who;
        EXPECT_EQ(answers, taps) << who << ": once for each pair of taps";
    }
    int sounds = 0;
    for (auto& e : tapped.events("effect")) sounds += e.value("file", "").rfind("sounds/reactions/", 0) == 0;
    EXPECT_EQ(sounds, taps * int(room.cast.size())) << "mashing stacks no sounds";
    EXPECT_TRUE(still.events("reaction").empty());

    const auto a = without(tapped.trace, fromAReaction), b = still.trace;
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i)
        ASSERT_EQ(i < a.size() ? a[i] : nullptr, i < b.size() ? b[i] : nullptr) << "event " << i;
}

INSTANTIATE_TEST_SUITE_P(EveryRoom, Reactions, ::testing::ValuesIn(rooms()),
                         [](const ::testing::TestParamInfo<Room>& test) { return std::string(test.param.name); });

// The folder the screenshots are kept in, if any.
void keep(const fs::path& shot) {
    const char* to = std::getenv("TW_COACH_SHOTS");
    if (!to || !fs::exists(shot)) return;
    fs::create_directories(to);
    fs::copy_file(shot, fs::path(to) / shot.filename(), fs::copy_options::overwrite_existing);
}

// Each pixel's channels, for a look at what a picture shows.
struct Picture {
    explicit Picture(const std::string& path) : s(IMG_Load(path.c_str())) {
        if (s) s = SDL_ConvertSurfaceFormat(loaded = s, SDL_PIXELFORMAT_RGBA32, 0);
    }
    ~Picture() {
        if (s) SDL_FreeSurface(s);
        if (loaded) SDL_FreeSurface(loaded);
    }
    // The mean brightness (0-255) of a box, in top-left pixel coordinates.
    double brightness(int x0, int y0, int x1, int y1) const {
        return over(x0, y0, x1, y1, [](const Uint8* p, const Uint8*) { return (p[0] + p[1] + p[2]) / 3.0; });
    }
    // The mean difference of each channel (0-255) from `other` over a box.
    double difference(const Picture& other, int x0, int y0, int x1, int y1) const {
        return over(x0, y0, x1, y1, [&](const Uint8* p, const Uint8* q) {
            return (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2])) / 3.0;
        }, &other);
    }
    template <class F>
    double over(int x0, int y0, int x1, int y1, F f, const Picture* other = nullptr) const {
        double sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                auto at = [&](SDL_Surface* in) { return static_cast<const Uint8*>(in->pixels) + y * in->pitch + x * 4; };
                sum += f(at(s), other ? at(other->s) : nullptr);
            }
        return sum / ((x1 - x0) * (y1 - y0));
    }
    SDL_Surface* s = nullptr;
    SDL_Surface* loaded = nullptr;
};

// The kitchen offers its first selector under the banner: five still seconds after the
// room has seen the banner go (its start sound) the hand taps the selector, saying its
// prompt, and again 8 s later. After the selector the milk waits: five seconds after it is offered the hand
// carries it to the bowl.
TEST(Coach, ShowsTheWayAfterFiveStillSecondsWithItsPromptOnATapAndOnADrag) {
    const twtest::TempDir folder("tw-coach-shots-");
    twtest::SessionOptions opt;
    opt.extraArgs = {"--render"};
    opt.workDir = folder.path();
    const std::string script = into("eating") + "wait 16\ntap-node select1\nwait 4.2\nwait 5.1\nwait 0.8\n"
                               "screenshot coach-drag-start.png\nwait 0.9\nscreenshot coach-drag.png\nquit\n";
    auto r = twtest::runSession(script, opt);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    const double seen = r.firstTime("effect", "file", "sounds/Makeupstart.mp3");
    ASSERT_GT(seen, r.firstTime("scene", "name", "GamePlaySceneEating"));
    const auto shown = r.events("coach");
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_NEAR(shown[0]["t"].get<double>(), seen + 5, kFrame + 1e-6);
    EXPECT_NEAR(shown[1]["t"].get<double>(), seen + 13, kFrame + 1e-6);
    for (int i : {0, 1}) {
        EXPECT_EQ(shown[i]["room"], "eating");
        EXPECT_EQ(shown[i]["step"], "select1");
        EXPECT_EQ(shown[i]["target"], "select1");
    }
    EXPECT_EQ(shown[2]["room"], "eating");
    EXPECT_EQ(shown[2]["step"], "milk");
    EXPECT_EQ(shown[2]["target"], "bowlUpper");

    // Each showing says its prompt at once, and the music ducks under it.
    std::vector<std::string> prompts;
    for (auto& e : r.events("effect"))
        if (e.value("file", "").rfind("sounds/coach/", 0) == 0) {
            prompts.push_back(e["file"]);
            bool atAShowing = false;
            for (auto& s : shown) atAShowing |= s["t"] == e["t"];
            EXPECT_TRUE(atAShowing) << e.dump();
        }
    const std::vector<std::string> said = {"sounds/coach/bubble.mp3", "sounds/coach/bubble.mp3", "sounds/coach/milk.mp3"};
    EXPECT_EQ(prompts, said);
    int ducks = 0;
    for (auto& e : r.events("duck")) ducks += e["db"].get<double>() < 0 && e["t"] == shown[2]["t"];
    EXPECT_EQ(ducks, 1);

    for (const char* shot : {"coach-drag-start.png", "coach-drag.png"}) {
        EXPECT_TRUE(fs::exists(fs::path(folder.path()) / shot)) << shot;
        keep(fs::path(folder.path()) / shot);
    }
}

// One coach for every room: what it shows first after a still while, and says.
struct Stop {
    const char* name;
    std::string script;  // ends still, the coach's showing in its last 8 s
    const char *room, *step, *target, *prompt;
};

class CoachInEveryRoom : public ::testing::TestWithParam<Stop> {};

TEST_P(CoachInEveryRoom, ShowsTheStepThatWaitsAndSaysIt) {
    const Stop& stop = GetParam();
    auto r = twtest::runSession(stop.script + "quit\n");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const auto shown = r.events("coach");
    ASSERT_FALSE(shown.empty());
    const auto& last = shown.back();
    EXPECT_EQ(last["room"], stop.room);
    EXPECT_EQ(last["step"], stop.step);
    EXPECT_EQ(last["target"], stop.target);
    EXPECT_EQ(r.firstTime("effect", "file", stop.prompt), last["t"].get<double>()) << stop.prompt;
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, CoachInEveryRoom,
    ::testing::Values(
        Stop{"spaRub", into("spa") + "wait 9\n", "spa", "shampo", "dummy", "sounds/coach/shampoo.mp3"},
        Stop{"doctorsSelector", into("treatment") + "wait 9\n", "treatment", "select1", "select1",
             "sounds/coach/bubble.mp3"},
        Stop{"dressUpCategory", into("dressUp") + "wait 9\n", "dressUp", "mainGrid/btn1", "mainGrid/btn1",
             "sounds/coach/clothes.mp3"},
        Stop{"dressUpItem", into("dressUp") + "wait 4\ntap-node mainGrid/btn1\nwait 6\n", "dressUp", "wardrobe/0/0", "rect",
             "sounds/coach/dress.mp3"}),
    [](const ::testing::TestParamInfo<Stop>& test) { return std::string(test.param.name); });

// The camera: a white flash right after the frame the photo is made of, the card with the
// photo one frame later, gone 1.5 s after it came; neither is in the photo.
TEST(Photo, FlashesAndShowsThePhotoOnACardThatIsNotInThePhoto) {
    const twtest::TempDir folder("tw-photo-shots-");
    twtest::SessionOptions opt;
    opt.extraArgs = {"--render"};
    opt.workDir = folder.path();
    const std::string script = into("dressUp") +
                               "wait 4\ntap-node mainGrid/btn1\nwait 0.5\ndrag-node grid/thumb4 rect 0.5\nwait 1.5\n"
                               "screenshot before.png\ntap-node cameraBtn\nwait 0.1\nscreenshot flash.png\n"
                               "wait 0.5\nscreenshot photo-preview.png\nwait 1.3\nscreenshot after.png\nquit\n";
    auto r = twtest::runSession(script, opt);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    std::vector<std::pair<std::string, double>> looks;
    for (auto& e : r.events("photo")) looks.push_back({e["show"], e["t"]});
    ASSERT_EQ(looks.size(), 3u);
    const double captured = r.events("capture").at(0)["t"];
    EXPECT_EQ(looks[0].first, "flash");
    EXPECT_EQ(looks[1].first, "preview");
    EXPECT_EQ(looks[2].first, "gone");
    EXPECT_NEAR(looks[0].second, captured + kFrame, kFrame + 1e-6);
    EXPECT_NEAR(looks[1].second, looks[0].second + kFrame, kFrame + 1e-6) << "the photo's answer lands a frame later";
    EXPECT_NEAR(looks[2].second - looks[1].second, 1.5, kFrame + 1e-6);

    const std::string dir = folder.path();
    for (const char* shot : {"before.png", "flash.png", "photo-preview.png", "after.png"}) keep(fs::path(dir) / shot);
    Picture before(dir + "before.png"), flash(dir + "flash.png"), card(dir + "photo-preview.png"),
        after(dir + "after.png"), photo(r.dataDir + "GalleryImageName.png");
    ASSERT_TRUE(before.s && flash.s && card.s && after.s && photo.s);
    // The wardrobe, left of the card; the room's middle, where the card shows, away from the
    // controls the photo leaves out.
    auto wardrobe = [](const Picture& p) { return p.brightness(125, 60, 250, 400); };
    auto middle = [&](const Picture& p) { return p.difference(before, 330, 150, 630, 450); };
    EXPECT_GT(wardrobe(flash), wardrobe(before) + 40) << "the flash whitens the room";
    EXPECT_GT(middle(card), 30) << "the card covers the middle";
    EXPECT_LT(std::abs(wardrobe(photo) - wardrobe(before)), 3) << "no flash in the photo";
    EXPECT_LT(middle(photo), middle(card) / 4) << "nor the card: the photo is the room";
    EXPECT_LT(middle(after), middle(card) / 4) << "and the card has gone";
}

} // namespace
