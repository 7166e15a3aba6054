// The benchmarks' entry: one engine context with the game's services for the whole run,
// as the game has at its launch. A benchmark that needs a run from nothing makes its own
// context, which is current while it lives.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/app/Engine.h"
#include "game/services/GameServices.h"

int main(int argc, char** argv) {
    tw::Engine engine;
    engine.setAppServices(std::make_unique<GameServices>(engine));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
