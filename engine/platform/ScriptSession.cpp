#include "engine/platform/ScriptSession.h"

#include <chrono>
#include <cmath>
#include <thread>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/base/Trace.h"
#include "engine/input/InputRouter.h"
#include "engine/net/InFlight.h"
#include "engine/platform/SessionRecorder.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace tw {

namespace {

std::vector<std::string> split(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream ss(path);
    for (std::string p; std::getline(ss, p, '/');)
        if (!p.empty()) parts.push_back(p);
    return parts;
}

// Depth-first, top-most first: children in reverse draw order, each before its subtree.
Node* searchTopMost(Node* n, const std::string& name) {
    n->sortChildren();
    const auto& kids = n->getChildren();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        if ((*it)->getName() == name) return *it;
        if (Node* hit = searchTopMost(*it, name)) return hit;
    }
    return nullptr;
}

// The child called `name`; where several share it (a panel's pages), the one on show.
Node* childOnShow(Node* n, const std::string& name) {
    Node* first = nullptr;
    for (Node* c : n->getChildren()) {
        if (c->getName() != name) continue;
        if (c->isVisible()) return c;
        if (!first) first = c;
    }
    return first;
}

constexpr int kScriptTouch = ScriptCommand::kScriptFinger;

} // namespace

ScriptSession::ScriptSession(std::vector<ScriptCommand> commands, Hooks hooks, double maxSeconds)
    : commands_(std::move(commands)), hooks_(std::move(hooks)), maxSeconds_(maxSeconds) {}

Node* ScriptSession::findNode(const std::string& path) {
    Scene* scene = Director::getInstance()->getRunningScene();
    auto parts = split(path);
    if (!scene || parts.empty()) return nullptr;
    Node* n = searchTopMost(scene, parts[0]);
    for (size_t i = 1; n && i < parts.size(); ++i) n = childOnShow(n, parts[i]);
    return n;
}

Vec2 ScriptSession::nodeCentre(Node* n) {
    Rect box = n->getBoundingBox();
    Vec2 mid(box.getMidX(), box.getMidY());
    return n->getParent() ? n->getParent()->convertToWorldSpace(mid) : mid;
}

Vec2 ScriptSession::nodePoint(const ScriptCommand& c) {
    Node* n = findNode(c.path);
    if (!n) throw ScriptError(c.line, "no node \"" + c.path + "\" on screen");
    return nodeCentre(n) + c.point;
}

namespace {
std::chrono::steady_clock::time_point deadlineIn(double realSeconds) {
    return std::chrono::steady_clock::now() +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(realSeconds));
}

// Waits in real time until every transfer in flight has its answer queued, or until
// `end`; true when they all have.
bool allAnswered(std::chrono::steady_clock::time_point end) {
    for (;;) {
        const network::InFlightCounts counts = network::inFlightCounts();
        if (counts.answered == counts.inFlight) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}
} // namespace

void ScriptSession::settleNetwork() {
    if (network::transfersInFlight() == 0) networkSlow_ = false;
    if (networkSlow_ || allAnswered(deadlineIn(kSettleSeconds))) return;
    networkSlow_ = true;
    tw::log("script: a transfer is taking over %.0f s; answers now come when they come", kSettleSeconds);
}

void ScriptSession::frame() {
    if (hooks_.pump && hooks_.pump()) {
        stop_ = true;
        return;
    }
    settleNetwork();
    ++frames_;
    time_ = frames_ * kFrame;
    Trace::instance().setTime(time_);
    // While in the background the game's frame loop is stopped; mainLoop does nothing.
    Director::getInstance()->mainLoop(static_cast<float>(kFrame));
    SessionRecorder::instance().flush();
    if (Director::getInstance()->isEndRequested()) stop_ = true;
    if (maxSeconds_ > 0 && time_ >= maxSeconds_ - 1e-9) stop_ = true;
}

void ScriptSession::wait(double seconds) {
    long n = std::lround(seconds / kFrame);
    for (long i = 0; i < n && !stop_; ++i) frame();
}

// The fixed clock runs far ahead of real time, so a script that wants the network's
// answers waits for them in real time. No frame is played until every open transfer has
// answered; then one frame takes all the answers (and may start more, which are waited
// for the same way). The frames played depend on the rounds of transfers, never on when
// in real time each answer happened to come, so a session replays the same.
void ScriptSession::waitForNetwork(double realSeconds) {
    // In the background the game takes no answer until it is back.
    if (background_) return;
    const auto end = deadlineIn(realSeconds);
    while (!stop_ && network::transfersInFlight() > 0 && allAnswered(end)) frame();
}

void ScriptSession::run() {
    using K = ScriptCommand::Kind;
    auto& in = InputRouter::instance();
    Trace::instance().setTime(0);
    for (const auto& c : commands_) {
        if (stop_) break;
        switch (c.kind) {
        case K::Wait: wait(c.seconds); break;
        case K::WaitNetwork: waitForNetwork(c.seconds); break;
        case K::Tap:
            in.touchDown(kScriptTouch, c.point);
            in.touchUp(kScriptTouch, c.point);
            break;
        case K::TapNode: {
            Vec2 p = nodePoint(c);
            in.touchDown(kScriptTouch, p);
            in.touchUp(kScriptTouch, p);
            break;
        }
        case K::Down: in.touchDown(c.finger, c.point); break;
        case K::Move: in.touchMove(c.finger, c.point); break;
        case K::Up: in.touchUp(c.finger, c.point); break;
        case K::Cancel: in.touchCancel(c.finger); break;
        case K::DownNode: in.touchDown(kScriptTouch, nodePoint(c)); break;
        case K::MoveNode: in.touchMove(kScriptTouch, nodePoint(c)); break;
        case K::UpNode: in.touchUp(kScriptTouch, nodePoint(c)); break;
        case K::DragNode: {
            Vec2 from = nodePoint(c);
            ScriptCommand second = c;
            second.path = c.path2;
            second.point = {};
            Vec2 to = nodePoint(second);
            in.touchDown(kScriptTouch, from);
            long steps = std::max(1L, std::lround(c.seconds / kFrame));
            for (long i = 1; i <= steps && !stop_; ++i) {
                frame();
                float k = float(i) / float(steps);
                in.touchMove(kScriptTouch, from + (to - from) * k);
            }
            in.touchUp(kScriptTouch, to);
            break;
        }
        case K::Key:
            in.keyDown(static_cast<KeyCode>(c.key));
            in.keyUp(static_cast<KeyCode>(c.key));
            break;
        case K::Wheel: in.wheel(c.point, float(c.seconds)); break;
        case K::Background:
            if (!background_ && hooks_.enterBackground) hooks_.enterBackground();
            background_ = true;
            break;
        case K::Foreground:
            if (background_ && hooks_.enterForeground) hooks_.enterForeground();
            background_ = false;
            break;
        case K::Screenshot:
            if (!hooks_.screenshot || !hooks_.screenshot(c.path))
                throw ScriptError(c.line, "screenshot needs --render");
            break;
        case K::Quit: stop_ = true; break;
        case K::Close:
            if (hooks_.closeWindow) Director::getInstance()->queueInput(hooks_.closeWindow);
            break;
        }
    }
    // Let input queued by the last line be handled.
    if (!stop_) frame();
}

} // namespace tw
