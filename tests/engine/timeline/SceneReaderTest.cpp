// Scene files: node fields, nested files, lookups and how faults are reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/app/Engine.h"
#include "engine/base/AssetCheck.h"
#include "engine/base/Context.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/SceneReader.h"
#include "engine/timeline/Timeline.h"
#include "tests/engine/timeline/SceneFilesTest.h"

using namespace tw;

namespace {

using SceneReaderTest = twtest::SceneFilesTest;

// Strict mode is not switched off here, so an unknown field in the fixture would fail the load.
// The child nodes then show what the reader fills in by node type when a field is absent.
TEST_F(SceneReaderTest, ReadsEveryNodeField) {
    Node* n = SceneReader::createNode("props.csb");
    EXPECT_EQ(n->getName(), "all");
    EXPECT_EQ(n->getTag(), 7);
    EXPECT_EQ(n->getPosition(), Vec2(1, 2));
    EXPECT_EQ(n->getAnchorPoint(), Vec2(0.25f, 0.75f));
    EXPECT_EQ(n->getContentSize(), Size(30, 40));
    EXPECT_EQ(n->getScaleX(), 2);
    EXPECT_EQ(n->getScaleY(), 3);
    EXPECT_EQ(n->getRotation(), 15);
    EXPECT_EQ(n->getOpacity(), 128);
    EXPECT_EQ(n->getColor(), (Color3B{10, 20, 30}));
    EXPECT_FALSE(n->isVisible());
    EXPECT_EQ(n->getLocalZOrder(), 4);
    EXPECT_EQ(n->getGlobalZOrder(), 5);

    auto* flipped = findChild<Sprite>(n, "flipped");
    ASSERT_NE(flipped, nullptr);
    EXPECT_TRUE(flipped->isFlippedX());
    EXPECT_TRUE(flipped->isFlippedY());
    EXPECT_EQ(flipped->getContentSize(), Size(40, 20));  // the image's size
    EXPECT_EQ(flipped->getAnchorPoint(), Vec2(0.5f, 0.5f));

    // Size and scale are separate: the given 5 by 6 is read back unscaled, although the sprite is
    // also scaled by half.
    auto* sized = findChild<Sprite>(n, "sized");
    ASSERT_NE(sized, nullptr);
    EXPECT_EQ(sized->getContentSize(), Size(5, 6));  // a given size wins over the image's
    EXPECT_EQ(sized->getScaleX(), 0.5f);
    EXPECT_EQ(sized->getScaleY(), 0.5f);

    auto* emitter = findChild<ParticleSystemQuad>(n, "emitter");
    ASSERT_NE(emitter, nullptr);
    EXPECT_TRUE(emitter->isActive());  // autoStart defaults to true
    EXPECT_EQ(emitter->getAnchorPoint(), Vec2(0.5f, 0.5f));

    // The defaults of a bare node. Its anchor is the corner (0, 0), unlike the sprite and the
    // emitter above, which get the centre, and its tag is -1, which stands for no tag.
    Node* plain = findChild(n, "plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(plain->getOpacity(), 255);
    EXPECT_TRUE(plain->isVisible());
    EXPECT_EQ(plain->getTag(), -1);
    // Flipped, sized, emitter and plain: a child read twice or an extra helper node would change
    // the count.
    EXPECT_EQ(n->getChildrenCount(), 4u);
}

// A file node merges two sources: fields given on it win, the others come from the nested file's
// root. The order of the children matters too, since it is checked by index.
TEST_F(SceneReaderTest, NestedFileTakesTheOverridesAndKeepsItsOwnFields) {
    Node* root = SceneReader::createNode("outer.csb");
    Node* holder = findChild(root, "holder");
    ASSERT_NE(holder, nullptr);
    // Given on the file node:
    EXPECT_EQ(holder->getPosition(), Vec2(300, 300));
    EXPECT_EQ(holder->getScaleX(), 2);
    // From the nested file's root:
    EXPECT_EQ(holder->getOpacity(), 200);
    EXPECT_EQ(holder->getContentSize(), Size(100, 100));
    // Its own children first, then those the file node adds.
    ASSERT_EQ(holder->getChildrenCount(), 2u);
    EXPECT_EQ(holder->getChildren()[0]->getName(), "arm");
    EXPECT_EQ(holder->getChildren()[1]->getName(), "extra");
    auto* arm = findChild<Sprite>(holder, "arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->getContentSize(), Size(10, 30));
    EXPECT_EQ(arm->getAnchorPoint(), Vec2(0.5f, 0));

    auto* spark = findChild<ParticleSystemQuad>(root, "spark");
    ASSERT_NE(spark, nullptr);
    EXPECT_FALSE(spark->isActive());  // autoStart false

    // The outer timeline (60 fps) reaches into the nested tree by path, and the nested
    // file's own timeline (30 fps) runs on the nested copy.
    stage(root);
    // Each timeline is made from its own file and run on the node that stands for that file's
    // root, because track paths are resolved from the node the action runs on.
    Timeline* outer = SceneReader::createTimeline("outer.csb");
    Timeline* inner = SceneReader::createTimeline("inner.csb");
    root->runAction(outer);
    holder->runAction(inner);
    EXPECT_EQ(inner->getFrameRate(), 30);
    outer->play("grow", false);
    inner->play("wave", false);
    // Half a second is 30 frames at 60 fps but 15 at 30 fps, so one advance checks that each
    // timeline keeps its own rate. The tolerances leave room for the clock landing slightly off
    // the exact frame.
    advance(0.5);
    EXPECT_NEAR(arm->getScaleX(), 1.5f, 1.0f / 30);  // frame 30 of 60
    EXPECT_NEAR(arm->getScaleY(), 2.0f, 2.0f / 30);
    EXPECT_NEAR(arm->getRotation(), 45, 3);          // frame 15 of 30
}

// The strict half comes first, where a miss throws with the path of the node that was searched.
// The second half repeats the lookups with strict mode off.
TEST_F(SceneReaderTest, LookupsReportWhatIsMissing) {
    Node* root = SceneReader::createNode("outer.csb");
    EXPECT_EQ(findPath(root, "holder/arm"), findChild(findChild(root, "holder"), "arm"));
    // An empty path has no steps to follow, so it gives back the starting node.
    EXPECT_EQ(findPath(root, ""), root);
    expectProblem([&] { findChild(root, "nope"); }, "node \"root\" has no child \"nope\"");
    expectProblem([&] { findPath(root, "holder/leg"); }, "node \"root/holder\" has no child \"leg\"");
    // The child exists here but is not a Sprite, so a typed lookup reports a wrong type as a
    // problem of its own.
    expectProblem([&] { findChild<Sprite>(root, "holder"); }, "child \"holder\" of node \"root\"");

    // Outside strict mode a miss is logged once and the caller gets a hidden stand-in of the
    // type it asked for, off the canvas, which it can look into and animate safely.
    assets::setStrict(false);
    stage(root);
    Node* nope = findChild(root, "nope");
    ASSERT_NE(nope, nullptr);
    EXPECT_EQ(findChild(root, "nope"), nope);
    EXPECT_FALSE(nope->isVisible());
    EXPECT_FALSE(nope->getBoundingBox().containsPoint(Vec2(0, 0)));
    EXPECT_LT(nope->getPosition().x, -10000);
    EXPECT_EQ(nope->getParent(), root);
    // The real "holder" is not a Sprite, so the typed lookup makes a separate Sprite beside it and
    // does not return the wrong type.
    Sprite* asSprite = findChild<Sprite>(root, "holder");
    ASSERT_NE(asSprite, nullptr);
    EXPECT_NE(static_cast<Node*>(asSprite), findChild(root, "holder"));
    ParticleSystemQuad* deep = findChild<ParticleSystemQuad>(findChild(nope, "inner"), "spark");
    ASSERT_NE(deep, nullptr);
    deep->stopSystem();
    SceneReader::runTimelinePaused(findChild(nope, "pose"), "anim.csb")->play("move", true);
    frames(2);
    EXPECT_EQ(descendantByPath(root, "holder/leg"), nullptr);
    EXPECT_EQ(logged("has no child \"nope\""), 1);
    EXPECT_EQ(logged("has no child \"inner\""), 0) << "nothing more is reported below a stand-in";
}

// A stand-in with no parent to hang on is kept by the context, one per name and type, and
// goes when the context ends, never outliving it.
TEST_F(SceneReaderTest, AStandInWithoutAParentLivesAsLongAsItsContext) {
    // Declared outside the block so that it outlives the inner engine and can still read the
    // reference count afterwards.
    RefPtr<Node> kept;
    {
        tw::Engine inner;  // the current context while it lives
        Node* lost = adoptStandIn(nullptr, "lost", Node::create());
        // The node offered as a candidate is dropped when one is already kept under the same name
        // and type, so the first one comes back.
        EXPECT_EQ(adoptStandIn(nullptr, "lost", Node::create()), lost);
        EXPECT_NE(adoptStandIn(nullptr, "lost", Sprite::create()), lost) << "another type, another stand-in";
        kept = RefPtr<Node>(lost);
        // A created node also has a reference waiting in the release pool. Draining the pool
        // removes it, so the count below shows just the lasting owners.
        inner.getReleasePool().drain();
        EXPECT_EQ(lost->getReferenceCount(), 2u) << "the context's and the test's";
    }
    EXPECT_EQ(kept->getReferenceCount(), 1u) << "the ended context let go of it";
}

// A scene file over 4 MB is not read at all.
TEST_F(SceneReaderTest, OversizedFilesAreNotRead) {
    // Scenes written by the test go to its data directory, which becomes the search path in place
    // of the fixtures.
    const std::string dir = dataDir();
    tw::Context::getCurrent().getFileUtils().setSearchPaths({dir});
    { std::ofstream(dir + "big.csb") << "{\"root\": {\"name\": \"" << std::string(5 << 20, 'x') << "\"}}"; }
    // 5 << 20 is 5242880 letters, and the JSON around them adds 22 bytes, which makes 5242902. The
    // limit is 4 << 20, or 4194304.
    expectProblem([] { SceneReader::createNode("big.csb"); }, "5242902 bytes, more than the 4194304 allowed");
    assets::setStrict(false);
    // The file does hold a name, so an empty one shows that the content was skipped and a blank
    // node returned.
    Node* root = SceneReader::createNode("big.csb");
    EXPECT_EQ(root->getName(), "");
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

// Numbers that do not fit what they become (an int, a frame, a float) are format errors.
TEST_F(SceneReaderTest, OutOfRangeNumbersAreFormatErrors) {
    const std::string dir = dataDir();
    tw::Context::getCurrent().getFileUtils().setSearchPaths({dir});
    struct Case {
        std::string scene;
        const char* message;
    };
    std::string deep = "{\"name\": \"leaf\"}";
    // Each round wraps the tree so far as the single child of a new node: 70 wrappers around the
    // leaf make 71 levels, past the limit of 64.
    for (int i = 0; i < 70; ++i) deep = "{\"children\": [" + deep + "]}";
    // Each value is a valid JSON number that breaks at conversion: 3000000000 is over the 32-bit
    // maximum of 2147483647, and 1e39 is over the largest float, about 3.4e38.
    const Case cases[] = {
        {"{\"root\": " + deep + "}", "nodes nested more than 64 deep"},
        {R"({"root": {"tag": 1e30}})", "\"tag\" must be an integer that fits in 32 bits"},
        {R"({"root": {"z": 3000000000}})", "\"z\" must be an integer that fits in 32 bits"},
        {R"({"root": {"position": [1e30, 0]}})", "\"position\" must be [x, y], each within +-1e9"},
        {R"({"root": {"scale": -1e300}})", "\"scale\" is out of range"},
        {R"({"root": {"rotation": 1e300}})", "\"rotation\" must be a number within +-1e9"},
        {R"({"fps": 1e300, "root": {}})", "\"fps\" must be a number from 1 to 1000"},
        {R"({"root": {}, "timeline": {"animations": {"a": [0, 1e30]}}})", "animation \"a\": must be [startFrame, endFrame]"},
        {R"({"root": {}, "timeline": {"duration": 1e30}})", "\"duration\" must be a frame number"},
        {R"({"root": {}, "timeline": {"tracks": [{"node": "", "property": "rotation",
             "keys": [{"frame": 1e20, "value": 0}]}]}})", "a key needs a \"frame\" number"},
        {R"({"root": {}, "timeline": {"tracks": [{"node": "", "property": "position",
             "keys": [{"frame": 0, "value": [0, 1e39]}]}]}})", "value must be [x, y]"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A fresh name per case, because parsed files are cached by name and a reused one would
        // return the previous scene.
        const std::string file = "range" + std::to_string(n++) + ".csb";
        { std::ofstream(dir + file) << c.scene; }
        // Some faults sit in the node tree and others in the timeline, so loading does both steps
        // and attaches the result.
        auto load = [&] {
            Node* root = SceneReader::createNode(file);
            Timeline* t = SceneReader::createTimeline(file);
            root->runAction(t);
            return root;
        };
        // The previous round left strict mode off.
        assets::setStrict(true);
        expectProblem(load, c.message);
        assets::setStrict(false);
        Node* root = load();
        // A rejected value leaves the field at its default: tag 1e30 reads as -1 and position
        // [1e30, 0] as (0, 0).
        EXPECT_EQ(root->getTag(), -1) << c.scene;
        EXPECT_EQ(root->getPosition(), Vec2(0, 0)) << c.scene;
        // One line, although the node and the timeline are both made from the same faulty file.
        EXPECT_EQ(logged(c.message), 1) << c.scene;
    }
}

