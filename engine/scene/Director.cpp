#include "engine/scene/Director.h"

#include <cxxabi.h>

#include <algorithm>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/base/Context.h"
#include "engine/base/MainQueue.h"
#include "engine/base/Misuse.h"
#include "engine/base/Ref.h"
#include "engine/base/Trace.h"
#include "engine/scene/GLView.h"
#include "engine/scene/NodeActions.h"
#include "engine/scene/Scene.h"

namespace tw {

// The thread that makes the Director is the main one.
Director::Director(Context& ctx) : ctx_(ctx) { onMainThread(); }

Director::~Director() {
    reset();
    setOpenGLView(nullptr);
}

void Director::setOpenGLView(GLView* view) {
    if (view) view->retain();
    if (view_) view_->release();
    view_ = view;
}

std::string sceneLayerName(Scene* scene) {
    if (!scene) return "";
    Node* main = scene->getChildren().empty() ? static_cast<Node*>(scene) : scene->getChildren().front();
    const char* raw = typeid(*main).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> dem(abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && dem ? dem.get() : raw;
    if (auto p = name.rfind("::"); p != std::string::npos) name = name.substr(p + 2);
    return name;
}

void Director::sceneShown(Scene* s) {
    ctx_.getTrace().emit("scene", {{"name", sceneLayerName(s)}});
    if (onSceneShown) onSceneShown(s);
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (running_) {
        replaceScene(scene, 0);
        return;
    }
    scene->retain();
    running_ = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
    sceneShown(scene);
}

void Director::replaceScene(Scene* scene, float fadeDuration) {
    if (!scene || scene == running_ || scene == next_) return;
    if (!running_) {
        runWithScene(scene);
        return;
    }
    // A replacement during a fade finishes the fade first.
    if (next_) finishTransition();
    scene->retain();
    if (fadeDuration <= 0) {
        Scene* old = running_;
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        running_ = scene;
        scene->onEnter();
        scene->onEnterTransitionDidFinish();
        old->autorelease();
        sceneShown(scene);
        return;
    }
    next_ = scene;
    transitionElapsed_ = 0;
    transitionFrame_ = frame_;
    transitionDuration_ = fadeDuration;
    dispatcher_.setEnabled(false);
    running_->onExitTransitionDidStart();
    next_->onEnter();
}

void Director::finishTransition() {
    Scene* old = running_;
    Scene* in = next_;
    next_ = nullptr;
    running_ = in;
    old->onExit();
    old->cleanup();
    old->autorelease();  // freed at the end of this frame, never mid-step
    dispatcher_.setEnabled(true);
    in->onEnterTransitionDidFinish();
    sceneShown(in);
}

void Director::buildDrawList(DrawList& list) {
    list.clear();
    Affine identity;
    if (next_) {
        double half = transitionDuration_ / 2;
        bool firstHalf = transitionElapsed_ < half;
        Scene* shown = firstHalf ? running_ : next_;
        shown->visit(list, identity, 255, 0);
        double k = firstHalf ? transitionElapsed_ / half : 1.0 - (transitionElapsed_ - half) / half;
        k = std::clamp(k, 0.0, 1.0);
        list.sortByGlobalZ();
        list.addQuad(nullptr, identity, Rect(0, 0, visibleSize_.width, visibleSize_.height), Rect(0, 0, 1, 1),
                     Color4B{0, 0, 0, static_cast<uint8_t>(k * 255 + 0.5)}, 1e9f);
        return;
    }
    if (running_) running_->visit(list, identity, 255, 0);
    list.sortByGlobalZ();
}

void Director::stopAnimation() {
    animating_ = false;
    if (onStop) onStop();
}

void Director::drawCurrentFrame() {
    buildDrawList(drawList_);
    renderer_->render(drawList_);
}

void Director::mainLoop(float dt) {
    if (!animating_) return;
    ++frame_;
    gameTime_ += dt;
    // Before anything of this frame can start a voice: one started now ducks for its whole length.
    if (onFrameStart) onFrameStart(dt);
    // Before input: a delay started from a touch handler must wait for the next frame's
    // step like one started from an action callback, or it ends a frame early.
    NodeActions& actions = ctx_.getNodeActions();
    actions.beginFrame(frame_);
    // Input first, then results that other threads posted.
    input_.deliverQueued();
    ctx_.getMainQueue().drain();
    actions.update(dt, frame_);
    // A fade started during this frame begins counting with the next one.
    if (next_ && transitionFrame_ != frame_) {
        transitionElapsed_ += dt;
        if (transitionElapsed_ >= transitionDuration_ - 1e-5) finishTransition();
    }
    // The list is built every frame either way, so the scene graph goes through the same
    // steps (children sorted on the same frame) whether or not pixels follow, with a
    // window, offscreen or without drawing at all.
    buildDrawList(drawList_);
    if (drawEveryFrame_ || !afterDraw_.empty()) renderer_->render(drawList_);
    if (!afterDraw_.empty()) {
        std::vector<std::function<void()>> after;
        after.swap(afterDraw_);
        for (auto& fn : after) fn();
    }
    ctx_.getReleasePool().drain();
    if (onFrameEnd) onFrameEnd();
}

void Director::reset() {
    if (next_) finishTransition();
    if (running_) {
        running_->onExitTransitionDidStart();
        running_->onExit();
        running_->cleanup();
        running_->release();
        running_ = nullptr;
    }
    input_.clearQueue();
    input_.reset();
    afterDraw_.clear();
    dispatcher_.removeAllEventListeners();
    dispatcher_.setEnabled(true);
    ctx_.getNodeActions().removeAll();
    ctx_.getReleasePool().drain();
    animating_ = true;
    endRequested_ = false;
    onSceneShown = nullptr;
}

uint64_t Director::graphVersion() const { return Node::sceneGraphVersion(); }

const Node* Director::runningScene() const { return running_; }

void Director::collectInDrawOrder(std::vector<Node*>& nodes, std::vector<float>& globalZ) {
    if (running_) running_->collectInDrawOrder(nodes, 0, globalZ);
}

bool Director::isRunning(const Node* node) const { return node->isRunning(); }

Ref* Director::asRef(Node* node) const { return node; }

std::string Director::describe(const Node* node) const { return tw::describe(node); }

} // namespace tw
