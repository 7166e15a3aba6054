/*
 * Plays the game for a test one fixed frame at a time, against the engine context that is current
 * when the test runs. Set-up points files and settings at a temporary folder, and a test then runs
 * a scene and feeds it input. Taps, keys and waits all end in step(), which moves the clock and
 * runs the main loop once. What happened is read back from the trace, or from the nodes of the
 * running scene.
 */
#include "tests/support/GameTest.h"

#include "engine/base/AssetCheck.h"
#include "engine/base/Context.h"
#include "engine/base/Trace.h"
#include "engine/base/Worker.h"
#include "engine/input/InputRouter.h"
#include "engine/platform/HostBridge.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/session/ScriptSession.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"

using namespace tw;

namespace twtest {

std::string GameTest::repoAssets() { return TW_SOURCE_ASSETS; }

// The context is the test's own (tests/support/FreshContext.h): only what a game's launch
// would set up is set here.
void GameTest::SetUp() {
    Context& ctx = Context::getCurrent();
    assets::setStrict(true);
    FileUtils& files = ctx.getFileUtils();
    files.setDefaultResourceRootPath(repoAssets());
    files.setSearchPaths({"Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"});
    dir_ = std::make_unique<TempDir>("tw-test-");
    // File names are appended directly to this path, so it has to end with a separator.
    dataDir_ = dir_->path();
    files.setWritablePath(dataDir_);
    ctx.getUserDefault().open(dataDir_ + "settings.json");
    ctx.getHostBridge().setHost(std::make_shared<DesktopHost>());
    // A request by the game to end the program does nothing, so the remaining tests still run.
    ctx.setTerminator([](int) {});
    time_ = 0;
}

// The scenes go, and the settings writer is done with the data folder before it goes.
void GameTest::TearDown() {
    Context& ctx = Context::getCurrent();
    ctx.getDirector().reset();
    ctx.getUserDefault().clearInMemory();
    ctx.getUserDefault().open("");
    dir_.reset();
}

void GameTest::step() {
    // As a scripted session plays: the workers' jobs handed over so far have their answers
    // queued, and the frame takes them. The deadline only keeps a broken test from hanging.
    if (!waitForWorkAnswers(60)) ADD_FAILURE() << "a worker's job did not finish within a minute";
    // The trace gets the new time before the loop runs, so events of this frame carry this frame's
    // time.
    time_ += kFrame;
    Context::getCurrent().getTrace().setTime(time_);
    Context::getCurrent().getDirector().mainLoop(kFrame);
}

void GameTest::advance(double seconds) {
    // Rounding matters because kFrame is not exact: 0.2 s must give 6 frames, even if the quotient
    // falls just under 6. Less than half a frame steps nothing.
    long n = std::lround(seconds / kFrame);
    for (long i = 0; i < n; ++i) step();
}

void GameTest::frames(int n) {
    for (int i = 0; i < n; ++i) step();
}

void GameTest::tap(Vec2 p) {
    // Down and up share the finger id 901, which makes them one touch, and both are queued before
    // the single frame that delivers them.
    Context::getCurrent().getInputRouter().touchDown(901, p);
    Context::getCurrent().getInputRouter().touchUp(901, p);
    step();
}

void GameTest::tapNode(const std::string& path) {
    // Looked up at the moment of the tap, so a node that has moved is hit where it is now. A
    // missing one fails the test, and no tap is sent.
    Node* n = node(path);
    ASSERT_NE(n, nullptr) << "no node " << path;
    tap(ScriptSession::nodeCentre(n));
}

// down(), move() and up() each take a frame of their own, so a drag is seen in stages.
void GameTest::down(Vec2 p) {
    Context::getCurrent().getInputRouter().touchDown(901, p);
    step();
}
void GameTest::move(Vec2 p) {
    Context::getCurrent().getInputRouter().touchMove(901, p);
    step();
}
void GameTest::up(Vec2 p) {
    Context::getCurrent().getInputRouter().touchUp(901, p);
    step();
}
void GameTest::closeBanner(double entered) {
    // Only the time still missing is waited. Entered at 0 with the clock at 1 s, that is 1.233 s
    // or 37 frames; once the moment has passed, the tap goes out at once.
    if (now() < entered + kOverlayGone) advance(entered + kOverlayGone - now());
    tapNode("cross");
}

void GameTest::key(int code) {
    Context::getCurrent().getInputRouter().keyDown(static_cast<KeyCode>(code));
    Context::getCurrent().getInputRouter().keyUp(static_cast<KeyCode>(code));
    step();
}

void GameTest::run(Scene* scene) { Context::getCurrent().getDirector().runWithScene(scene); }

Node* GameTest::node(const std::string& path) const {
    return ScriptSession::findNode(Context::getCurrent().getDirector().getRunningScene(), path);
}

// The events are copies, so they stay valid after clearTrace() or further frames.
std::vector<nlohmann::json> GameTest::events(const std::string& ev) const {
    std::vector<nlohmann::json> out;
    for (auto& e : Context::getCurrent().getTrace().events())
        if (e["ev"] == ev) out.push_back(e);
    return out;
}

std::vector<std::string> GameTest::effects() const {
    std::vector<std::string> out;
    for (auto& e : events("effect")) out.push_back(e["file"].get<std::string>());
    return out;
}

bool GameTest::played(const std::string& file) const {
    for (auto& f : effects())
        if (f == file) return true;
    return false;
}

int GameTest::count(const std::string& ev, const std::string& field, const std::string& value) const {
    int n = 0;
    // contains() comes first because indexing a missing field would add it as null. Fields that
    // are not strings never match.
    for (auto& e : events(ev))
        if (e.contains(field) && e[field].is_string() && e[field] == value) ++n;
    return n;
}

void GameTest::clearTrace() { Context::getCurrent().getTrace().clear(); }

void GameTest::restartStore() {
    // The scenes end first, so settings they write on the way out are in the flush, and the
    // reopened store reads them from the file. The clock and the trace carry on.
    Context::getCurrent().getDirector().reset();
    Context::getCurrent().getUserDefault().flush();
    Context::getCurrent().getUserDefault().open(dataDir_ + "settings.json");
}

} // namespace twtest