// Each fault, in strict mode, names the file and where in it; outside strict mode the
// loader still hands back a tree.
struct Fault {
    const char* file;
    const char* message;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the file name as the
// parameter instead of raw bytes.
void PrintTo(const Fault& f, std::ostream* os) { *os << f.file; }

// The parameter interface is mixed in because the fixture already has a base class. SetUp still
// runs for each fault, so the parse cache starts empty.
class SceneFaults : public twtest::SceneFilesTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(SceneFaults, StrictModeNamesFileAndNodeAndTheGameKeepsGoingOtherwise) {
    const Fault& f = GetParam();
    auto load = [&] {
        Node* root = SceneReader::createNode(f.file);
        // This fault is in a track's node path, which can be checked only once the timeline has a
        // target to search, so it needs running and not just reading.
        if (std::string(f.file) == "badtrack.csb") {
            stage(root);
            root->runAction(SceneReader::createTimeline(f.file));
        }
        return root;
    };
    expectProblem(load, f.message);

    assets::setStrict(false);
    // The same file is loaded a second time, so a strict failure must not leave something behind
    // that hides the fault from this load.
    Node* root = load();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(logged(f.message), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SceneFaults,
    ::testing::Values(Fault{"nowhere.csb", "missing scene file \"nowhere.csb\""},
                      Fault{"typo.csb", "scene file \"typo.csb\", node \"root/pic\": unknown field \"positon\""},
                      Fault{"missingnested.csb",
                            "scene file \"missingnested.csb\", node \"root/hole\": missing scene file \"nowhere.csb\""},
                      Fault{"cycleA.csb", "scene file \"cycleA.csb\" includes itself"},
                      Fault{"empty.csb", "scene file \"empty.csb\" is empty"},
                      Fault{"badtrack.csb",
                            "timeline \"badtrack.csb\": position track names node \"here/gone\", which is not "
                            "under \"root\""}));

// A relative asset root (--assets assets) is made absolute once: every resolved path is
// absolute and loads, whatever the working directory is later.
TEST_F(SceneReaderTest, RelativeAssetRootLoadsTheSameFiles) {
    const auto cwd = std::filesystem::current_path();
    // The relative root "scenes" exists only below the fixtures directory, so the root has to be
    // set while that is the working directory.
    std::filesystem::current_path(TW_TEST_FIXTURES);
    Context::getCurrent().getFileUtils().setDefaultResourceRootPath("scenes");
    // Going back before the first lookup is the point: a root kept as relative would now be
    // resolved against the wrong directory.
    std::filesystem::current_path(cwd);
    SceneReader::purgeCache();

    const std::string path = Context::getCurrent().getFileUtils().fullPathForFilename("outer.csb");
    EXPECT_EQ(path, std::string(TW_TEST_FIXTURES) + "/scenes/outer.csb");
    Node* root = SceneReader::createNode("outer.csb");
    EXPECT_NE(findChild(root, "holder"), nullptr);
}

TEST_F(SceneReaderTest, CycleEndsInAnEmptyNodeOutsideStrictMode) {
    assets::setStrict(false);
    Node* a = SceneReader::createNode("cycleA.csb");
    // The nesting stops at this node: it is in the tree but brings in no further copy of the file.
    Node* again = findPath(a, "b/again");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getChildrenCount(), 0u);
}

TEST_F(SceneReaderTest, ParsesAFileOnceUntilThePurge) {
    const std::string dir = dataDir();
    tw::Context::getCurrent().getFileUtils().setSearchPaths({dir});
    auto write = [&](const char* name) {
        // The temporary stream is closed at the end of the statement, so the whole text is on disk
        // before the next load.
        std::ofstream(dir + "live.csb") << "{\"root\": {\"name\": \"" << name << "\"}}";
    };
    write("first");
    EXPECT_EQ(SceneReader::createNode("live.csb")->getName(), "first");
    write("second");
    // The file on disk already says "second"; the old name shows that the parsed copy was used.
    EXPECT_EQ(SceneReader::createNode("live.csb")->getName(), "first");
    SceneReader::purgeCache();
    EXPECT_EQ(SceneReader::createNode("live.csb")->getName(), "second");
}

} // namespace
