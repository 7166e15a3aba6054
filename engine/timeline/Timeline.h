#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/timeline/TimelineData.h"

namespace tw {

// The keyframed animation of a scene file, run as an action on a node: its tracks
// animate the nodes below that node, found by name path when it starts.
//
// It never finishes by itself, so it stays attached to its node and can be played,
// paused and sent to frames for as long as the node lives. Time comes from the frames
// it is stepped with (the game clock), converted to timeline frames at the file's rate.
//
// Frames are shown the way frame-based animation tools show them: an animation
// [start, end] lasts end - start + 1 frames. Played once it reaches the end frame after
// (end - start) / fps seconds and holds it; the last-frame callback runs when that
// frame's time is over. Looped, the start frame follows the end frame.
//
// Playing an animation touches only the tracks it animates: those with a key inside its
// frame range, or moving through it between a key before and a key after. Of those it
// writes a property when the frame enters another key span or the value is changing, and
// leaves a steady value alone. So two timelines of one file can play two animations on
// the same node, and the game may change a property the animation only holds. Going to a
// frame writes every track.
class Timeline : public Action {
public:
    struct AnimationInfo {
        std::string name;
        int start = 0;
        int end = 0;
    };

    // `file` is the name the game loaded it by (messages and the trace use it).
    static Timeline* create(std::shared_ptr<const TimelineData> data, const std::string& file);

    // Plays a named animation from its start frame; once holds its end frame, looped wraps.
    void play(const std::string& animationName, bool loop);
    // Shows the pose of `frame` at once and stays there.
    void gotoFrameAndPause(int frame);
    // Plays from `frame` to the timeline's last frame (looped: back to `frame`).
    void gotoFrameAndPlay(int frame, bool loop = true);
    void pause() { playing_ = false; }
    void resume() {
        if (animated_.empty()) selectTracks();
        playing_ = true;
    }
    bool isPlaying() const { return playing_; }
    int getCurrentFrame() const;
    // Last frame index of the timeline.
    int getDuration() const { return data_->duration; }
    float getFrameRate() const { return data_->fps; }
    int getStartFrame() const { return start_; }
    int getEndFrame() const { return end_; }
    bool isLooping() const { return loop_; }
    const std::string& getFile() const { return file_; }
    // Made for a scene file that could not be read (reported once already): asking it for
    // animations and frames reports nothing more.
    bool isStandIn() const { return standIn_; }

    bool hasAnimation(const std::string& name) const;
    bool IsAnimationInfoExists(const std::string& name) const { return hasAnimation(name); }
    // {start, end} of a named animation; an unknown name is an asset problem ({0, 0}).
    AnimationInfo getAnimationInfo(const std::string& name) const;

    // Runs when an animation played once has shown its end frame.
    void setLastFrameCallFunc(std::function<void()> fn) { lastFrameFn_ = std::move(fn); }
    void clearLastFrameCallFunc() { lastFrameFn_ = nullptr; }

    // Action
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;

private:
    Timeline() = default;

    struct Binding {
        Node* node = nullptr;
        RefPtr<Node> hold;    // descendants are kept alive while bound; the target never is
        bool written = false;
        int span = -2;        // key span the last write came from
        float last[2] = {0, 0};
    };

    void bind();
    // Marks the tracks that the frame range [start_, end_] animates.
    void selectTracks();
    // Writes the pose at the current frame; `all` writes every track.
    void apply(bool all);
    bool checkFrame(int frame, const char* what) const;

    std::shared_ptr<const TimelineData> data_;
    std::string file_;
    std::vector<Binding> bindings_;
    std::vector<bool> animated_;  // per track, for the range being played
    bool bound_ = false;
    bool pendingApply_ = false, pendingAll_ = false;
    double pos_ = 0;  // in timeline frames
    int start_ = 0, end_ = 0;
    bool loop_ = false;
    bool playing_ = false;
    bool standIn_ = false;  // made for a file that could not be read: reports nothing more
    std::function<void()> lastFrameFn_;
};

} // namespace tw
