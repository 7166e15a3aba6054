#pragma once
// The desktop backend without a window: the offscreen canvas the drawing benchmarks use.
#include <benchmark/benchmark.h>

#include "engine/base/Context.h"
#include "engine/platform/sdl/SdlBackend.h"

namespace benchscreens {

// Starts `backend` offscreen on the current context; false, with the benchmark skipped,
// on a machine that has no offscreen renderer.
// `drawing` chooses the renderer (OpenGL unless told).
inline bool startOffscreen(benchmark::State& state, tw::SdlBackend& backend,
                           tw::Backend::Config::Drawing drawing = tw::Backend::Config::Drawing::Auto) {
    tw::Backend::Config cfg;
    cfg.window = false;
    cfg.drawing = drawing;
    if (backend.init(tw::Context::getCurrent(), cfg)) return true;
    state.SkipWithError("no offscreen renderer");
    return false;
}

} // namespace benchscreens
