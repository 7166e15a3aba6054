#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/Renderer.h"

namespace tw {

// The renderer of a session without pixels: a frame handed to it is counted, not drawn,
// and there is never a picture to save, so a capture reports that it got none.
class NullRenderer : public Renderer {
public:
    void render(const DrawList& list) override {
        ++framesDrawn_;
        lastQuads_ = list.quads().size();
    }
    bool saveScreenshot(const std::string&) override {
        ++screenshotsAsked_;
        return false;
    }
    bool readLastFrame(FramePixels&) override {
        ++screenshotsAsked_;
        return false;
    }

    uint64_t framesDrawn() const { return framesDrawn_; }
    size_t lastQuadCount() const { return lastQuads_; }
    int screenshotsAsked() const { return screenshotsAsked_; }

private:
    uint64_t framesDrawn_ = 0;
    size_t lastQuads_ = 0;
    int screenshotsAsked_ = 0;
};

} // namespace tw
