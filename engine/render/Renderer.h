#pragma once
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/FramePixels.h"

namespace tw {

// A renderer turns a sorted draw list into pixels. Backends provide one; a session without
// pixels has the NullRenderer (engine/render/NullRenderer.h).
//
// A renderer may keep the last picture and redraw only what changed since (the SDL one
// does, engine/render/FrameDamage.h): what it shows is then the same, pixel for pixel, as
// drawing the whole list, and a frame whose list draws what the last one drew may present
// nothing new. saveScreenshot always writes the whole last frame.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void render(const DrawList& list) = 0;
    // Writes the last rendered frame to a PNG file; false if it could not.
    virtual bool saveScreenshot(const std::string& path) = 0;
    // The last rendered frame's canvas, read back (the game's screen capture, which
    // encodes and writes it off the main thread); false when there is none.
    virtual bool readLastFrame(FramePixels& out) {
        (void)out;
        return false;
    }
    // The next frame will be saved: a renderer may read it back while it is still in the
    // buffer it was drawn into, instead of drawing it again for saveScreenshot.
    virtual void keepNextFrame() {}
    // The output lost its content (a window uncovered): the next frame is shown whole even
    // if nothing changed.
    virtual void presentAgain() {}
};

} // namespace tw
