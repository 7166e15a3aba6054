// The desktop renderer on SDL's offscreen driver: what a frame puts where, how quads are
// batched, placeholders, screenshots, and textures that outlive a renderer.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/base/AssetCheck.h"
#include "engine/base/Context.h"
#include "engine/base/Log.h"
#include "engine/platform/sdl/SdlImage.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Director.h"
#include "engine/storage/TextureCache.h"
#include "tests/engine/platform/sdl/OffscreenFixture.h"
#include "tests/engine/platform/sdl/SdlTestSupport.h"

using namespace tw;
using twtest::colourNear;
using twtest::pixelAt;
using twtest::Rgb;

namespace {

const Rgb kRed{220, 30, 30}, kBlue{30, 30, 220}, kBlack{0, 0, 0};

void flat(DrawList& list, Rect r, Color4B c, bool additive = false) {
    list.addQuad(nullptr, Affine{}, r, Rect(0, 0, 1, 1), c, 0, additive);
}

void sprite(DrawList& list, Texture* t, Rect r, Color4B c = {}, bool additive = false) {
    list.addQuad(t, Affine{}, r, Rect(0, 0, 1, 1), c, 0, additive);
}

// Every case runs on the renderer the backend picks (OpenGL on Mesa) and on SDL's
// software renderer, its fallback.
class SdlRendererTest : public twtest::OffscreenTest, public ::testing::WithParamInterface<const char*> {
protected:
    const char* renderDriver() const override { return GetParam(); }
    // A 40 x 40 picture, red above and blue below, through the cache's loader.
    Texture* twoTone() {
        twtest::writeTwoTonePng(dir / "two-tone.png", 40, 40, kRed, kBlue);
        return Context::getCurrent().getTextureCache().addImage(dir / "two-tone.png");
    }
    // 40 x 40 texels, transparent but for a patch in columns 24..28 and rows 6..14, with a
    // half-transparent rim.
    static RefPtr<Texture> mostlyTransparent() {
        SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(pixels, nullptr, SDL_MapRGBA(pixels->format, 0, 0, 0, 0));
        SDL_Rect rim{24, 6, 5, 9}, core{25, 7, 3, 7};
        SDL_FillRect(pixels, &rim, SDL_MapRGBA(pixels->format, 250, 120, 20, 120));
        SDL_FillRect(pixels, &core, SDL_MapRGBA(pixels->format, 40, 160, 250, 255));
        RefPtr<Texture> t(Texture::create("mostly-transparent", 40, 40));
        t->pixels = std::make_unique<SdlSurfacePixels>(pixels);
        return t;
    }
    Rgb at(int x, int y) {
        SDL_Surface* s = lastFrame();
        Rgb c = pixelAt(s, x, y);
        SDL_FreeSurface(s);
        return c;
    }
    twtest::TempDir dir;
};

TEST_P(SdlRendererTest, DrawsSpritesAndFlatQuadsWithTheCanvasOriginAtTheBottomLeft) {
    Texture* tex = twoTone();
    ASSERT_FALSE(tex->isPlaceholder());
    DrawList list;
    sprite(list, tex, Rect(100, 100, 80, 80));                   // rows 460..540 on a 640-high output
    flat(list, Rect(500, 400, 60, 40), Color4B{0, 200, 0, 255});  // rows 200..240
    flat(list, Rect(100, 100, 20, 20), Color4B{250, 250, 0, 255});  // drawn later: on top of the sprite
    renderer().render(list);

    ASSERT_EQ(renderer().outputSize(), Size(960, 640));
    SDL_Surface* s = lastFrame();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(colourNear(pixelAt(s, 140, 470), kRed)) << "top of the image is up";
    EXPECT_TRUE(colourNear(pixelAt(s, 160, 530), kBlue));
    EXPECT_TRUE(colourNear(pixelAt(s, 530, 220), Rgb{0, 200, 0}));
    EXPECT_TRUE(colourNear(pixelAt(s, 110, 530), Rgb{250, 250, 0}));
    EXPECT_TRUE(colourNear(pixelAt(s, 800, 100), kBlack));
    EXPECT_TRUE(colourNear(pixelAt(s, 185, 470), kBlack)) << "nothing drawn past the sprite's edge";
    SDL_FreeSurface(s);
}

TEST_P(SdlRendererTest, APictureTheSizeOfTheCanvasFillsIt) {
    // Made in memory, as a backend-drawn picture would be.
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 960, 640, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect top{0, 0, 960, 320}, bottom{0, 320, 960, 320};
    SDL_FillRect(pixels, &top, SDL_MapRGBA(pixels->format, kRed.r, kRed.g, kRed.b, 255));
    SDL_FillRect(pixels, &bottom, SDL_MapRGBA(pixels->format, kBlue.r, kBlue.g, kBlue.b, 255));
    RefPtr<Texture> hold(Texture::create("backdrop", 960, 640));
    Texture* bg = hold.get();
    bg->pixels = std::make_unique<SdlSurfacePixels>(pixels);
    DrawList list;
    sprite(list, bg, Rect(0, 0, 960, 640));
    renderer().render(list);
    SDL_Surface* s = lastFrame();
    EXPECT_TRUE(colourNear(pixelAt(s, 1, 1), kRed));
    EXPECT_TRUE(colourNear(pixelAt(s, 300, 318), kRed));
    EXPECT_TRUE(colourNear(pixelAt(s, 300, 322), kBlue));
    EXPECT_TRUE(colourNear(pixelAt(s, 958, 638), kBlue));
    SDL_FreeSurface(s);

    // A strip of it mirrored left to right, not upside down.
    list.addQuad(bg, Affine{}, Rect(600, 0, 360, 320), Rect(1, 0, -1, 0.5f), Color4B{}, 0);
    renderer().render(list);
    s = lastFrame();
    EXPECT_TRUE(colourNear(pixelAt(s, 700, 330), kRed)) << "the top half of the picture, below the middle";
    EXPECT_TRUE(colourNear(pixelAt(s, 700, 630), kRed));
    EXPECT_TRUE(colourNear(pixelAt(s, 500, 630), kBlue));
    SDL_FreeSurface(s);
}

TEST_P(SdlRendererTest, BlendsByOpacityTintAndAdditiveMode) {
    Texture* tex = twoTone();
    struct Case {
        const char* what;
        Color4B under, over;
        bool additive, textured;
        Rgb expected;
    } cases[] = {
        {"half-transparent white on black", {0, 0, 0, 255}, {255, 255, 255, 128}, false, false, {128, 128, 128}},
        {"additive red on blue", {0, 0, 200, 255}, {200, 0, 0, 255}, true, false, {200, 0, 200}},
        {"additive red at half opacity", {0, 0, 200, 255}, {200, 0, 0, 128}, true, false, {100, 0, 200}},
        {"tinted sprite (red part, green tint)", {0, 0, 0, 255}, {0, 255, 0, 255}, false, true, {0, 30, 0}},
        {"faded sprite on white", {255, 255, 255, 255}, {255, 255, 255, 0}, false, true, {255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawList list;
        flat(list, Rect(0, 0, 960, 640), c.under);
        if (c.textured) sprite(list, tex, Rect(200, 200, 200, 200), c.over, c.additive);
        else flat(list, Rect(200, 200, 200, 200), c.over, c.additive);
        renderer().render(list);
        EXPECT_TRUE(colourNear(at(300, 260), c.expected));
    }
}

// Opaque pictures and colours at full opacity skip blending; what is see-through, faded
// or additive still blends, and every case looks as it would with blending.
TEST_P(SdlRendererTest, OnlyWhatCanBeSeenThroughIsBlended) {
    Texture* solid = twoTone();
    // A picture with a transparent left half over a green right half.
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect left{0, 0, 20, 40}, right{20, 0, 20, 40};
    SDL_FillRect(pixels, &left, SDL_MapRGBA(pixels->format, 0, 0, 0, 0));
    SDL_FillRect(pixels, &right, SDL_MapRGBA(pixels->format, 0, 200, 0, 255));
    RefPtr<Texture> see(Texture::create("see-through", 40, 40));
    see->pixels = std::make_unique<SdlSurfacePixels>(pixels);
    struct Case {
        const char* what;
        Texture* tex;
        Color4B colour;
        bool additive;
        int unblended;      // draw calls without blending, the white ground's included
        Rgb left, right;    // output pixels (300, 200) and (340, 200), in the quad's top half
    } cases[] = {
        {"opaque picture", solid, {255, 255, 255, 255}, false, 2, kRed, kRed},
        {"opaque picture, faded", solid, {255, 255, 255, 128}, false, 1, {237, 142, 142}, {237, 142, 142}},
        {"opaque picture, additive", solid, {255, 255, 255, 255}, true, 1, {255, 255, 255}, {255, 255, 255}},
        {"see-through picture", see.get(), {255, 255, 255, 255}, false, 1, {255, 255, 255}, {0, 200, 0}},
        {"opaque colour: one run with the ground", nullptr, {0, 0, 200, 255}, false, 1, {0, 0, 200}, {0, 0, 200}},
        {"half-transparent colour", nullptr, {0, 0, 0, 128}, false, 1, {127, 127, 127}, {127, 127, 127}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawList list;
        list.addQuad(nullptr, Affine{}, Rect(0, 0, 960, 640), Rect(0, 0, 1, 1), Color4B{255, 255, 255, 255}, -1);
        list.addQuad(c.tex, Affine{}, Rect(260, 360, 100, 100), Rect(0, 0, 1, 1), c.colour, 0, c.additive);
        renderer().render(list);
        if (!renderDriver()) {  // the software renderer blits each upright quad on its own
            EXPECT_EQ(renderer().lastUnblendedDrawCalls(), c.unblended);
        }
        EXPECT_TRUE(colourNear(at(300, 200), c.left));
        EXPECT_TRUE(colourNear(at(340, 200), c.right));
    }
}

#ifdef NDEBUG
constexpr bool kReleaseBuild = true;
#else
constexpr bool kReleaseBuild = false;
#endif

// A missing picture, or one that does not decode when first drawn (here a PNG cut in half
// after its header was measured), is a magenta and grey checker in a debug build and
// nothing at all in a release one: a child never sees it. Either way it is logged once.
TEST_P(SdlRendererTest, APictureWithoutPixelsIsTheCheckerInDebugAndNothingInRelease) {
    assets::setStrict(false);
    Texture* missing = Context::getCurrent().getTextureCache().addImage("no-such-picture.png");
    ASSERT_TRUE(missing->isPlaceholder());
    twtest::writeTwoTonePng(dir / "cut.png", 64, 64, kRed, kBlue);
    std::filesystem::resize_file(dir / "cut.png", std::filesystem::file_size(dir / "cut.png") / 2);
    RefPtr<Texture> cut(Texture::create(dir / "cut.png", 64, 64));  // measured, not decoded
    int logged = 0;
    tw::setLogSink([&logged](const std::string& line) { logged += line.find("cut.png") != std::string::npos; });
    for (int frame = 0; frame < 2; ++frame) {
        DrawList list;
        flat(list, Rect(0, 0, 960, 640), Color4B{255, 255, 255, 255});
        sprite(list, missing, Rect(0, 0, 64, 64));  // 8 x 8 cells of 8 points, output rows 576..640
        sprite(list, cut.get(), Rect(100, 0, 64, 64));
        renderer().render(list);
    }
    SDL_Surface* s = lastFrame();
    const Rgb white{255, 255, 255};
    for (int x : {4, 104}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(colourNear(pixelAt(s, x, 580), kReleaseBuild ? white : Rgb{255, 0, 255}));
        EXPECT_TRUE(colourNear(pixelAt(s, x + 8, 580), kReleaseBuild ? white : Rgb{128, 128, 128}));
    }
    EXPECT_TRUE(colourNear(pixelAt(s, 70, 580), white));
    SDL_FreeSurface(s);
    EXPECT_EQ(logged, 1);
}

TEST_P(SdlRendererTest, BatchesRunsOfOneTextureAndBlendModeInDrawOrder) {
    if (renderDriver()) GTEST_SKIP() << "the software renderer blits upright quads one at a time";
    assets::setStrict(false);
    Texture* a = twoTone();
    twtest::writeTwoTonePng(dir / "other.png", 8, 8, kBlue, kRed);
    Texture* b = Context::getCurrent().getTextureCache().addImage(dir / "other.png");
    Texture* p1 = Context::getCurrent().getTextureCache().addImage("missing-1.png");
    Texture* p2 = Context::getCurrent().getTextureCache().addImage("missing-2.png");
    struct Q {
        Texture* t;
        bool additive;
        uint8_t alpha = 255;
        float x = 10;  // off the canvas beyond 960
    };
    struct Case {
        const char* what;
        std::vector<Q> quads;
        int calls;
    } cases[] = {
        {"one texture", {{a, false}, {a, false}, {a, false}, {a, false}}, 1},
        {"runs keep their order", {{a, false}, {a, false}, {b, false}, {b, false}, {a, false}}, 3},
        {"blend mode splits a run", {{a, false}, {a, true}, {a, false}}, 3},
        {"flat colours", {{nullptr, false}, {nullptr, false}, {nullptr, false}}, 1},
        {"flat colour between sprites", {{a, false}, {nullptr, false}, {a, false}}, 3},
        {"placeholders share the checker, or are not drawn", {{p1, false}, {p2, false}}, kReleaseBuild ? 0 : 1},
        {"what cannot show splits no run", {{a, false}, {b, false, 0}, {b, false, 255, 2000}, {a, false}}, 1},
        {"nothing", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawList list;
        for (size_t i = 0; i < c.quads.size(); ++i)
            sprite(list, c.quads[i].t, Rect(c.quads[i].x + 10.0f * i, 10, 50, 50),
                   Color4B{255, 255, 255, c.quads[i].alpha}, c.quads[i].additive);
        renderer().render(list);
        EXPECT_EQ(renderer().lastDrawCalls(), c.calls);
    }
}

TEST_P(SdlRendererTest, ScreenshotWritesTheLastFrameAsPng) {
    std::string out = dir / "shot.png";
    EXPECT_FALSE(renderer().saveScreenshot(out)) << "no frame drawn yet";
    EXPECT_FALSE(std::filesystem::exists(out));

    Texture* tex = twoTone();
    DrawList list;
    sprite(list, tex, Rect(100, 100, 80, 80));
    renderer().render(list);
    list.clear();  // the picture is kept by the renderer, not by the caller's list
    ASSERT_TRUE(renderer().saveScreenshot(out));
    EXPECT_FALSE(std::filesystem::exists(out + ".part"));
    SDL_Surface* png = IMG_Load(out.c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 960);
    EXPECT_EQ(png->h, 640);
    EXPECT_TRUE(colourNear(pixelAt(png, 140, 470), kRed));
    EXPECT_TRUE(colourNear(pixelAt(png, 140, 530), kBlue));
    EXPECT_TRUE(colourNear(pixelAt(png, 600, 300), kBlack));
    SDL_FreeSurface(png);

    EXPECT_FALSE(renderer().saveScreenshot(dir / "no-such-folder/shot.png"));
}

// A photo is the canvas, not the window: in a window of another shape the bars beside the
// canvas are left out and the picture keeps the canvas's 960 x 640.
// (Offscreen, only SDL's software renderer follows a window resized after it was made; the
// window session test shows the same for OpenGL in a real window.)
TEST_P(SdlRendererTest, ScreenshotIsTheCanvasAtItsOwnSizeInAnyWindowShape) {
    if (!renderDriver()) GTEST_SKIP() << "offscreen OpenGL keeps the surface it was made with";
    struct Case {
        int w, h;
    } shapes[] = {{1500, 700}, {700, 1000}, {1920, 1280}};
    for (const Case& c : shapes) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        SDL_SetWindowSize(backend.window(), c.w, c.h);
        ASSERT_EQ(renderer().outputSize(), Size(float(c.w), float(c.h)));
        DrawList list;
        flat(list, Rect(0, 0, 960, 640), Color4B{220, 30, 30, 255});
        flat(list, Rect(0, 0, 96, 64), Color4B{30, 30, 220, 255});  // bottom-left corner
        renderer().render(list);
        const std::string out = dir / "shot.png";
        ASSERT_TRUE(renderer().saveScreenshot(out));
        SDL_Surface* png = IMG_Load(out.c_str());
        ASSERT_NE(png, nullptr);
        EXPECT_EQ(png->w, 960);
        EXPECT_EQ(png->h, 640);
        EXPECT_TRUE(colourNear(pixelAt(png, 2, 2), kRed)) << "no bar at the top left";
        EXPECT_TRUE(colourNear(pixelAt(png, 957, 320), kRed)) << "no bar at the right";
        EXPECT_TRUE(colourNear(pixelAt(png, 40, 610), kBlue)) << "the corner where it belongs";
        EXPECT_TRUE(colourNear(pixelAt(png, 120, 610), kRed));
        SDL_FreeSurface(png);
    }
}

// The cache's textures live longer than any renderer: a new backend must draw them again
// from their pixels, and freeing them after their renderer is gone must be harmless.
TEST_P(SdlRendererTest, TexturesOutliveTheirRenderer) {
    Texture* tex = twoTone();
    tex->retain();
    DrawList list;
    sprite(list, tex, Rect(100, 100, 80, 80));
    renderer().render(list);

    backend.shutdown();
    Backend::Config cfg;
    cfg.window = false;
    ASSERT_TRUE(backend.init(tw::Context::getCurrent(), cfg));
    renderer().render(list);
    EXPECT_TRUE(colourNear(at(140, 470), kRed));

    backend.shutdown();
    Context::getCurrent().getTextureCache().removeAllTextures();
    tex->release();  // its renderer texture went with the renderer; nothing to free twice
    ASSERT_TRUE(backend.init(tw::Context::getCurrent(), cfg));
}

TEST_P(SdlRendererTest, DecodesATextureThatWasLoadedBeforeTheBackend) {
    twtest::writeTwoTonePng(dir / "early.png", 40, 40, kRed, kBlue);
    Texture* early = Texture::create(dir / "early.png", 40, 40);  // size only, no pixels
    DrawList list;
    sprite(list, early, Rect(100, 100, 80, 80));
    renderer().render(list);
    EXPECT_TRUE(colourNear(at(140, 470), kRed));
    EXPECT_NE(early->pixels, nullptr);

    // Swapped for a larger picture after it was measured: not decoded, drawn as missing.
    twtest::writeTwoTonePng(dir / "swapped.png", 40, 40, kRed, kBlue);
    RefPtr<Texture> swapped(Texture::create(dir / "swapped.png", 40, 40));
    twtest::writeTwoTonePng(dir / "swapped.png", 400, 400, kRed, kBlue);
    DrawList other;
    sprite(other, swapped.get(), Rect(100, 100, 80, 80));
    renderer().render(other);
    EXPECT_EQ(swapped->pixels, nullptr);
    EXPECT_FALSE(colourNear(at(140, 470), kRed));
}

// Frame after frame of sprites that move by fractions of a pixel, turn, fade, come and go,
// over a stretched picture, with small particles scattered about and pictures mostly
// transparent (drawn cut to what shows of them): the kept picture, redrawn only where it
// changed, is the full redraw's in every byte, with every run drawn whole, on an output
// the canvas fills and on one of another shape (bars, and a stretch that is not a whole
// number), kept in the output itself and in a texture.
TEST_P(SdlRendererTest, KeptPictureIsTheFullRedrawPixelForPixel) {
    Texture* tex = twoTone();
    twtest::writeTwoTonePng(dir / "other.png", 8, 8, kBlue, kRed);
    Texture* small = Context::getCurrent().getTextureCache().addImage(dir / "other.png");
    RefPtr<Texture> blob = mostlyTransparent();
    for (Size out : {Size(960, 640), Size(1000, 620)})
        for (bool inOutput : {true, false}) {
            SCOPED_TRACE(std::to_string(int(out.width)) + (inOutput ? ", in the output" : ", in a texture"));
            backend.shutdown();
            Backend::Config cfg;
            cfg.window = false;
            cfg.width = static_cast<int>(out.width);
            cfg.height = static_cast<int>(out.height);
            ASSERT_TRUE(backend.init(tw::Context::getCurrent(), cfg));
            renderer().setKeepInOutput(inOutput);
            int partial = 0;
            unsigned seed = 7;
            auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
            for (int f = 0; f < 40; ++f) {
                DrawList list;
                sprite(list, tex, Rect(0, 0, 960, 640));  // the background, opaque
                sprite(list, tex, Rect(100.5f + f * 0.37f, 200.25f, 81, 61), Color4B{255, 255, 255, 200});
                Affine turned;
                const float a = 0.05f * f;
                turned.a = std::cos(a); turned.b = std::sin(a); turned.c = -std::sin(a); turned.d = std::cos(a);
                turned.tx = 600.5f; turned.ty = 300;
                list.addQuad(small, turned, Rect(-30, -20, 60, 40), Rect(0, 0, 1, 1), Color4B{255, 255, 255, 255}, 0);
                list.addQuad(blob.get(), turned, Rect(-70, -50, 130, 110), Rect(0, 0, 1, 1), Color4B{255, 255, 255, 230}, 0);
                sprite(list, blob.get(), Rect(300.3f - f * 0.61f, 420.6f, 123.3f, 97.1f));
                // Only the empty half of the picture: nothing of it shows.
                if (f % 4 < 2) list.addQuad(blob.get(), Affine{}, Rect(500, 40, 90, 90), Rect(0, 0.5f, 1, 0.5f), Color4B{}, 0);
                flat(list, Rect(400, 500, 70.5f, 40.5f), Color4B{30, 200, 60, static_cast<uint8_t>(255 - f * 6)});
                if (f % 10 < 5) flat(list, Rect(800, 80, 41, 41), Color4B{90, 90, 200, 255}, true);
                for (int p = 0; p < 12 + f % 7; ++p)
                    sprite(list, small, Rect(float(next() % 900), float(next() % 600), 6.5f, 6.5f), Color4B{255, 255, 255, 180});
                renderer().render(list);
                partial += renderer().keepsCanvas() && !renderer().lastDamage().whole() && !renderer().lastDamage().none();
                SDL_Surface* kept = lastFrame();
                SDL_Surface* whole = renderer().fullRedrawOf(list);
                EXPECT_TRUE(twtest::samePixels(kept, whole)) << "frame " << f;
                SDL_FreeSurface(kept);
                SDL_FreeSurface(whole);
            }
            // Where the kept picture is used, the frames redrew parts of it.
            if (renderer().keepsCanvas()) {
                EXPECT_GT(partial, 30);
                EXPECT_EQ(renderer().keepsInOutput(), inOutput && !renderDriver()) << "Mesa's output keeps its content";
            }
        }
}

// A sprite moving across its picture's transparent margin redraws only the tiles that
// what shows of it touches, not all its quad spans.
TEST_P(SdlRendererTest, ASpriteRedrawsOnlyWhatOfItShows) {
    RefPtr<Texture> blob = mostlyTransparent();  // something in 12 % of its width, 22 % of its height
    auto frame = [&](float x) {
        DrawList list;
        flat(list, Rect(0, 0, 960, 640), Color4B{255, 255, 255, 255});
        sprite(list, blob.get(), Rect(x, 0, 640, 640));
        renderer().render(list);
    };
    frame(100);
    frame(100);
    if (!renderer().keepsCanvas()) GTEST_SKIP() << "this driver draws every frame whole";
    frame(101);
    EXPECT_GT(renderer().lastRedrawnShare(), 0);
    EXPECT_LT(renderer().lastRedrawnShare(), 0.15f);
    renderer().setTrimToContent(false);
    frame(100);  // the whole canvas: the renderer draws another way now
    frame(101);
    EXPECT_GT(renderer().lastRedrawnShare(), 0.6f) << "without cutting, all the quad spans";
}

// The picture of the last frame is still on the output: a frame that would draw the same
// presents nothing, unless the output lost it or the frame is to be read back.
TEST_P(SdlRendererTest, AFrameThatChangesNothingPresentsNothing) {
    DrawList list;
    sprite(list, twoTone(), Rect(100, 100, 80, 80));
    renderer().render(list);
    if (!renderer().keepsCanvas()) GTEST_SKIP() << "this driver draws every frame whole";
    const uint64_t presented = renderer().framesPresented();
    renderer().render(list);
    EXPECT_EQ(renderer().framesPresented(), presented);
    renderer().presentAgain();
    renderer().render(list);
    EXPECT_EQ(renderer().framesPresented(), presented + 1);
    renderer().keepNextFrame();
    renderer().render(list);
    EXPECT_EQ(renderer().framesPresented(), presented + 2);
    list.clear();
    sprite(list, twoTone(), Rect(101, 100, 80, 80));
    renderer().render(list);
    EXPECT_EQ(renderer().framesPresented(), presented + 3);
    EXPECT_EQ(renderer().framesRendered(), presented + 4);
    EXPECT_TRUE(colourNear(at(141, 470), kRed)) << "a frame that presents nothing still reads back";
}

INSTANTIATE_TEST_SUITE_P(Drivers, SdlRendererTest, ::testing::Values(nullptr, "software"),
                         [](const auto& test) { return std::string(test.param ? test.param : "preferred"); });

} // namespace
