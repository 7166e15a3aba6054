#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Renderer.h"

namespace tw {

class GLView;
class Scene;

// Runs the frame loop: one frame per tick of the injected clock.
//
// A frame: deliver queued input, then work posted by other threads (network results,
// workers' answers), step every running node's actions, advance a transition, draw, drain
// the release pool, and let the settings store hand what changed to its writer (at most
// once a second; the frame does not wait for the disk).
class Director {
public:
    static Director* getInstance();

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
    // Background: the frame loop stops, and with it every clock of the game. Settings
    // written since the last save go to the writer now, not a second later: no frame end
    // may come for a long time, and an app in the background may be killed without notice.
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
    // Input from the platform, delivered at the start of the next frame; `hold` is kept
    // alive until then (the touch it moves), so `deliver` can capture a plain pointer and
    // stay small enough for std::function to keep without a heap allocation.
    void queueInput(std::function<void()> deliver, RefPtr<Ref> hold = {}) {
        input_.push_back(QueuedInput{std::move(deliver), std::move(hold)});
    }
    // Runs `fn` once, right after the next frame has been drawn (screen capture).
    void runAfterNextDraw(std::function<void()> fn) { afterDraw_.push_back(std::move(fn)); }
    // Builds the draw list of the current screen (used by the frame and by tests).
    void buildDrawList(DrawList& list);

    // Exit the running scene, clear everything (tests, and the end of the game).
    void reset();

private:
    Director();
    void finishTransition();
    void sceneShown(Scene* s);

    Scene* running_ = nullptr;
    Scene* next_ = nullptr;
    double transitionElapsed_ = 0, transitionDuration_ = 0;
    uint64_t transitionFrame_ = 0;
    EventDispatcher dispatcher_;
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
    struct QueuedInput {
        std::function<void()> deliver;
        RefPtr<Ref> hold;
    };
    // Two queues, swapped each frame: input queued while a frame delivers waits for the next,
    // and both keep their storage.
    std::vector<QueuedInput> input_, delivering_;
    std::vector<std::function<void()>> afterDraw_;
};

// Name of the class of a scene's main layer (its first child), as the trace reports it.
std::string sceneLayerName(Scene* scene);

} // namespace tw
