#include "engine/platform/sdl/SdlBackend.h"

#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/sdl/SdlAudio.h"
#include "engine/base/Context.h"
#include "engine/base/Log.h"
#include "engine/input/InputRouter.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/sdl/SdlImage.h"
#include "engine/platform/sdl/SdlText.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/storage/TextureCache.h"

namespace tw {

namespace {

constexpr int kMouseTouch = 0;


void requestSurfaceAttributes() {
    const GLContextAttrs& a = GLView::getGLContextAttrs();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.multisamplingCount > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.multisamplingCount);
}

// OpenGL drawn by the CPU (Mesa's llvmpipe and softpipe, or its classic swrast): the
// renderer's context is current right after it is made.
bool softwareOpenGL(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(0x1F01 /* GL_RENDERER */) : nullptr;
    if (!name) return false;
    const std::string n(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (n.find(soft) != std::string::npos) return true;
    return false;
}

// The key codes the game listens for; 0 for every other key.
int gameKeyCode(const SDL_Keysym& k) {
    if (k.sym == SDLK_ESCAPE || k.sym == SDLK_AC_BACK || k.scancode == SDL_SCANCODE_AC_BACK)
        return static_cast<int>(KeyCode::BACK);
    if (k.sym == SDLK_BACKSPACE) return static_cast<int>(KeyCode::BACKSPACE);
    if (k.sym >= SDLK_0 && k.sym <= SDLK_9) return static_cast<int>(KeyCode::DIGIT_0) + (k.sym - SDLK_0);
    if (k.sym >= SDLK_KP_1 && k.sym <= SDLK_KP_9) return static_cast<int>(KeyCode::DIGIT_0) + 1 + (k.sym - SDLK_KP_1);
    if (k.sym == SDLK_KP_0) return static_cast<int>(KeyCode::DIGIT_0);
    return 0;
}

} // namespace

SdlBackend::~SdlBackend() { shutdown(); }

bool SdlBackend::init(Context& ctx, const Config& cfg) {
    shutdown();
    ctx_ = &ctx;
    cfg_ = cfg;
    if (!cfg.window) {
        // Without a display, unless the caller forced a driver of its own.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    // A finger is a touch and the mouse is a mouse: neither may pose as the other, or a
    // tap would arrive twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // SIGTERM and Ctrl-C end the game through the driver's own handlers; they are never
    // a close request that the game's exit dialog would answer.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        tw::log("sdl: cannot start video: %s", SDL_GetError());
        return false;
    }
    sdlUp_ = true;
    // With a DISPLAY that leads to no X server SDL falls back to a driver that shows
    // nothing: the game would run unseen for ever. That is no window.
    if (cfg.window) {
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (driver == "offscreen" || driver == "dummy" || driver.empty()) {
            tw::log("sdl: no display to open a window on (video driver \"%s\")", driver.c_str());
            shutdown();
            return false;
        }
    }

    requestSurfaceAttributes();
    Uint32 flags = cfg.window ? (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI) : SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(cfg.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, cfg.width,
                               cfg.height, flags | SDL_WINDOW_OPENGL);
    if (!window_) {
        // No GL visual with these attributes: a software renderer needs none.
        tw::log("sdl: no OpenGL window (%s); trying without", SDL_GetError());
        window_ = SDL_CreateWindow(cfg.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, cfg.width,
                                   cfg.height, flags);
    }
    if (!window_) {
        tw::log("sdl: cannot open a window: %s", SDL_GetError());
        shutdown();
        return false;
    }
    if (!openRenderer(cfg)) {
        shutdown();
        return false;
    }

    imageUp_ = true;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    if (cfg.window && !cfg.iconPath.empty()) {
        if (SDL_Surface* icon = IMG_Load(cfg.iconPath.c_str())) {
            SDL_SetWindowIcon(window_, icon);
            SDL_FreeSurface(icon);
        } else {
            tw::log("sdl: no window icon (%s)", IMG_GetError());
        }
    }
    // A window draws nearly every picture it loads, at once. Offscreen only captured
    // frames are drawn: sizes come from the file headers, as headless, and a picture is
    // decoded when a frame first shows it.
    ctx.getTextureCache().setLoader(cfg.window ? sdlImageLoader() : TextureCache::headerSizeLoader());
    ctx.setTextRasteriser(std::make_unique<SdlTextRasteriser>(ctx.getFileUtils()));

    auto audio = std::make_unique<SdlAudio>();
    if (audio->open()) {
        ctx.getAudioEngine().setBackend(std::move(audio));
        audio_ = true;
    }

    if (cfg.window) {
        ctx.getUrlOpener().setLauncher(
            [](const std::string& url) { return UrlOpener::execLauncher("xdg-open", url); });
        launcher_ = true;
    }
    mouseDown_ = false;
    focused_ = true;
    fingers_.clear();
    syncView();
    return true;
}

bool SdlBackend::openRenderer(const Config& cfg) {
    using Drawing = Config::Drawing;
    bool own = cfg.drawing == Drawing::Own;
    const bool mayChoose = cfg.window && cfg.drawing == Drawing::Auto;
    std::string why;
    SDL_Renderer* r = nullptr;
    if (!own) {
        r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (r && mayChoose && softwareOpenGL(r)) {
            why = "OpenGL here is a software rasteriser";
            SDL_DestroyRenderer(r);
            r = nullptr;
            own = true;
        } else if (!r && mayChoose) {
            why = std::string("no accelerated renderer: ") + SDL_GetError();
            own = true;
        } else if (!r) {
            tw::log("sdl: no accelerated renderer (%s); using the software one", SDL_GetError());
            r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (own && cfg.window) {
        // The window's own pixels, sent to the display as they are: not a texture that
        // SDL would draw with OpenGL again.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!SDL_GetWindowSurface(window_)) {
            tw::log("sdl: no window surface to draw on (%s); using a renderer", SDL_GetError());
            own = false;
            r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
            if (!r) r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (own) {
        renderer_ = std::make_unique<SdlSoftRenderer>(cfg.window ? window_ : nullptr);
        tw::log("sdl: %s video, own renderer%s%s, %dx%d %s", SDL_GetCurrentVideoDriver(), why.empty() ? "" : " (",
                why.empty() ? "" : (why + ")").c_str(), cfg.width, cfg.height, cfg.window ? "window" : "offscreen");
        return true;
    }
    if (!r) {
        tw::log("sdl: cannot create a renderer: %s", SDL_GetError());
        return false;
    }
    auto gl = std::make_unique<SdlRenderer>(r);
    gl->setWaitEachFrame(!cfg.window);
    renderer_ = std::move(gl);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    tw::log("sdl: %s video, %s renderer, %dx%d %s", SDL_GetCurrentVideoDriver(), info.name, cfg.width, cfg.height,
            cfg.window ? "window" : "offscreen");
    return true;
}

void SdlBackend::shutdown() {
    if (launcher_) ctx_->getUrlOpener().setLauncher(nullptr);
    launcher_ = false;
    if (audio_) ctx_->getAudioEngine().setBackend(nullptr);
    audio_ = false;
    if (renderer_ && ctx_->getDirector().getRenderer() == renderer_.get()) ctx_->getDirector().setRenderer(nullptr);
    renderer_.reset();
    if (imageUp_) {
        ctx_->getTextureCache().setLoader(nullptr);
        ctx_->setTextRasteriser(nullptr);
        IMG_Quit();
    }
    imageUp_ = false;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (sdlUp_) SDL_Quit();
    sdlUp_ = false;
    ctx_ = nullptr;
}

Size SdlBackend::windowSize() const {
    int w = cfg_.width, h = cfg_.height;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return Size(static_cast<float>(w), static_cast<float>(h));
}

// The view keeps the frame size its own conversions use in step with the window.
// Its frame is the window's area that shows the canvas (see canvasArea).
void SdlBackend::syncView() const {
    if (GLView* view = ctx_->getDirector().getOpenGLView()) {
        Size s = canvasArea(windowSize(), view->getDesignResolutionSize()).size;
        if (view->getFrameSize() != s) view->setFrameSize(s.width, s.height);
    }
}

Vec2 SdlBackend::windowToDesign(Vec2 px) const {
    syncView();
    Size d = ctx_->getDirector().getVisibleSize();
    if (GLView* view = ctx_->getDirector().getOpenGLView()) d = view->getDesignResolutionSize();
    Rect a = canvasArea(windowSize(), d);
    px = px - a.origin;
    if (GLView* view = ctx_->getDirector().getOpenGLView()) return view->viewToDesign(px);
    if (a.size.width <= 0 || a.size.height <= 0) return px;
    return {px.x * d.width / a.size.width, d.height - px.y * d.height / a.size.height};
}

bool SdlBackend::isFullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void SdlBackend::toggleFullscreen() { setFullscreen(!isFullscreen()); }

void SdlBackend::setFullscreen(bool on) {
    if (!window_ || on == isFullscreen()) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        tw::log("sdl: cannot switch full screen: %s", SDL_GetError());
    syncView();
}

// Fingers get the lowest free id from 1 up: 0 is the mouse.
int SdlBackend::touchIdFor(SDL_FingerID finger, bool create) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    if (!create) return -1;
    int id = 1;
    for (bool taken = true; taken; ) {
        taken = false;
        for (auto& [f, used] : fingers_)
            if (used == id) { taken = true; ++id; break; }
    }
    fingers_[finger] = id;
    return id;
}

void SdlBackend::queueMove(int id, Vec2 p) {
    for (auto& m : pendingMoves_)
        if (m.first == id) {
            m.second = p;
            return;
        }
    pendingMoves_.emplace_back(id, p);
}

void SdlBackend::flushMoves() {
    auto& input = ctx_->getInputRouter();
    for (auto& [id, p] : pendingMoves_) input.touchMove(id, p);
    pendingMoves_.clear();
}

void SdlBackend::handleEvent(const SDL_Event& e, Events& out) {
    auto& input = ctx_->getInputRouter();
    // Every other input keeps its place after the moves that came before it.
    if (e.type != SDL_MOUSEMOTION && e.type != SDL_FINGERMOTION) flushMoves();
    switch (e.type) {
    case SDL_QUIT: out.quit = true; break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: out.quit = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: syncView(); break;
        // Uncovered or shown again: the picture on it may be gone, and a frame in which
        // nothing moved would present nothing.
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            if (renderer_) renderer_->presentAgain();
            break;
        default: break;
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND: focused_ = false; break;
    case SDL_APP_DIDENTERFOREGROUND: focused_ = true; break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        mouseDown_ = true;
        input.touchDown(kMouseTouch, windowToDesign(Vec2(float(e.button.x), float(e.button.y))));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
        queueMove(kMouseTouch, windowToDesign(Vec2(float(e.motion.x), float(e.motion.y))));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        mouseDown_ = false;
        input.touchUp(kMouseTouch, windowToDesign(Vec2(float(e.button.x), float(e.button.y))));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions are fractions of the window.
        Size w = windowSize();
        Vec2 p = windowToDesign(Vec2(e.tfinger.x * w.width, e.tfinger.y * w.height));
        int id = touchIdFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (id < 0) break;
        if (e.type == SDL_FINGERDOWN) input.touchDown(id, p);
        else if (e.type == SDL_FINGERMOTION) queueMove(id, p);
        else {
            input.touchUp(id, p);
            fingers_.erase(e.tfinger.fingerId);
        }
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        float dy = e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
        if (dy != 0) input.wheel(windowToDesign(Vec2(float(x), float(y))), dy);
        break;
    }
    case SDL_KEYDOWN:
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_F11) {
            toggleFullscreen();
            break;
        }
        // Without a window manager to turn it into a close request, Alt+F4 is one here.
        if (e.key.keysym.sym == SDLK_F4 && (e.key.keysym.mod & KMOD_ALT)) {
            out.quit = true;
            break;
        }
        if (int code = gameKeyCode(e.key.keysym)) input.keyDown(static_cast<KeyCode>(code));
        break;
    case SDL_KEYUP:
        if (int code = gameKeyCode(e.key.keysym)) input.keyUp(static_cast<KeyCode>(code));
        break;
    default: break;
    }
}

Backend::Events SdlBackend::pumpEvents() {
    Events out;
    if (!sdlUp_) return out;
    const bool wasFocused = focused_;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e, out);
    flushMoves();
    // Only the net change counts: a focus blip within one frame is no trip to the background.
    if (focused_ != wasFocused) (focused_ ? out.focusGained : out.focusLost) = true;
    return out;
}

} // namespace tw

#ifdef TW_LEAK_CHECKED
// Under the leak checker nothing loaded is unloaded again: this dlclose, which the dynamic
// linker finds before the C library's, keeps every library. The GL driver SDL loads with a
// window (Mesa's EGL and rasteriser, and the drivers it tries on the way) holds memory, and
// thread-local slots, until its unload, which the checker would then report from a module
// with no name left, or stumble over.
extern "C" int dlclose(void*) { return 0; }
#endif
