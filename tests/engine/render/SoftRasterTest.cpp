// Quads drawn on the CPU: which pixels a quad covers, what a picture and a colour put there
// (copied, blended over, added), and a part of a frame drawn again giving the very pixels
// of the frame drawn whole, whatever box it is held to.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/SoftRaster.h"

using namespace tw;

namespace {

// A target of w x h pixels, all one colour.
struct Pixels {
    int w, h;
    std::vector<uint32_t> px;
    Pixels(int width, int height, uint32_t fill = 0xFF000000u)
        : w(width), h(height), px(static_cast<size_t>(width) * height, fill) {}
    SoftTarget target() { return {px.data(), w, h, w}; }
    uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
    PixelBox all() const { return {0, 0, w, h}; }
};

// Design points one to one onto a target `h` pixels high: y up from the bottom.
OutputMap oneToOne(int h) {
    OutputMap m;
    m.height = h;
    return m;
}

DrawQuad quad(Rect rect, Color4B colour = {}, const Affine& world = {}, bool additive = false) {
    DrawList list;
    list.addQuad(nullptr, world, rect, Rect(0, 0, 1, 1), colour, 0, additive);
    return list.quads().front();
}

// The pixels (x0..x1-1, y0..y1-1, rows from the top) that hold `v`, and that no other does.
void expectOnly(const Pixels& p, uint32_t v, int x0, int y0, int x1, int y1) {
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
            ASSERT_EQ(p.at(x, y) == v, inside) << "pixel " << x << "," << y;
        }
}

TEST(SoftRaster, CoversThePixelsWhoseCentresAreInside) {
    struct Case {
        Rect rect;  // design points, y up, on a 10 x 10 target
        int x0, y0, x1, y1;  // pixels, rows from the top
    } cases[] = {
        {Rect(2, 3, 4, 5), 2, 2, 6, 7},          // edges between pixels
        {Rect(2.5f, 3.5f, 4, 5), 2, 1, 6, 6},    // edges on centres: left and top in, right and bottom out
        {Rect(2.4f, 3.6f, 0.2f, 0.3f), 2, 6, 2, 6},  // between centres: nothing
        {Rect(-5, -5, 30, 30), 0, 0, 10, 10},    // over the whole target
    };
    for (const Case& c : cases) {
        Pixels p(10, 10);
        softDrawQuad(p.target(), p.all(), quad(c.rect, {200, 10, 20, 255}), nullptr, oneToOne(10));
        SCOPED_TRACE(testing::Message() << "rect " << c.rect.getMinX() << "," << c.rect.getMinY());
        expectOnly(p, 0xFFC80A14u, c.x0, c.y0, c.x1, c.y1);
    }
}

TEST(SoftRaster, CopiesBlendsAndAdds) {
    // Over black 0xFF204060: a colour at full opacity is copied, at alpha 128 blended over,
    // an additive one added and held at 255.
    struct Case {
        Color4B colour;
        bool additive;
        uint32_t want;
    } cases[] = {
        {{200, 100, 50, 255}, false, 0xFFC86432u},
        {{200, 100, 50, 128}, false, 0xFF745249u},  // (200 * 128 + 32 * 127) / 255 = 116, ...
        {{200, 100, 50, 128}, true, 0xFF847279u},   // 32 + 100, 64 + 50, 96 + 25
        {{255, 255, 255, 255}, true, 0xFFFFFFFFu},
        {{200, 100, 50, 0}, false, 0xFF204060u},    // fully transparent: left as it was
    };
    for (const Case& c : cases) {
        Pixels p(4, 4, 0xFF204060u);
        softDrawQuad(p.target(), p.all(), quad(Rect(0, 0, 4, 4), c.colour, {}, c.additive), nullptr, oneToOne(4));
        EXPECT_EQ(p.at(1, 1), c.want) << int(c.colour.a) << (c.additive ? " added" : "");
    }
}

TEST(SoftRaster, APictureOneTexelToOnePixelIsItsTexels) {
    // 3 x 2 texels, the top row first, drawn at (1, 1) on a 5 x 4 target.
    const uint32_t texels[6] = {0xFF010203u, 0xFF040506u, 0xFF070809u, 0xFF0A0B0Cu, 0xFF0D0E0Fu, 0xFF101112u};
    const SoftPicture pic{texels, 3, 2, 3, true};
    DrawList list;
    Texture* none = nullptr;
    list.addQuad(none, Affine{}, Rect(1, 1, 3, 2), Rect(0, 0, 1, 1), Color4B{}, 0);
    Pixels p(5, 4);
    softDrawQuad(p.target(), p.all(), list.quads().front(), &pic, oneToOne(4));
    // Design y 1..3 is rows 1..2 from the top.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(p.at(1 + x, 1 + y), texels[y * 3 + x]) << x << "," << y;
    EXPECT_EQ(p.at(0, 1), 0xFF000000u);
    EXPECT_EQ(p.at(4, 2), 0xFF000000u);
    EXPECT_EQ(p.at(1, 3), 0xFF000000u);

    // Mirrored (u from 1 to 0): the row reversed.
    list.clear();
    list.addQuad(none, Affine{}, Rect(1, 1, 3, 2), Rect(1, 0, -1, 1), Color4B{}, 0);
    Pixels m(5, 4);
    softDrawQuad(m.target(), m.all(), list.quads().front(), &pic, oneToOne(4));
    EXPECT_EQ(m.at(1, 1), texels[2]);
    EXPECT_EQ(m.at(3, 2), texels[3]);
}

