#pragma once
#include <string>

#include "engine/render/Renderer.h"

namespace tw {

class Context;

// A platform backend: where frames are drawn, sound is played and input comes from.
//
// What a backend must provide:
//  - init(): open its window (or offscreen target) of the given size; install, in the
//    context it is handed, its image loader on the TextureCache, its TextRasteriser
//    (engine/render/TextRasteriser.h), its AudioBackend on the AudioEngine, and its URL
//    launcher; shutdown() removes them (the context outlives the backend's use of it);
//  - renderer(): the Renderer (engine/render/Renderer.h) the Director draws with, never
//    null; a session without pixels has HeadlessBackend (engine/platform/headless) and
//    its NullRenderer;
//  - pumpEvents(): read platform events and feed them to the context's InputRouter (touches in
//    design points, key codes 6 and 7 for back/escape and backspace), and report focus
//    changes and window close through the returned flags;
//  - shutdown(): close everything it opened.
class Backend {
public:
    struct Config {
        int width = 960, height = 640;
        bool window = true;        // false: offscreen (headless with pixels)
        std::string title = "Tail Waggers";
        std::string iconPath;      // a PNG for the window's icon; empty: the desktop's default
        // How frames are drawn. Auto: OpenGL where it has a GPU behind it; where OpenGL is
        // itself a software rasteriser (or missing), a window draws with the engine's own
        // CPU renderer, which costs a 2D game far less. Offscreen, Auto is OpenGL.
        enum class Drawing { Auto, OpenGL, Own };
        Drawing drawing = Drawing::Auto;
    };
    struct Events {
        // The window's close button, Alt+F4 or the desktop asking the window to close: a
        // request the game answers (its exit dialog), not the end by itself.
        bool quit = false;
        bool focusLost = false;
        bool focusGained = false;
    };
    virtual ~Backend() = default;
    virtual bool init(Context& ctx, const Config& cfg) = 0;
    virtual Renderer* renderer() = 0;
    virtual Events pumpEvents() = 0;
    virtual void shutdown() = 0;
};

} // namespace tw
