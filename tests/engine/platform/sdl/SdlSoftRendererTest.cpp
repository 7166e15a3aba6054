// The engine's own CPU renderer behind the desktop backend (offscreen here; a window under
// Xvfb in WindowSessionTest): what a frame puts where, blending, a picture that cannot be
// had, and the kept picture: only what changed is drawn again, and what is kept is the full
// redraw pixel for pixel, on an output of the canvas's shape and of another.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/base/AssetCheck.h"
#include "engine/base/Context.h"
#include "engine/base/Log.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/platform/sdl/SdlImage.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Director.h"
#include "engine/storage/TextureCache.h"
#include "tests/engine/platform/sdl/SdlTestSupport.h"

using namespace tw;
using twtest::colourNear;
using twtest::pixelAt;
using twtest::Rgb;

namespace {

const Rgb kRed{220, 30, 30}, kBlue{30, 30, 220}, kBlack{0, 0, 0}, kWhite{255, 255, 255};

#ifdef NDEBUG
constexpr bool kReleaseBuild = true;
#else
constexpr bool kReleaseBuild = false;
#endif

class SdlSoftRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        tw::setLogToStderr(false);
        Backend::Config cfg;
        cfg.window = false;
        cfg.drawing = Backend::Config::Drawing::Own;
        ASSERT_TRUE(backend.init(Context::getCurrent(), cfg)) << SDL_GetError();
        ASSERT_NE(backend.softRenderer(), nullptr);
        EXPECT_EQ(backend.sdlRenderer(), nullptr);
    }
    void TearDown() override {
        Context::getCurrent().getDirector().reset();
        Context::getCurrent().getTextureCache().removeAllTextures();
        backend.shutdown();
        tw::setLogSink(nullptr);
    }
    SdlSoftRenderer& renderer() { return *backend.softRenderer(); }
    Rgb at(int x, int y) {
        SDL_Surface* s = renderer().captureLastFrame();
        const Rgb c = s ? pixelAt(s, x, y) : Rgb{-1, -1, -1};
        SDL_FreeSurface(s);
        return c;
    }
    // A 40 x 40 picture, red above and blue below, through the cache's loader (offscreen:
    // measured now, decoded when first drawn).
    Texture* twoTone() {
        twtest::writeTwoTonePng(dir / "two-tone.png", 40, 40, kRed, kBlue);
        return Context::getCurrent().getTextureCache().addImage(dir / "two-tone.png");
    }
    static void flat(DrawList& list, Rect r, Color4B c, bool additive = false) {
        list.addQuad(nullptr, Affine{}, r, Rect(0, 0, 1, 1), c, 0, additive);
    }

    SdlBackend backend;
    twtest::TempDir dir;
};

TEST_F(SdlSoftRendererTest, DrawsWithTheCanvasOriginAtTheBottomLeft) {
    Texture* tex = twoTone();
    DrawList list;
    list.addQuad(tex, Affine{}, Rect(100, 100, 80, 80), Rect(0, 0, 1, 1), Color4B{}, 0);  // rows 460..540
    flat(list, Rect(500, 400, 60, 40), Color4B{0, 200, 0, 255});                         // rows 200..240
    flat(list, Rect(100, 100, 20, 20), Color4B{250, 250, 0, 255});  // drawn later: on top of the sprite
    // The picture's top half, mirrored, in a strip on the right.
    list.addQuad(tex, Affine{}, Rect(600, 0, 360, 320), Rect(1, 0, -1, 0.5f), Color4B{}, 0);
    renderer().render(list);
    EXPECT_EQ(renderer().outputSize(), Size(960, 640));
    EXPECT_TRUE(colourNear(at(140, 470), kRed)) << "top of the image is up";
    EXPECT_TRUE(colourNear(at(160, 530), kBlue));
    EXPECT_TRUE(colourNear(at(530, 220), Rgb{0, 200, 0}));
    EXPECT_TRUE(colourNear(at(110, 530), Rgb{250, 250, 0}));
    EXPECT_TRUE(colourNear(at(800, 100), kBlack));
    EXPECT_TRUE(colourNear(at(185, 470), kBlack)) << "nothing drawn past the sprite's edge";
    EXPECT_TRUE(colourNear(at(700, 330), kRed)) << "the strip is the picture's top half";
    EXPECT_TRUE(colourNear(at(700, 630), kRed));
}

TEST_F(SdlSoftRendererTest, BlendsByOpacityTintAndAdditiveMode) {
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
        {"sprite at half opacity on white", {255, 255, 255, 255}, {255, 255, 255, 128}, false, true, {237, 142, 142}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawList list;
        flat(list, Rect(0, 0, 960, 640), c.under);
        if (c.textured) list.addQuad(tex, Affine{}, Rect(200, 200, 200, 200), Rect(0, 0, 1, 1), c.over, 0, c.additive);
        else flat(list, Rect(200, 200, 200, 200), c.over, c.additive);
        renderer().render(list);
        EXPECT_TRUE(colourNear(at(300, 260), c.expected));
    }
}

