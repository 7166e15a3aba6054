#include "engine/session/ScriptSession.h"

#include <chrono>
#include <cmath>
#include <thread>
#include <sstream>

#include "engine/base/Context.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/base/Trace.h"
#include "engine/base/Worker.h"
#include "engine/input/InputRouter.h"
#include "engine/net/InFlight.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/session/SessionRecorder.h"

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

ScriptSession::ScriptSession(Context& ctx, std::vector<ScriptCommand> commands, Hooks hooks, double maxSeconds)
    : ctx_(ctx), commands_(std::move(commands)), hooks_(std::move(hooks)), maxSeconds_(maxSeconds) {}

Node* ScriptSession::findNode(Scene* scene, const std::string& path) {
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
    Node* n = findNode(ctx_.getDirector().getRunningScene(), c.path);
    if (!n) throw ScriptError(c.line, "no node \"" + c.path + "\" on screen");
    return nodeCentre(n) + c.point;
}

namespace {
std::chrono::steady_clock::time_point deadlineIn(double realSeconds) {
    return std::chrono::steady_clock::now() +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(realSeconds));
}

ScriptSession::Pending pendingOf(ScriptSession::Pending::Kind kind, long frames) {
    ScriptSession::Pending p;
    p.kind = kind;
    p.total = frames;
    return p;
}

bool allAnswered() {
    const network::InFlightCounts counts = network::inFlightCounts();
    return counts.answered == counts.inFlight;
}

bool workAnswered() {
    const WorkCounts counts = workInFlight();
    return counts.answered == counts.inFlight;
}
} // namespace

// Before each frame the transfers and the workers' jobs in flight get up to kSettleSeconds
// of real time to have their answers queued; false while they are still within it.
bool ScriptSession::readyForFrame() {
    if (network::transfersInFlight() == 0) networkSlow_ = false;
    if (workInFlight().inFlight == 0) workSlow_ = false;
    const bool network = networkSlow_ || allAnswered(), work = workSlow_ || workAnswered();
    if (network && work) {
        settleUntil_.reset();
        return true;
    }
    if (!settleUntil_) settleUntil_ = deadlineIn(kSettleSeconds);
    if (Clock::now() < *settleUntil_) return false;
    settleUntil_.reset();
    if (!network) {
        networkSlow_ = true;
        tw::log("script: a transfer is taking over %.0f s; answers now come when they come", kSettleSeconds);
    }
    if (!work) {
        workSlow_ = true;
        tw::log("script: a file is taking over %.0f s to write; it is done when it is done", kSettleSeconds);
    }
    return true;
}

void ScriptSession::frame() {
    if (hooks_.pump && hooks_.pump()) {
        stop_ = true;
        return;
    }
    ++frames_;
    time_ = frames_ * kFrame;
    ctx_.getTrace().setTime(time_);
    // While in the background the game's frame loop is stopped; mainLoop does nothing.
    ctx_.getDirector().mainLoop(static_cast<float>(kFrame));
    ctx_.getSessionRecorder().flush();
    if (ctx_.getDirector().isEndRequested()) stop_ = true;
    if (maxSeconds_ > 0 && time_ >= maxSeconds_ - 1e-9) stop_ = true;
}

void ScriptSession::run() {
    for (;;) {
        switch (step()) {
        case Step::Done: return;
        case Step::Waiting: std::this_thread::sleep_for(std::chrono::microseconds(200)); break;
        case Step::Played: break;
        }
    }
}

ScriptSession::Step ScriptSession::step() {
    if (!started_) {
        started_ = true;
        ctx_.getTrace().setTime(0);
    }
    while (!done_) {
        if (pending_.kind != Pending::Kind::None) return playPending();
        if (stop_) {
            done_ = true;
        } else if (next_ < commands_.size()) {
            start(commands_[next_++]);
        } else {
            // Let input queued by the last line be handled.
            pending_ = pendingOf(Pending::Kind::Last, 1);
        }
    }
    return Step::Done;
}

// One frame of the command under way, when the network lets it be played.
ScriptSession::Step ScriptSession::playPending() {
    using K = Pending::Kind;
    Pending& p = pending_;
    if (p.kind == K::Network) {
        // The fixed clock runs far ahead of real time, so a script that wants the
        // network's answers waits for them in real time. No frame is played until every
        // open transfer has answered; then one frame takes all the answers (and may start
        // more, which are waited for the same way). The frames played depend on the rounds
        // of transfers, never on when in real time each answer happened to come, so a
        // session replays the same.
        if (stop_ || network::transfersInFlight() == 0) {
            p = {};
            return Step::Played;
        }
        if (!allAnswered()) {
            if (Clock::now() >= p.end) p = {};
            return Step::Waiting;
        }
    }
    if (!readyForFrame()) return Step::Waiting;
    frame();
    ++p.done;
    if (p.kind == K::Drag) {
        float k = float(p.done) / float(p.total);
        ctx_.getInputRouter().touchMove(kScriptTouch, p.from + (p.to - p.from) * k);
        if (p.done >= p.total || stop_) ctx_.getInputRouter().touchUp(kScriptTouch, p.to);
    }
    if (p.kind == K::Last) done_ = true;
    if (p.kind != K::Network && (p.done >= p.total || stop_)) p = {};
    return Step::Played;
}

// Carries out a command; one that takes frames becomes the pending one.
void ScriptSession::start(const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    auto& in = ctx_.getInputRouter();
    switch (c.kind) {
    case K::Wait: {
        long n = std::lround(c.seconds / kFrame);
        if (n > 0) pending_ = pendingOf(Pending::Kind::Frames, n);
        break;
    }
    case K::WaitNetwork:
        // In the background the game takes no answer until it is back.
        if (!background_) {
            pending_ = pendingOf(Pending::Kind::Network, 0);
            pending_.end = deadlineIn(c.seconds);
        }
        break;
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
        pending_ = pendingOf(Pending::Kind::Drag, std::max(1L, std::lround(c.seconds / kFrame)));
        pending_.from = from;
        pending_.to = to;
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
        if (hooks_.closeWindow) in.queue(hooks_.closeWindow);
        break;
    }
}

} // namespace tw
