/*
 * Hands an activity's touches to its step machine and lets a room pose a scene timeline on a node
 * looked up through that same machine.
 */
#include "game/activities/steps/GuidedActivity.h"

#include <utility>

#include "engine/timeline/SceneReader.h"

using namespace tw;

GuidedActivity::GuidedActivity(const ActivityConfig& config, const steps::Table& table, std::string voiceFolder)
    : ActivityScene(config), machine(*this, table, std::move(voiceFolder)) {}

bool GuidedActivity::activityTouchBegan(Vec2 p, Touch* touch) {
    machine.touchBegan(p, touch);
    // The touch is reported as taken even when the machine started nothing with it.
    return true;
}

void GuidedActivity::activityTouchMoved(Vec2 p, Touch* touch) { machine.touchMoved(p, touch); }

void GuidedActivity::activityTouchEnded(Vec2, Touch* touch) { machine.touchEnded(touch); }

Timeline* GuidedActivity::pose(const char* path, const char* file) {
    Node* n = machine.require(path);
    return n ? SceneReader::runTimelinePaused(n, file) : nullptr;
}
