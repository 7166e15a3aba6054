// Sprite throughput of the desktop renderer against the plain way of drawing the same
// sprites with SDL: one SDL_RenderCopyEx per sprite, with its colour and alpha set on the
// texture first. Both draw into the same offscreen renderer (SDL's offscreen driver; on
// Mesa that is llvmpipe), with the same textures, in the same order.
//
// The sprites stand as a game screen leaves them after sorting: a full-screen
// background, a few large pictures (puppies, panels), a row of buttons and items, and
// the rest particles in runs of one emitter each, spinning, tinted and fading. Each
// frame is finished (a pixel read back) so that the rasteriser's work is counted.
//
//   LP_NUM_THREADS=1 ./bench_renderer
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/base/Log.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/platform/sdl/SdlImage.h"
#include "engine/render/DrawList.h"
#include "engine/storage/Texture.h"

using namespace tw;

namespace {

constexpr float kW = 960, kH = 640;

enum Tex { Background, Puppy, Panel, Button, Star, Heart, Sparkle, kTextures };

struct SpriteSpec {
    int texture;
    float x, y, w, h;  // centre and size, design points
    float angle;       // degrees, clockwise
    Color4B color;
};

// A soft round picture in one colour (alpha fades at the rim), or an opaque one.
SDL_Surface* picture(int w, int h, Uint8 r, Uint8 g, Uint8 b, bool round) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            Uint32 a = 255;
            if (round) {
                float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
                float d = std::sqrt(dx * dx + dy * dy);
                a = static_cast<Uint32>(std::clamp((0.5f - d) * 2 * std::min(w, h), 0.0f, 1.0f) * 255);
            }
            row[x] = (a << 24) | (Uint32(r) << 16) | (Uint32(g) << 8) | b;
        }
    }
    return s;
}

// Kept for the whole run, so it has an engine context of its own, which it outlives no
// part of: it is made first and ended last.
struct Stage {
    Stage() {
        setLogToStderr(false);
        Backend::Config cfg;
        cfg.window = false;
        if (!backend.init(engine, cfg)) return;
        renderer = backend.sdlRenderer();
        renderer->setDesignSize(Size(kW, kH));
        struct Pic {
            int w, h;
            Uint8 r, g, b;
            bool round;
        } pics[kTextures] = {{960, 640, 120, 200, 240, false}, {256, 256, 230, 170, 90, true},
                             {320, 200, 250, 240, 220, true},  {96, 96, 90, 200, 110, true},
                             {40, 40, 255, 230, 80, true},     {40, 40, 240, 90, 120, true},
                             {32, 32, 255, 255, 255, true}};
        for (const Pic& p : pics) {
            Texture* t = Texture::create("bench-" + std::to_string(textures.size()), p.w, p.h);
            t->retain();
            t->pixels = std::make_unique<SdlSurfacePixels>(picture(p.w, p.h, p.r, p.g, p.b, p.round));
            textures.push_back(t);
        }
    }
    ~Stage() {
        for (Texture* t : textures) t->release();
        backend.shutdown();
    }

    // n sprites in draw order.
    static std::vector<SpriteSpec> scene(int n) {
        std::mt19937 rng(1234);
        std::uniform_real_distribution<float> u01(0, 1);
        auto in = [&](float a, float b) { return a + (b - a) * u01(rng); };
        std::vector<SpriteSpec> out;
        const Color4B white{255, 255, 255, 255};
        out.push_back({Background, kW / 2, kH / 2, kW, kH, 0, white});
        // Two puppies of three large parts each, then two panels.
        for (int i = 0; i < 6; ++i) out.push_back({Puppy, 250.0f + 460 * (i / 3), 260.0f + 40 * (i % 3), 220, 220, 0, white});
        for (int i = 0; i < 2; ++i) out.push_back({Panel, 480, 120.0f + 400 * i, 300, 180, 0, white});
        // A row of buttons and items.
        for (int i = 0; i < 24; ++i) out.push_back({Button, 60.0f + 36 * i, 560, 84, 84, 0, white});
        // Emitters: runs of particles, each spinning, tinted and fading as it ages.
        const int particles[] = {Star, Heart, Sparkle};
        while (static_cast<int>(out.size()) < n) {
            int tex = particles[static_cast<int>(u01(rng) * 3) % 3];
            float cx = in(100, 860), cy = in(100, 540);
            int count = static_cast<int>(in(40, 250));
            for (int k = 0; k < count && static_cast<int>(out.size()) < n; ++k) {
                float age = u01(rng), size = 6 + 30 * age;
                auto alpha = static_cast<uint8_t>(255 * (1 - 0.8f * age));
                Color4B c{255, static_cast<uint8_t>(255 - 80 * age), static_cast<uint8_t>(200 + 55 * age), alpha};
                out.push_back({tex, cx + in(-120, 120), cy + in(-100, 100), size, size, in(0, 360), c});
            }
        }
        out.resize(static_cast<size_t>(n));
        return out;
    }

    // What the scene graph hands the renderer for these sprites.
    DrawList drawList(const std::vector<SpriteSpec>& sprites) const {
        DrawList list;
        for (const SpriteSpec& s : sprites) {
            float rad = -s.angle * static_cast<float>(M_PI) / 180;  // clockwise on screen
            float c = std::cos(rad), sn = std::sin(rad);
            Affine world{c, sn, -sn, c, s.x, s.y};
            list.addQuad(textures[s.texture], world, Rect(-s.w / 2, -s.h / 2, s.w, s.h), Rect(0, 0, 1, 1), s.color, 0);
        }
        return list;
    }

    // Waits for the rasteriser, so that queued work is not carried into the next frame.
    void finish() {
        Uint32 px;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer->sdl(), &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
        benchmark::DoNotOptimize(px);
    }

    Engine engine;
    SdlBackend backend;
    SdlRenderer* renderer = nullptr;
    std::vector<Texture*> textures;
};

Stage& stage() {
    static Stage s;
    return s;
}

void BM_OurRenderer(benchmark::State& state) {
    Stage& st = stage();
    if (!st.renderer) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    DrawList list = st.drawList(Stage::scene(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        st.renderer->render(list);
        st.finish();
    }
    state.counters["draw_calls"] = st.renderer->lastDrawCalls();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PlainRenderCopy(benchmark::State& state) {
    Stage& st = stage();
    if (!st.renderer) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    SDL_Renderer* r = st.renderer->sdl();
    auto sprites = Stage::scene(static_cast<int>(state.range(0)));
    std::vector<SDL_Texture*> tex;
    for (Texture* t : st.textures) tex.push_back(st.renderer->textureFor(t));
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(r, &ow, &oh);
    const float sx = ow / kW, sy = oh / kH;
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (const SpriteSpec& s : sprites) {
            SDL_Texture* t = tex[s.texture];
            SDL_SetTextureColorMod(t, s.color.r, s.color.g, s.color.b);
            SDL_SetTextureAlphaMod(t, s.color.a);
            SDL_FRect dst{(s.x - s.w / 2) * sx, (kH - s.y - s.h / 2) * sy, s.w * sx, s.h * sy};
            SDL_RenderCopyExF(r, t, nullptr, &dst, s.angle, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(r);
        st.finish();
    }
    for (SDL_Texture* t : tex) {
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    }
    state.counters["draw_calls"] = static_cast<double>(sprites.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_OurRenderer)->Arg(300)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainRenderCopy)->Arg(300)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();
