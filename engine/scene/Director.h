#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/InputRouter.h"
#include "engine/input/ListenerNodes.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Renderer.h"

namespace tw {

class Context;
class GLView;
class Node;
class Scene;

// Runs the frame loop: one frame per tick of the injected clock.
//
// A frame: the frame's start (onFrameStart: the engine steps the music's duck there), then
// deliver queued input, then work posted by other threads (network results, workers'
// answers), step every running node's actions, advance a transition, draw, drain the
// release pool, and the frame's end (onFrameEnd: the engine lets the settings store hand
// what changed to its writer there). The Director owns the event dispatcher and the input
// router that feeds it.
class Director final : private ListenerNodes {
public:
    // Steps the context's action manager, drains its main queue and release pool, reports
    // scenes to its trace.
    explicit Director(Context& ctx);
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // --- scenes ---
    // The first scene: entered at once, its enter transition finished at once.
    void runWithScene(Scene* scene);
    // Through a fade of `duration` seconds via black. The incoming scene is entered when
    // the fade starts; the outgoing one exits and the incoming one's
    // onEnterTransitionDidFinish runs when it ends. No input is taken meanwhile.
    void replaceScene(Scene* scene, float fadeDuration = 0);
    Scene* getRunningScene() const { return running_; }
    bool isInTransition() const { return next_ != nullptr; }
    // Called with the scene each time its enter transition has finished.
    std::function<void(Scene*)> onSceneShown;

    // --- view and clock ---
    Size getVisibleSize() const { return visibleSize_; }
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    Size getWinSize() const { return visibleSize_; }
    void setDesignSize(const Size& s) { visibleSize_ = s; }
    GLView* getOpenGLView() const { return view_; }
    void setOpenGLView(GLView* view);
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }
    // Background: the frame loop stops, and with it every clock of the game; onStop runs
    // (the engine hands the settings written since the last save to their writer there, not
    // a second later: no frame end may come for a long time, and an app in the background
    // may be killed without notice).
    void stopAnimation();
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // Ends the game after the current frame.
    void end() { endRequested_ = true; }
    bool isEndRequested() const { return endRequested_; }

    // --- frame ---
    // One frame of dt seconds. Does nothing while the animation is stopped.
    void mainLoop(float dt);
    uint64_t getTotalFrames() const { return frame_; }
    double getGameTime() const { return gameTime_; }
    EventDispatcher* getEventDispatcher() { return &dispatcher_; }
    // Platform input (a window's, a script's) on its way to the dispatcher.
    InputRouter& getInputRouter() { return input_; }
    // What the engine does with every frame beside the scene graph (set by the Engine that
    // makes the Director): at its start, with the frame's dt; at its end; and when the frame
    // loop stops.
    std::function<void(float dt)> onFrameStart;
    std::function<void()> onFrameEnd;
    std::function<void()> onStop;
    // What frames are drawn with. Null puts back the Director's own NullRenderer, which
    // counts frames and has no pixels (a session without drawing); never null itself.
    void setRenderer(Renderer* r) { renderer_ = r ? r : &nullRenderer_; }
    Renderer* getRenderer() const { return renderer_; }
    const NullRenderer& nullRenderer() const { return nullRenderer_; }
    // Off: a frame builds its draw list but hands it to the renderer only when something
    // will look at the pixels (a capture waiting for the frame); drawCurrentFrame() draws
    // on demand. Headless sessions run so; a window draws every frame.
    void setDrawEveryFrame(bool on) { drawEveryFrame_ = on; }
    bool drawsEveryFrame() const { return drawEveryFrame_; }
    // Draws the screen as the last frame left it (a script's screenshot between frames).
    void drawCurrentFrame();
    // Runs `fn` once, right after the next frame has been drawn (screen capture).
    void runAfterNextDraw(std::function<void()> fn) { afterDraw_.push_back(std::move(fn)); }
    // Builds the draw list of the current screen (used by the frame and by tests).
    void buildDrawList(DrawList& list);

    // Exit the running scene, clear everything (tests, and the end of the game).
    void reset();

    // Nodes kept for as long as the Director lives, outside any scene: the scene reader's
    // stand-ins for lookups that had no parent to hang them on (engine/timeline/SceneReader.h).
    std::vector<RefPtr<Node>>& getKeptNodes() { return kept_; }

private:
    void finishTransition();
    void sceneShown(Scene* s);

    // What the dispatcher asks of the scene graph.
    uint64_t graphVersion() const override;
    const Node* runningScene() const override;
    void collectInDrawOrder(std::vector<Node*>& nodes, std::vector<float>& globalZ) override;
    bool isRunning(const Node* node) const override;
    Ref* asRef(Node* node) const override;
    std::string describe(const Node* node) const override;

    Context& ctx_;
    Scene* running_ = nullptr;
    Scene* next_ = nullptr;
    double transitionElapsed_ = 0, transitionDuration_ = 0;
    uint64_t transitionFrame_ = 0;
    EventDispatcher dispatcher_{*this};
    InputRouter input_{dispatcher_};
    Size visibleSize_{960, 640};
    GLView* view_ = nullptr;
    double interval_ = 1.0 / 60;
    bool displayStats_ = false;
    bool animating_ = true;
    bool endRequested_ = false;
    uint64_t frame_ = 0;
    double gameTime_ = 0;
    NullRenderer nullRenderer_;
    Renderer* renderer_ = &nullRenderer_;
    bool drawEveryFrame_ = true;
    DrawList drawList_;
    std::vector<std::function<void()>> afterDraw_;
    std::vector<RefPtr<Node>> kept_;
};

// Name of the class of a scene's main layer (its first child), as the trace reports it.
std::string sceneLayerName(Scene* scene);

} // namespace tw