// A missing picture, or one that does not decode when first drawn, is the checker in a debug
// build and nothing in a release one, logged once and not read again every frame.
TEST_F(SdlSoftRendererTest, APictureWithoutPixelsIsTheCheckerInDebugAndNothingInRelease) {
    assets::setStrict(false);
    Texture* missing = Context::getCurrent().getTextureCache().addImage("no-such-picture.png");
    ASSERT_TRUE(missing->isPlaceholder());
    twtest::writeTwoTonePng(dir / "cut.png", 64, 64, kRed, kBlue);
    std::filesystem::resize_file(dir / "cut.png", std::filesystem::file_size(dir / "cut.png") / 2);
    RefPtr<Texture> cut(Texture::create(dir / "cut.png", 64, 64));  // measured, not decoded
    int logged = 0;
    tw::setLogSink([&logged](const std::string& line) { logged += line.find("cut.png") != std::string::npos; });
    for (int frame = 0; frame < 3; ++frame) {
        DrawList list;
        flat(list, Rect(0, 0, 960, 640), Color4B{255, 255, 255, 255});
        list.addQuad(missing, Affine{}, Rect(0, 0, 64, 64), Rect(0, 0, 1, 1), Color4B{}, 0);  // rows 576..640
        list.addQuad(cut.get(), Affine{}, Rect(100, 0, 64, 64), Rect(0, 0, 1, 1), Color4B{}, 0);
        renderer().render(list);
    }
    for (int x : {4, 104}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(colourNear(at(x, 580), kReleaseBuild ? kWhite : Rgb{255, 0, 255}));
        EXPECT_TRUE(colourNear(at(x + 8, 580), kReleaseBuild ? kWhite : Rgb{128, 128, 128}));
    }
    EXPECT_TRUE(colourNear(at(70, 580), kWhite));
    EXPECT_EQ(logged, 1);
}

// Frames of quads that move, turn, fade, come and go over a background and a picture with
// a transparent margin: each kept picture is the full redraw of its frame, most frames
// draw only a part, and a frame that changes nothing shows nothing new. On an output of
// another shape the canvas keeps its shape between black bars, and a capture is the
// canvas alone at its own size.
TEST_F(SdlSoftRendererTest, TheKeptPictureIsTheFullRedrawPixelForPixel) {
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 48, 40, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(pixels, nullptr, SDL_MapRGBA(pixels->format, 0, 0, 0, 0));
    SDL_Rect rim{10, 6, 30, 26}, core{14, 10, 20, 16};
    SDL_FillRect(pixels, &rim, SDL_MapRGBA(pixels->format, 250, 120, 20, 120));
    SDL_FillRect(pixels, &core, SDL_MapRGBA(pixels->format, 40, 160, 250, 255));
    RefPtr<Texture> margin(Texture::create("margin", 48, 40));
    margin->pixels = std::make_unique<SdlSurfacePixels>(pixels);
    Texture* tone = twoTone();

    for (Size output : {Size(960, 640), Size(1280, 600)}) {
        SCOPED_TRACE(std::to_string(int(output.width)) + "x" + std::to_string(int(output.height)));
        renderer().setOutputSize(int(output.width), int(output.height));
        int partial = 0;
        for (int frame = 0; frame < 40; ++frame) {
            DrawList list;
            flat(list, Rect(0, 0, 960, 640), Color4B{60, 90, 120, 255});
            Affine turned;
            const float a = 0.07f * float(frame / 2);  // every other frame the same
            turned.a = std::cos(a); turned.b = std::sin(a); turned.c = -std::sin(a); turned.d = std::cos(a);
            turned.tx = 300.25f + float(frame / 2) * 3.5f;
            turned.ty = 200.5f;
            list.addQuad(margin.get(), turned, Rect(0, 0, 150, 125), Rect(0, 0, 1, 1), Color4B{}, 0);
            list.addQuad(tone, Affine{}, Rect(600, 380, 90, 90), Rect(0, 0, 1, 1),
                         Color4B{255, 220, 200, static_cast<uint8_t>(255 - frame * 3)}, 0);
            if (frame % 10 < 5) flat(list, Rect(80.5f, 500.25f, 60, 40), Color4B{250, 250, 0, 160}, true);
            const uint64_t shown = renderer().framesPresented();
            renderer().render(list);
            if (frame % 2 == 1 && frame % 10 != 5 && frame > 0) {
                // Only the fading sprite changed: a part is drawn and shown.
                EXPECT_EQ(renderer().framesPresented(), shown + 1);
            }
            partial += renderer().lastRedrawnShare() > 0 && renderer().lastRedrawnShare() < 1;
            SDL_Surface* kept = renderer().captureLastFrame();
            SDL_Surface* whole = renderer().fullRedrawOf(list);
            ASSERT_TRUE(twtest::samePixels(kept, whole)) << "frame " << frame;
            ASSERT_EQ(kept->w, 960);
            ASSERT_EQ(kept->h, 640);
            SDL_FreeSurface(kept);
            SDL_FreeSurface(whole);

            // The same frame again changes nothing and shows nothing.
            const uint64_t before = renderer().framesPresented();
            renderer().render(list);
            EXPECT_EQ(renderer().framesPresented(), before);
            EXPECT_EQ(renderer().lastRedrawnShare(), 0.0f);
        }
        EXPECT_GT(partial, 30);
        renderer().presentAgain();
        DrawList still;
        flat(still, Rect(0, 0, 960, 640), Color4B{60, 90, 120, 255});
        renderer().render(still);
        const uint64_t before = renderer().framesPresented();
        renderer().presentAgain();
        renderer().render(still);
        EXPECT_EQ(renderer().framesPresented(), before + 1) << "shown again after the output lost it";
    }
    EXPECT_TRUE(colourNear(at(1, 1), Rgb{60, 90, 120})) << "no bar in a capture";
    EXPECT_TRUE(colourNear(at(958, 638), Rgb{60, 90, 120}));
}

} // namespace
