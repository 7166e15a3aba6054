#pragma once
// A desktop backend on SDL's offscreen driver, drawing for the Director.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/sdl/SdlBackend.h"

namespace twtest {

class OffscreenTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // SDL's render driver to use ("software"), or null for the one the backend picks.
    virtual const char* renderDriver() const { return nullptr; }
    tw::SdlRenderer& renderer() { return *backend.sdlRenderer(); }
    // Reads the last frame back; the caller frees it.
    SDL_Surface* lastFrame() { return renderer().captureLastFrame(); }

    tw::SdlBackend backend;

private:
    std::string savedDriver_;
    bool hadDriver_ = false;
};

} // namespace twtest