TEST(SoftRaster, ALargePictureIsReadToItsLastRow) {
    // 2 x 1,000 texels, each row its own colour, drawn one to one over 2 x 1,000 pixels.
    std::vector<uint32_t> texels(2 * 1000);
    for (uint32_t y = 0; y < 1000; ++y) texels[2 * y] = texels[2 * y + 1] = 0xFF000000u | (y * 0x010307u);
    const SoftPicture pic{texels.data(), 2, 1000, 2, true};
    DrawList list;
    list.addQuad(nullptr, Affine{}, Rect(0, 0, 2, 1000), Rect(0, 0, 1, 1), Color4B{}, 0);
    Pixels p(2, 1000);
    softDrawQuad(p.target(), p.all(), list.quads().front(), &pic, oneToOne(1000));
    for (int y : {0, 255, 256, 300, 999}) EXPECT_EQ(p.at(1, y), texels[2 * y]) << "row " << y;
}

TEST(SoftRaster, FiltersLinearlyWithTheEdgesHeld) {
    // Two texels, black and white, stretched over 8 pixels: a ramp between their centres,
    // each end held at its texel; a transparent texel fades what it meets.
    const uint32_t ramp[2] = {0xFF000000u, 0xFFFFFFFFu};
    const SoftPicture pic{ramp, 2, 1, 2, true};
    DrawList list;
    list.addQuad(nullptr, Affine{}, Rect(0, 0, 8, 1), Rect(0, 0, 1, 1), Color4B{}, 0);
    Pixels p(8, 1);
    softDrawQuad(p.target(), p.all(), list.quads().front(), &pic, oneToOne(1));
    EXPECT_EQ(p.at(0, 0) & 0xFF, 0u);
    EXPECT_EQ(p.at(1, 0) & 0xFF, 0u);
    EXPECT_EQ(p.at(7, 0) & 0xFF, 255u);
    for (int x = 1; x < 8; ++x) EXPECT_GE(p.at(x, 0) & 0xFF, p.at(x - 1, 0) & 0xFF);
    EXPECT_NEAR(static_cast<int>(p.at(4, 0) & 0xFF), 159, 2);  // 0.625 of the way

    const uint32_t fade[2] = {0xFFFF0000u, 0x00FF0000u};
    const SoftPicture half{fade, 2, 1, 2, false};
    Pixels q(8, 1);
    softDrawQuad(q.target(), q.all(), list.quads().front(), &half, oneToOne(1));
    EXPECT_EQ(q.at(0, 0), 0xFFFF0000u);
    EXPECT_EQ(q.at(7, 0), 0xFF000000u);
    EXPECT_GT((q.at(3, 0) >> 16) & 0xFF, (q.at(5, 0) >> 16) & 0xFF);
}

