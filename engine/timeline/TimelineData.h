#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions/Easing.h"

namespace tw {

// The parsed, immutable timeline of one scene file, shared by every Timeline made from it.

enum class TrackProperty { Position, Scale, Rotation, Opacity, Visible, Image };

struct TimelineKey {
    int frame = 0;
    float v[2] = {0, 0};        // position, scale (x, y); rotation and opacity use v[0]
    bool flag = false;          // visible
    std::string image;          // image
    easing::Fn ease = easing::linear;
    bool hold = false;          // "step": keep this value until the next key
};

struct TimelineTrack {
    std::string node;  // path below the node the timeline runs on ("" is that node)
    TrackProperty property = TrackProperty::Position;
    std::vector<TimelineKey> keys;  // ordered by frame
};

struct TimelineData {
    float fps = 60;
    int duration = 0;  // last frame index
    std::map<std::string, std::pair<int, int>> animations;  // inclusive frame ranges
    std::vector<TimelineTrack> tracks;
};

} // namespace tw
