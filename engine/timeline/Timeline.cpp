/*
 * Drives keyframed tracks from shared, read-only data onto a node tree. The play and goto methods
 * set a frame range and position, let selectTracks mark the tracks that matter in that range, then
 * call apply; step later advances the position and calls apply again. Tracks are matched to nodes
 * by bind, once per target, and bindings, tracks and animated flags share one index. A pose chosen
 * while there is no target is kept pending until startWithTarget.
 */
#include "engine/timeline/Timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/base/AssetCheck.h"
#include "engine/base/Context.h"
#include "engine/base/Trace.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/SceneReader.h"

namespace tw {

namespace {
// Frame positions are sums of float frame times; this much short of a frame counts as there.
constexpr double kFrameEpsilon = 1e-4;

const char* propertyName(TrackProperty p) {
    switch (p) {
    case TrackProperty::Position: return "position";
    case TrackProperty::Scale: return "scale";
    case TrackProperty::Rotation: return "rotation";
    case TrackProperty::Opacity: return "opacity";
    case TrackProperty::Visible: return "visible";
    case TrackProperty::Image: return "image";
    }
    return "?";
}

// Stepped values hold from their key until the next one and are never blended.
bool isStepped(TrackProperty p) { return p == TrackProperty::Visible || p == TrackProperty::Image; }
} // namespace

Timeline* Timeline::create(std::shared_ptr<const TimelineData> data, const std::string& file) {
    auto* t = new Timeline();
    // No data: the file could not be read, which was reported once already.
    t->standIn_ = !data;
    // Empty data keeps data_ non-null, so the other methods can read it unchecked.
    if (!data) data = std::make_shared<TimelineData>();
    t->data_ = std::move(data);
    t->file_ = file;
    t->end_ = t->data_->duration;
    t->autorelease();
    return t;
}

bool Timeline::hasAnimation(const std::string& name) const { return data_->animations.count(name) > 0; }

// An unknown name gives 0..0, which looks like a one-frame animation; hasAnimation tells the two
// apart.
Timeline::AnimationInfo Timeline::getAnimationInfo(const std::string& name) const {
    auto it = data_->animations.find(name);
    if (it == data_->animations.end()) {
        if (!standIn_) assets::problem("timeline \"" + file_ + "\": no animation \"" + name + "\"");
        return {name, 0, 0};
    }
    return {name, it->second.first, it->second.second};
}

int Timeline::getCurrentFrame() const {
    // The epsilon makes 11.99995 count as frame 12. The cap is needed because pos_ runs past end_
    // while the last frame is being shown.
    int f = static_cast<int>(std::floor(pos_ + kFrameEpsilon));
    return std::min(f, end_);
}

// Both ends are valid, so a duration of 40 allows frame 40. On false the callers return before
// changing any state.
bool Timeline::checkFrame(int frame, const char* what) const {
    if (frame >= 0 && frame <= data_->duration) return true;
    if (standIn_) return false;
    assets::problem("timeline \"" + file_ + "\": " + what + " frame " + std::to_string(frame) +
                    " is outside 0.." + std::to_string(data_->duration));
    return false;
}

void Timeline::play(const std::string& name, bool loop) {
    auto it = data_->animations.find(name);
    if (it == data_->animations.end()) {
        if (!standIn_) assets::problem("timeline \"" + file_ + "\": no animation \"" + name + "\"");
        return;
    }
    Context::getCurrent().getTrace().emit("timeline", {{"file", file_}, {"anim", name}, {"loop", loop}});
    start_ = it->second.first;
    end_ = it->second.second;
    pos_ = start_;
    loop_ = loop;
    playing_ = true;
    selectTracks();
    // Tracks that don't animate in this range keep whatever their nodes show now.
    apply(false);
}

void Timeline::gotoFrameAndPause(int frame) {
    if (!checkFrame(frame, "pause at")) return;
    Context::getCurrent().getTrace().emit("timeline", {{"file", file_}, {"frame", frame}});
    start_ = frame;
    end_ = data_->duration;
    pos_ = frame;
    playing_ = false;
    selectTracks();
    // Writes every bound track, so the pose is complete even where nothing animates from here on.
    apply(true);
}

void Timeline::gotoFrameAndPlay(int frame, bool loop) {
    if (!checkFrame(frame, "play from")) return;
    start_ = frame;
    end_ = data_->duration;
    pos_ = frame;
    loop_ = loop;
    playing_ = true;
    selectTracks();
    apply(true);
}

void Timeline::selectTracks() {
    animated_.assign(data_->tracks.size(), false);
    for (size_t i = 0; i < data_->tracks.size(); ++i) {
        const TimelineTrack& tr = data_->tracks[i];
        const TimelineKey* before = nullptr;
        const TimelineKey* after = nullptr;
        bool inside = false;
        for (const TimelineKey& k : tr.keys) {
            if (k.frame < start_) before = &k;
            else if (k.frame <= end_) inside = true;
            else if (!after) after = &k;
        }
        // With no key inside the range, a track still moves if the range lies between two
        // differing keys. Keys at 0 and 40 around a range of 10..20 count, unless the earlier key
        // holds or the property is stepped.
        bool through = before && after && !before->hold && !isStepped(tr.property) &&
                       (before->v[0] != after->v[0] || before->v[1] != after->v[1]);
        animated_[i] = inside || through;
    }
}

void Timeline::startWithTarget(Node* target) {
    // A new target needs new bindings; restarting on the same one keeps those already made.
    if (target != target_) bound_ = false;
    Action::startWithTarget(target);
    bind();
    // A pose chosen before the timeline was run shows now.
    if (pendingApply_) apply(pendingAll_);
}

void Timeline::stop() {
    // Drops the references to bound nodes. bound_ must fall with them, because apply indexes
    // bindings_ by track and relies on bind to refill it.
    bindings_.clear();
    bound_ = false;
    Action::stop();
}

void Timeline::bind() {
    if (bound_ || !target_) return;
    // Set before the lookups, so a missing node is reported once per binding and not on every
    // frame.
    bound_ = true;
    bindings_.assign(data_->tracks.size(), Binding{});
    for (size_t i = 0; i < data_->tracks.size(); ++i) {
        const TimelineTrack& tr = data_->tracks[i];
        Node* n = descendantByPath(target_, tr.node);
        if (!n && target_->isStandIn()) continue;  // its file or node was reported already
        if (!n) {
            assets::problem("timeline \"" + file_ + "\": " + propertyName(tr.property) +
                            " track names node \"" + tr.node + "\", which is not under \"" +
                            nodePathOf(target_) + "\"");
            continue;
        }
        if (tr.property == TrackProperty::Image && !dynamic_cast<Sprite*>(n)) {
            assets::problem("timeline \"" + file_ + "\": image track on \"" + tr.node +
                            "\", which is not a sprite");
            // The binding's node stays null and apply skips it, which is what makes the Sprite
            // cast there valid.
            continue;
        }
        bindings_[i].node = n;
        // Keeps a bound node alive if it is removed from the tree meanwhile; the target itself is
        // not held here.
        if (n != target_) bindings_[i].hold = RefPtr<Node>(n);
    }
}

void Timeline::step(float dt) {
    if (!target_ || !playing_) return;
    pos_ += static_cast<double>(dt) * data_->fps;
    // The end frame is shown for one frame's time, like every other frame.
    double over = pos_ - (end_ + 1);
    if (over < -kFrameEpsilon) {
        apply(false);
        return;
    }
    if (loop_) {
        double len = end_ - start_ + 1;
        // Carries the overshoot into the next round. For range 10..19, len is 10, so position 20.5
        // becomes 10.5, and a long step to 43 becomes 13. The max is for an overshoot just below
        // zero, within the epsilon.
        pos_ = start_ + std::fmod(std::max(0.0, over), len);
        apply(false);
        return;
    }
    pos_ = end_;
    // Settled before the callback runs, so a play call made there is not overwritten.
    playing_ = false;
    apply(false);
    // Hold ourselves: the callback may remove the node this timeline runs on.
    RefPtr<Timeline> self(this);
    if (lastFrameFn_) {
        // Calls a copy, since the callback may replace lastFrameFn_ while it runs.
        auto fn = lastFrameFn_;
        fn();
    }
}

void Timeline::apply(bool all) {
    if (!target_) {
        pendingApply_ = true;
        // A full write asked for once stays asked for, even if a later play wants only a partial
        // one. The position is read when the pose is finally applied, so the latest one wins.
        pendingAll_ = pendingAll_ || all;
        return;
    }
    pendingApply_ = pendingAll_ = false;
    bind();
    const double f = std::min(pos_, static_cast<double>(end_));
    for (size_t i = 0; i < data_->tracks.size(); ++i) {
        Binding& b = bindings_[i];
        if (!b.node) continue;
        const TimelineTrack& tr = data_->tracks[i];
        const auto& keys = tr.keys;
        if (keys.empty()) continue;
        // The span is the last key at or before f (-1 before the first key).
        auto after = std::upper_bound(keys.begin(), keys.end(), f + kFrameEpsilon,
                                      [](double x, const TimelineKey& k) { return x < k.frame; });
        // Needs keys sorted by frame. With keys at 0, 10 and 20, f = 10 gives span 1; before the
        // first key, that key's value is used.
        int span = static_cast<int>(after - keys.begin()) - 1;
        const TimelineKey& a = keys[std::max(span, 0)];
        float v[2] = {a.v[0], a.v[1]};
        if (span >= 0 && after != keys.end() && !a.hold && !isStepped(tr.property)) {
            const TimelineKey& next = *after;
            float t = static_cast<float>((f - a.frame) / (next.frame - a.frame));
            // The epsilon can pick a key slightly ahead of f, making t a little negative, hence
            // the clamp.
            float e = a.ease(std::clamp(t, 0.0f, 1.0f));
            v[0] = a.v[0] + (next.v[0] - a.v[0]) * e;
            v[1] = a.v[1] + (next.v[1] - a.v[1]) * e;
        }
        if (!all) {
            // Comparing spans catches stepped tracks, whose flag or image changes without showing
            // in v. Unchanged values are not rewritten, so a value set on the node from elsewhere
            // lasts until the track moves again.
            bool changed = !b.written || span != b.span || v[0] != b.last[0] || v[1] != b.last[1];
            if (!changed || i >= animated_.size() || !animated_[i]) continue;
        }
        b.written = true;
        b.span = span;
        b.last[0] = v[0];
        b.last[1] = v[1];
        Node* n = b.node;
        switch (tr.property) {
        case TrackProperty::Position: n->setPosition(v[0], v[1]); break;
        case TrackProperty::Scale: n->setScaleX(v[0]); n->setScaleY(v[1]); break;
        case TrackProperty::Rotation: n->setRotation(v[0]); break;
        case TrackProperty::Opacity:
            // Clamped before the cast, because a value outside 0..255 would wrap in uint8_t.
            n->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(v[0], 0.0f, 255.0f))));
            break;
        case TrackProperty::Visible: n->setVisible(a.flag); break;
        case TrackProperty::Image: static_cast<Sprite*>(n)->setTexture(a.image); break;
        }
    }
}

} // namespace tw
