// Scene files: the node tree, the timeline, and the timeline played on the tree.
// A nested "file" node may name the input itself ("fuzz.csb": a cycle) or "inner.csb".
#include <cstring>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/timeline/SceneReader.h"
#include "engine/timeline/Timeline.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace tw;

// Builds a tree and a timeline from the same input file, binds the timeline to the tree, then
// plays it by name, by frame and paused at its end. Both references are dropped before tidy()
// drains the release pool.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    twfuzz::setUp();
    // The static initialiser runs once per process, so the nested file is written for the first
    // input and stays there for the later ones.
    static bool once = [] {
        const char inner[] = R"({"root": {"name": "in", "children": [{"name": "leaf"}]},
            "timeline": {"animations": {"ani": [0, 4]}, "tracks": [{"node": "leaf", "property": "rotation",
            "keys": [{"frame": 0, "value": 0}, {"frame": 4, "value": 90}]}]}})";
        twfuzz::writeInput("inner.csb", reinterpret_cast<const uint8_t*>(inner), std::strlen(inner));
        return true;
    }();
    (void)once;
    twfuzz::writeInput("fuzz.csb", data, size);
    // Every input reuses the name fuzz.csb, so a cached earlier one must not answer for it.
    SceneReader::purgeCache();
    {
        RefPtr<Node> root(SceneReader::createNode("fuzz.csb"));
        RefPtr<Timeline> t(SceneReader::createTimeline("fuzz.csb"));
        t->startWithTarget(root.get());
        for (const char* name : {"ani", "loadingAni", "Empty"}) {
            t->play(name, true);
            for (int i = 0; i < 4; ++i) t->step(1.0f / 30);
        }
        t->gotoFrameAndPlay(0, false);
        for (int i = 0; i < 8; ++i) t->step(0.25f);
        t->gotoFrameAndPause(t->getDuration());
        (void)t->getCurrentFrame();
        (void)findPath(root.get(), "a/b");
        t->stop();
    }
    twfuzz::tidy();
    return 0;
}