TEST(SoftRaster, APartDrawnAgainIsTheWholePixelForPixel) {
    // A picture of soft, partly transparent texels, scaled, turned and faded; the same at
    // full opacity (drawn two pixels at a time), a sprite with a wide transparent margin
    // (which the block map passes over), a flat colour and an additive one, drawn whole and
    // then box by box over a copy of what was there before: every box, whichever column it
    // starts at, gives the whole's pixels, and so does drawing without the block map.
    std::vector<uint32_t> texels(7 * 5);
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = (static_cast<uint32_t>((i * 37) % 256) << 24) | static_cast<uint32_t>(i * 0x0A1B2Cu & 0xFFFFFF);
    const SoftPicture pic{texels.data(), 7, 5, 7, false};
    std::vector<uint32_t> sparse(40 * 30, 0);
    for (int y = 12; y < 22; ++y)
        for (int x = 20; x < 33; ++x) sparse[static_cast<size_t>(y) * 40 + x] = (x == 20 || y == 12) ? 0x80FF8000u : 0xFF2040F0u;
    SoftPicture margin{sparse.data(), 40, 30, 40, false};
    std::vector<uint8_t> blocks;
    margin.blocksWide = softBlockMap(margin, blocks);
    margin.blocks = blocks.data();
    SoftPicture marginUnmapped = margin;
    marginUnmapped.blocks = nullptr;
    Affine turned;
    turned.a = 0.8f; turned.b = 0.6f; turned.c = -0.6f; turned.d = 0.8f;
    turned.tx = 30.3f; turned.ty = 7.7f;
    Affine tilted;
    tilted.a = 0.98f; tilted.b = -0.2f; tilted.c = 0.2f; tilted.d = 0.98f;
    tilted.tx = 3.6f; tilted.ty = 14.2f;
    DrawList list;
    list.addQuad(nullptr, turned, Rect(0, 0, 33.3f, 21.7f), Rect(0, 0, 1, 1), Color4B{255, 200, 180, 230}, 0);
    list.addQuad(nullptr, tilted, Rect(0, 0, 27.1f, 19.3f), Rect(0, 0, 1, 1), Color4B{}, 0);
    list.addQuad(nullptr, tilted, Rect(2, -6, 55.5f, 41.25f), Rect(1, 0, -1, 1), Color4B{}, 0);
    list.addQuad(nullptr, Affine{}, Rect(12.25f, 9.5f, 20, 14.5f), Rect(0, 0, 1, 1), Color4B{20, 200, 60, 140}, 0);
    list.addQuad(nullptr, turned, Rect(4, 4, 10, 10), Rect(0, 0, 1, 1), Color4B{90, 90, 200, 255}, 0, true);
    const SoftPicture* pictures[5] = {&pic, &pic, &margin, nullptr, nullptr};
    auto draw = [&](Pixels& p, const PixelBox& box) {
        for (size_t k = 0; k < list.quads().size(); ++k)
            softDrawQuad(p.target(), box, list.quads()[k], pictures[k], oneToOne(p.h));
    };
    Pixels whole(64, 48, 0xFF336699u);
    draw(whole, whole.all());
    pictures[2] = &marginUnmapped;
    Pixels unmapped(64, 48, 0xFF336699u);
    draw(unmapped, unmapped.all());
    pictures[2] = &margin;
    EXPECT_EQ(unmapped.px, whole.px) << "the block map changes no pixel";
    EXPECT_NE(whole.at(20, 30), 0xFF336699u) << "the sparse sprite shows";
    const PixelBox boxes[] = {{0, 0, 64, 48}, {5, 7, 6, 8},   {17, 3, 41, 29}, {18, 3, 41, 29},
                              {19, 3, 41, 29},
                              {30, 0, 31, 48}, {0, 20, 64, 21}, {40, 30, 70, 60}, {1, 1, 62, 47}};
    for (const PixelBox& b : boxes) {
        Pixels part(64, 48, 0xFF336699u);
        draw(part, b);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                const bool inside = x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1;
                ASSERT_EQ(part.at(x, y), inside ? whole.at(x, y) : 0xFF336699u)
                    << "box " << b.x0 << "," << b.y0 << " pixel " << x << "," << y;
            }
    }
}

// Quads of every odd kind (far off, enormous, collapsed, mirrored, not a number, pictures
// of one texel) drawn into a box: nothing outside the box changes, and nothing reads or
// writes outside the pictures and the target (the sanitizer build checks the reads).
TEST(SoftRaster, OddQuadsStayInTheirBox) {
    const uint32_t one = 0x80FF0000u;
    const SoftPicture dot{&one, 1, 1, 1, false};
    std::vector<uint32_t> strip(3 * 1, 0xFF00FF00u);
    const SoftPicture line{strip.data(), 3, 1, 3, true};
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        Affine world;
        Rect rect, uv;
    };
    Affine huge, flat, mirrored, lost;
    huge.a = huge.d = 1e7f;
    flat.d = 0;
    mirrored.a = -1; mirrored.tx = 30;
    lost.tx = nan;
    const Case cases[] = {
        {"covering all", Affine{}, Rect(-100, -100, 300, 300), Rect(0, 0, 1, 1)},
        {"far off", Affine{}, Rect(1e9f, 1e9f, 10, 10), Rect(0, 0, 1, 1)},
        {"enormous", huge, Rect(-1, -1, 2, 2), Rect(0, 0, 1, 1)},
        {"collapsed", flat, Rect(2, 2, 20, 20), Rect(0, 0, 1, 1)},
        {"mirrored", mirrored, Rect(0, 0, 25, 12), Rect(0, 0, 1, 1)},
        {"not a number", lost, Rect(0, 0, 10, 10), Rect(0, 0, 1, 1)},
        {"infinite", Affine{}, Rect(0, 0, inf, 10), Rect(0, 0, 1, 1)},
        {"texture coordinates far outside", Affine{}, Rect(3, 3, 20, 20), Rect(-50, -70, 400, 900)},
    };
    const PixelBox box{5, 4, 27, 19};
    for (const Case& c : cases)
        for (const SoftPicture* pic : {&dot, &line, static_cast<const SoftPicture*>(nullptr)})
            for (bool additive : {false, true}) {
                SCOPED_TRACE(c.what);
                DrawList list;
                list.addQuad(nullptr, c.world, c.rect, c.uv, Color4B{255, 255, 255, 200}, 0, additive);
                list.addQuad(nullptr, c.world, c.rect, c.uv, Color4B{}, 0, additive);
                Pixels p(32, 24, 0xFF123456u);
                for (const DrawQuad& q : list.quads()) softDrawQuad(p.target(), box, q, pic, oneToOne(24));
                for (int y = 0; y < p.h; ++y)
                    for (int x = 0; x < p.w; ++x) {
                        if (x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1) continue;
                        ASSERT_EQ(p.at(x, y), 0xFF123456u) << x << "," << y;
                    }
            }
}

} // namespace
