// A steady frame of the main menu makes no heap allocation: the frame loop, the action
// manager and the timelines reuse their storage. Frames in which the game does
// something (an action ran to its end, a timeline restarted, a setting written, a network
// result arrived) may.
#include <gtest/gtest.h>

#include "engine/actions/ActionManager.h"
#include "engine/base/MainQueue.h"
#include "engine/base/Trace.h"
#include "engine/storage/UserDefault.h"
#include "game/menus/MainMenu.h"
#include "game/services/SettingsKeys.h"
#include "tests/support/AllocationCount.h"  // the one file of this program that includes it
#include "tests/support/GameTest.h"

using namespace tw;

namespace {

class FrameAllocationTest : public twtest::GameTest {};

TEST_F(FrameAllocationTest, SteadyMainMenuFramesAllocateNothing) {
    if (!twalloc::available()) GTEST_SKIP() << "allocations are not counted under the sanitizers";
    UserDefault::getInstance()->setBoolForKey(keys::kCookiesShow, true);
    run(MainMenu::createScene());
    advance(10.0);  // past the intro: the menu idles with its looping animations

    int steady = 0;
    for (int i = 0; i < 300; ++i) {
        const size_t eventsBefore = Trace::instance().emitted();
        const uint64_t endedBefore = ActionManager::instance().completedCount();
        const size_t resultsBefore = MainQueue::instance().delivered();
        long allocations = 0;
        {
            twalloc::Scope count;
            frames(1);
            allocations = count.count();
        }
        if (Trace::instance().emitted() != eventsBefore ||
            ActionManager::instance().completedCount() != endedBefore ||
            MainQueue::instance().delivered() != resultsBefore)
            continue;
        ++steady;
        EXPECT_EQ(allocations, 0) << "steady frame " << i << " allocated";
    }
    // Ten seconds of idling are nearly all steady frames: an animation restarts now and then.
    EXPECT_GT(steady, 250);
}

} // namespace
