#include "tests/support/GameTest.h"

#include "engine/actions/ActionManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AssetCheck.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/base/Random.h"
#include "engine/base/Trace.h"
#include "engine/base/Worker.h"
#include "engine/input/InputRouter.h"
#include "engine/platform/Application.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/ScriptSession.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/TextureCache.h"
#include "engine/storage/UserDefault.h"

using namespace tw;

namespace twtest {

namespace {
// Game code opens links through the application object; tests that build screens
// directly have none unless they launch the game.
class StandInApp : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

std::vector<std::function<void()>>& setUpSteps() {
    static std::vector<std::function<void()>> steps;
    return steps;
}

} // namespace

std::string GameTest::repoAssets() { return TW_SOURCE_ASSETS; }

void GameTest::addSetUpStep(std::function<void()> step) { setUpSteps().push_back(std::move(step)); }

void GameTest::SetUp() {
    setLogToStderr(false);
    setLogSink([](const std::string& line) { Trace::instance().emit("log", {{"text", line}}); });
    Trace::instance().setKeepInMemory(true);
    Trace::instance().clear();
    Trace::instance().setTime(0);
    assets::setStrict(true);
    assets::resetReported();
    auto* files = FileUtils::getInstance();
    files->setDefaultResourceRootPath(repoAssets());
    files->setSearchPaths({"Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"});
    dir_ = std::make_unique<TempDir>("tw-test-");
    dataDir_ = dir_->path();
    files->setWritablePath(dataDir_);
    UserDefault::getInstance()->open(dataDir_ + "settings.json");
    HostBridge::instance().setHost(std::make_shared<DesktopHost>());
    Application::setTerminator([](int) {});
    static StandInApp* standIn = nullptr;
    if (!Application::getInstance()) {
        delete standIn;
        standIn = new StandInApp();
    }
    UrlOpener::instance().setLauncher(nullptr);
    AudioEngine::getInstance()->reset();
    Director::getInstance()->setRenderer(nullptr);
    // Every test draws the same chances, whichever ran before it.
    Random::instance().reset();
    for (auto& step : setUpSteps()) step();
    time_ = 0;
}

void GameTest::TearDown() {
    Director::getInstance()->reset();
    InputRouter::instance().reset();
    MainQueue::instance().clear();
    TextureCache::getInstance()->removeAllTextures();
    UserDefault::getInstance()->clearInMemory();
    UserDefault::getInstance()->open("");
    Application::setTerminator(nullptr);
    assets::setStrict(false);
    dir_.reset();
}

void GameTest::step() {
    // As a scripted session plays: the workers' jobs handed over so far have their answers
    // queued, and the frame takes them. The deadline only keeps a broken test from hanging.
    if (!waitForWorkAnswers(60)) ADD_FAILURE() << "a worker's job did not finish within a minute";
    time_ += kFrame;
    Trace::instance().setTime(time_);
    Director::getInstance()->mainLoop(kFrame);
}

void GameTest::advance(double seconds) {
    long n = std::lround(seconds / kFrame);
    for (long i = 0; i < n; ++i) step();
}

void GameTest::frames(int n) {
    for (int i = 0; i < n; ++i) step();
}

void GameTest::tap(Vec2 p) {
    InputRouter::instance().touchDown(901, p);
    InputRouter::instance().touchUp(901, p);
    step();
}

void GameTest::tapNode(const std::string& path) {
    Node* n = node(path);
    ASSERT_NE(n, nullptr) << "no node " << path;
    tap(ScriptSession::nodeCentre(n));
}

void GameTest::down(Vec2 p) {
    InputRouter::instance().touchDown(901, p);
    step();
}
void GameTest::move(Vec2 p) {
    InputRouter::instance().touchMove(901, p);
    step();
}
void GameTest::up(Vec2 p) {
    InputRouter::instance().touchUp(901, p);
    step();
}
void GameTest::closeBanner(double entered) {
    if (now() < entered + kOverlayGone) advance(entered + kOverlayGone - now());
    tapNode("cross");
}

void GameTest::key(int code) {
    InputRouter::instance().keyDown(static_cast<KeyCode>(code));
    InputRouter::instance().keyUp(static_cast<KeyCode>(code));
    step();
}

void GameTest::run(Scene* scene) { Director::getInstance()->runWithScene(scene); }

Node* GameTest::node(const std::string& path) const { return ScriptSession::findNode(path); }

std::vector<nlohmann::json> GameTest::events(const std::string& ev) const {
    std::vector<nlohmann::json> out;
    for (auto& e : Trace::instance().events())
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
    for (auto& e : events(ev))
        if (e.contains(field) && e[field].is_string() && e[field] == value) ++n;
    return n;
}

void GameTest::clearTrace() { Trace::instance().clear(); }

void GameTest::restartStore() {
    Director::getInstance()->reset();
    UserDefault::getInstance()->flush();
    UserDefault::getInstance()->open(dataDir_ + "settings.json");
}

} // namespace twtest
