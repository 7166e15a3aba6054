// A sprite's quad cut to what of its picture can show: the texels with any alpha and the
// one beside them that filtering reaches, on the same affine map, whichever way the quad is
// turned or mirrored; corners that need no cut keep their bits, and a quad that shows
// nothing says so.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/DrawList.h"
#include "engine/render/QuadTrim.h"

using namespace tw;

namespace {

// A picture of 100 x 50 texels with something in columns 10..29 and rows 10..19.
constexpr int kWide = 100, kHigh = 50;
constexpr TexelBounds kContent{10, 10, 30, 20};

DrawQuad quad(const Affine& world, Rect rect, Rect uv = Rect(0, 0, 1, 1), Color4B colour = {}) {
    DrawList list;
    list.addQuad(nullptr, world, rect, uv, colour, 0);
    return list.quads().front();
}

Affine turnedQuarter() {
    Affine t;
    t.a = 0; t.b = 1; t.c = -1; t.d = 0;
    return t;
}

void expectNear(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.getMinX(), want.getMinX(), 1e-3);
    EXPECT_NEAR(got.getMinY(), want.getMinY(), 1e-3);
    EXPECT_NEAR(got.getMaxX(), want.getMaxX(), 1e-3);
    EXPECT_NEAR(got.getMaxY(), want.getMaxY(), 1e-3);
}

TEST(QuadTrim, CutsToTheContentAndOneTexelMoreOnTheSameMap) {
    struct Case {
        const char* what;
        DrawQuad q;
        Rect bounds;          // of the cut quad
        float u0, v0;         // texture coordinates of its first corner (bottom-left before any turn)
    } cases[] = {
        // Columns 9..30 of 100 over 200 points: x 18..62; rows 9..20 of 50, v down: y 58..82.
        {"upright, twice the picture's size", quad(Affine{}, Rect(0, 0, 200, 100)), Rect(18, 58, 44, 24), 0.09f, 0.42f},
        {"at half size", quad(Affine{}, Rect(0, 0, 50, 25)), Rect(4.5f, 14.5f, 11, 6), 0.09f, 0.42f},
        {"mirrored left to right", quad(Affine{}, Rect(0, 0, 200, 100), Rect(1, 0, -1, 1)), Rect(138, 58, 44, 24), 0.31f, 0.42f},
        {"turned a quarter", quad(turnedQuarter(), Rect(0, 0, 200, 100)), Rect(-82, 18, 24, 44), 0.09f, 0.42f},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(trimToContent(c.q, kContent, kWide, kHigh));
        expectNear(c.q.bounds(), c.bounds);
        EXPECT_NEAR(c.q.v[0].u, c.u0, 1e-6);
        EXPECT_NEAR(c.q.v[0].v, c.v0, 1e-6);
        EXPECT_NEAR(c.q.v[2].v, 0.18f, 1e-6) << "the top edge at row 9";
    }
}

// Where the content reaches an edge there is nothing to cut there, and those corners keep
// their very bits (a rasteriser would round new ones differently).
TEST(QuadTrim, LeavesWhatNeedsNoCutAsItWas) {
    struct Case {
        const char* what;
        TexelBounds content;
        DrawQuad q;
        bool wholeQuad;
    } cases[] = {
        {"content to every edge", {0, 0, kWide, kHigh}, quad(Affine{}, Rect(3.3f, 7.7f, 101.1f, 50.9f)), true},
        {"content a texel from every edge", {1, 1, kWide - 1, kHigh - 1}, quad(Affine{}, Rect(3.3f, 7.7f, 101.1f, 50.9f)), true},
        {"corners of different colours", kContent, [] {
             DrawQuad q = quad(Affine{}, Rect(0, 0, 200, 100));
             q.v[2].color.a = 10;
             return q;
         }(), true},
        {"not a parallelogram", kContent, [] {
             DrawQuad q = quad(Affine{}, Rect(0, 0, 200, 100));
             q.v[2].x += 5;
             return q;
         }(), true},
        {"full width, rows cut", {0, 10, kWide, 20}, quad(Affine{}, Rect(0.3f, 0, 200.7f, 100)), false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DrawQuad before = c.q;
        ASSERT_TRUE(trimToContent(c.q, c.content, kWide, kHigh));
        if (c.wholeQuad) {
            EXPECT_EQ(std::memcmp(c.q.v, before.v, sizeof before.v), 0);
            continue;
        }
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(std::memcmp(&c.q.v[k].x, &before.v[k].x, sizeof(float)), 0) << "corner " << k;
            EXPECT_EQ(std::memcmp(&c.q.v[k].u, &before.v[k].u, sizeof(float)), 0) << "corner " << k;
        }
        EXPECT_NEAR(c.q.bounds().getMinY(), 58, 1e-3);
        EXPECT_NEAR(c.q.bounds().getMaxY(), 82, 1e-3);
    }
}

TEST(QuadTrim, AQuadThatShowsNothingSaysSo) {
    DrawQuad empty = quad(Affine{}, Rect(0, 0, 200, 100));
    EXPECT_FALSE(trimToContent(empty, TexelBounds{}, kWide, kHigh)) << "a fully transparent picture";
    // A cell of an atlas (columns 60..99) with nothing in it, and one whose reach of
    // filtering just takes in column 29.
    DrawQuad cell = quad(Affine{}, Rect(0, 0, 80, 100), Rect(0.6f, 0, 0.4f, 1));
    EXPECT_FALSE(trimToContent(cell, kContent, kWide, kHigh));
    DrawQuad beside = quad(Affine{}, Rect(0, 0, 80, 100), Rect(0.305f, 0, 0.4f, 1));
    EXPECT_TRUE(trimToContent(beside, kContent, kWide, kHigh));
}

} // namespace
