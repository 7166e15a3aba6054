#pragma once
#include <string>

#include "game/activities/ActivityScene.h"
#include "game/activities/steps/StepMachine.h"

namespace tw {
class Timeline;
}

// An activity played as a table of guided steps (the kitchen, the doctor's): every touch
// after the frame's prologue goes to its step machine.
class GuidedActivity : public ActivityScene {
public:
    steps::StepMachine machine;

protected:
    GuidedActivity(const ActivityConfig& config, const steps::Table& table, std::string voiceFolder);

    bool activityTouchBegan(tw::Vec2 p, tw::Touch* touch) override;
    void activityTouchMoved(tw::Vec2 p, tw::Touch* touch) override;
    void activityTouchEnded(tw::Vec2 p, tw::Touch* touch) override;

    // The node at `path` (below the machine's root) runs scene file `file`'s timeline,
    // posed at frame 0; null when the node is missing (reported like the table's names).
    tw::Timeline* pose(const char* path, const char* file);
};
