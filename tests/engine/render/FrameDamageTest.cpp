// What a frame damages against the last one drawn: only what moved, changed, came or went,
// wherever it sits in the draw order, and the whole canvas when there is no last picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameDamage.h"
#include "engine/storage/Texture.h"

using namespace tw;

namespace {

const Size kCanvas(960, 640);

struct Q {
    float x, y, w = 20, h = 20;
    uint8_t alpha = 255;
    Texture* tex = nullptr;
};

DrawList listOf(const std::vector<Q>& qs) {
    DrawList list;
    for (const Q& q : qs)
        list.addQuad(q.tex, Affine{}, Rect(q.x, q.y, q.w, q.h), Rect(0, 0, 1, 1), Color4B{255, 255, 255, q.alpha}, 0);
    return list;
}

bool covers(const FrameDamage& d, const Rect& r) {
    for (const Rect& x : d.rects())
        if (x.getMinX() <= r.getMinX() && x.getMaxX() >= r.getMaxX() && x.getMinY() <= r.getMinY() &&
            x.getMaxY() >= r.getMaxY())
            return true;
    return false;
}

bool touches(const FrameDamage& d, const Rect& r) {
    for (const Rect& x : d.rects())
        if (x.getMinX() < r.getMaxX() && r.getMinX() < x.getMaxX() && x.getMinY() < r.getMaxY() &&
            r.getMinY() < x.getMaxY())
            return true;
    return false;
}

TEST(FrameDamage, TheFirstFrameAndAFrameAfterInvalidateAreWhole) {
    FrameDamage d;
    d.update(listOf({{10, 10}}), kCanvas);
    EXPECT_TRUE(d.whole());
    ASSERT_EQ(d.rects().size(), 1u);
    EXPECT_EQ(d.rects()[0], Rect(0, 0, 960, 640));
    d.update(listOf({{10, 10}}), kCanvas);
    EXPECT_TRUE(d.none());
    d.invalidate();
    d.update(listOf({{10, 10}}), kCanvas);
    EXPECT_TRUE(d.whole());
    d.update(listOf({{10, 10}}), Size(480, 320));  // another canvas: nothing kept fits it
    EXPECT_TRUE(d.whole());
}

// Three quads far apart, A at 100, B at 400, C at 700; each case changes the next frame and
// says which of them must be redrawn and which must be left alone.
TEST(FrameDamage, DamagesWhatChangedAndLeavesTheRest) {
    const Rect a(100, 100, 20, 20), b(400, 300, 20, 20), c(700, 500, 20, 20);
    const std::vector<Q> before = {{100, 100}, {400, 300}, {700, 500}};
    struct Case {
        const char* what;
        std::vector<Q> after;
        std::vector<Rect> damaged, untouched;
    } const cases[] = {
        {"nothing changed", before, {}, {a, b, c}},
        {"B moved: where it was and where it is", {{100, 100}, {430, 320}, {700, 500}}, {b, Rect(430, 320, 20, 20)}, {a, c}},
        {"B fainter", {{100, 100}, {400, 300, 20, 20, 128}, {700, 500}}, {b}, {a, c}},
        {"B gone, later quads keep their place", {{100, 100}, {700, 500}}, {b}, {a, c}},
        {"a quad born between A and B", {{100, 100}, {250, 250}, {400, 300}, {700, 500}}, {Rect(250, 250, 20, 20)}, {a, b, c}},
        // One of the two now drawn out of its old place is redrawn: where they overlap, it is.
        {"B and C swapped in the order", {{100, 100}, {700, 500}, {400, 300}}, {b}, {a}},
        {"B fully transparent", {{100, 100}, {400, 300, 20, 20, 0}, {700, 500}}, {b}, {a, c}},
        {"a quad off the canvas counts for nothing", {{100, 100}, {400, 300}, {700, 500}, {2000, 50}}, {}, {a, b, c}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        FrameDamage d;
        d.update(listOf(before), kCanvas);
        d.update(listOf(k.after), kCanvas);
        EXPECT_FALSE(d.whole());
        EXPECT_EQ(d.none(), k.damaged.empty());
        for (const Rect& r : k.damaged) EXPECT_TRUE(covers(d, r)) << r.origin.x << "," << r.origin.y;
        for (const Rect& r : k.untouched) EXPECT_FALSE(touches(d, r)) << r.origin.x << "," << r.origin.y;
    }
}

// A picture freed and another made at its address is another picture.
TEST(FrameDamage, TellsTexturesApartBySerialNotAddress) {
    RefPtr<Texture> one(Texture::create("one.png", 20, 20));
    RefPtr<Texture> two(Texture::create("two.png", 20, 20));
    FrameDamage d;
    d.update(listOf({{100, 100, 20, 20, 255, one.get()}}), kCanvas);
    d.update(listOf({{100, 100, 20, 20, 255, one.get()}}), kCanvas);
    EXPECT_TRUE(d.none());
    d.update(listOf({{100, 100, 20, 20, 255, two.get()}}), kCanvas);
    EXPECT_TRUE(covers(d, Rect(100, 100, 20, 20)));
}

TEST(FrameDamage, ManyChangesStayWithinTheLimitAndCoverThemAll) {
    std::vector<Q> before, after;
    for (int i = 0; i < 60; ++i) {
        before.push_back({float(i % 10) * 90 + 10, float(i / 10) * 100 + 10, 8, 8});
        after.push_back({float(i % 10) * 90 + 14, float(i / 10) * 100 + 12, 8, 8});
    }
    FrameDamage d;
    d.update(listOf(before), kCanvas);
    d.update(listOf(after), kCanvas);
    EXPECT_LE(d.rects().size(), FrameDamage::kMaxRects);
    for (const Q& q : before) EXPECT_TRUE(covers(d, Rect(q.x, q.y, q.w, q.h)));
    for (const Q& q : after) EXPECT_TRUE(covers(d, Rect(q.x, q.y, q.w, q.h)));
}

TEST(FrameDamage, AQuadOverNearlyAllOfTheCanvasDamagesAllOfIt) {
    FrameDamage d;
    d.update(listOf({{0, 0, 960, 640, 100}}), kCanvas);
    d.update(listOf({{0, 0, 960, 640, 101}}), kCanvas);
    EXPECT_TRUE(d.whole());
}

} // namespace

// A renderer that knows a quad changes less than its corners span (its picture's
// transparent margins) damages only that; what changes nothing damages nothing.
TEST(FrameDamage, AQuadDamagesOnlyWhatItReaches) {
    struct LeftHalf : QuadReach {
        Rect reach(const DrawQuad& q) override {
            const Rect b = q.bounds();
            if (q.v[0].color.g == 0) return Rect();  // shows nothing
            return Rect(b.getMinX(), b.getMinY(), b.size.width / 2, b.size.height);
        }
    } half;
    FrameDamage d;
    d.update(listOf({{100, 100, 40, 20}, {400, 300, 40, 20}}), kCanvas, &half);
    d.update(listOf({{100, 100, 40, 20}, {430, 300, 40, 20}}), kCanvas, &half);
    ASSERT_FALSE(d.none());
    EXPECT_TRUE(covers(d, Rect(400, 300, 20, 20)));
    EXPECT_TRUE(covers(d, Rect(430, 300, 20, 20)));
    EXPECT_FALSE(touches(d, Rect(450, 300, 20, 20))) << "the right half of where it is now";
    EXPECT_FALSE(touches(d, Rect(100, 100, 40, 20)));

    DrawList nothing = listOf({{100, 100, 40, 20}, {430, 300, 40, 20}});
    nothing.addQuad(nullptr, Affine{}, Rect(700, 500, 50, 50), Rect(0, 0, 1, 1), Color4B{255, 0, 255, 255}, 0);
    d.update(nothing, kCanvas, &half);
    EXPECT_TRUE(d.none());
}
