// Platform events into the game: window pixels to design points at any window shape,
// mouse and fingers as touches, the back keys, and window and focus events.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "engine/base/Context.h"
#include "engine/input/EventListener.h"
#include "engine/input/InputRouter.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "tests/engine/platform/sdl/OffscreenFixture.h"
#include "tests/engine/platform/sdl/SdlTestSupport.h"

using namespace tw;
using twtest::colourNear;
using twtest::pixelAt;
using twtest::Rgb;

namespace {

struct TouchRecord {
    std::string phase;
    int id;
    Vec2 at;
};
struct KeyRecord {
    bool pressed;
    int code;
    bool operator==(const KeyRecord&) const = default;
};

class SdlInputTest : public twtest::OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        if (HasFatalFailure()) return;
        Context::getCurrent().getInputRouter().reset();
        auto* fingers = EventListenerTouchAllAtOnce::create();
        auto record = [this](const char* phase) {
            return [this, phase](const std::vector<Touch*>& ts, Event*) {
                for (Touch* t : ts) touches.push_back({phase, t->getID(), t->getLocation()});
            };
        };
        fingers->onTouchesBegan = record("began");
        fingers->onTouchesMoved = record("moved");
        fingers->onTouchesEnded = record("ended");
        fingers->onTouchesCancelled = record("cancelled");
        auto* keyboard = EventListenerKeyboard::create();
        keyboard->onKeyPressed = [this](KeyCode k, Event*) { keys.push_back({true, static_cast<int>(k)}); };
        keyboard->onKeyReleased = [this](KeyCode k, Event*) { keys.push_back({false, static_cast<int>(k)}); };
        auto* d = Context::getCurrent().getDirector().getEventDispatcher();
        d->addEventListenerWithFixedPriority(fingers, 1);
        d->addEventListenerWithFixedPriority(keyboard, 1);
    }
    void TearDown() override {
        Context::getCurrent().getDirector().setOpenGLView(nullptr);
        Context::getCurrent().getInputRouter().reset();
        OffscreenTest::TearDown();
    }

    // Everything pushed so far reaches the game in the next frame.
    Backend::Events pumpAndStep() {
        Backend::Events ev = backend.pumpEvents();
        Context::getCurrent().getDirector().mainLoop(1.0f / 30);
        return ev;
    }
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = button;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float fx, float fy) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = fx;
        e.tfinger.y = fy;
        return e;
    }
    static SDL_Event key(Uint32 type, SDL_Keycode sym, SDL_Scancode sc, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = sc;
        return e;
    }
    static SDL_Event windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    static void expectAt(const TouchRecord& t, const char* phase, int id, Vec2 at) {
        EXPECT_EQ(t.phase, phase);
        EXPECT_EQ(t.id, id);
        EXPECT_NEAR(t.at.x, at.x, 0.01) << phase;
        EXPECT_NEAR(t.at.y, at.y, 0.01) << phase;
    }

    std::vector<TouchRecord> touches;
    std::vector<KeyRecord> keys;
};

// Exact fit stretches x and y independently, so the same fractions of any window are
// the same design points, and a design point is drawn at those fractions of the output.
// The canvas keeps its 3:2 shape in any window: the largest such area, centred, with bars
// on the other sides; inside it points and drawing follow the stretch.
TEST_F(SdlInputTest, WindowPointsAndDrawingFollowTheCanvasAreaAtAnyWindowShape) {
    struct Case {
        int w, h;
        bool withView;  // the game's view, when it has one, does the conversion
        bool resized;   // resized after opening rather than opened at that size
    } cases[] = {{960, 640, false, false}, {1280, 600, false, false}, {1280, 600, true, false},
                 {700, 700, true, true}, {1280, 600, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.withView ? " with view" : "") +
                     (c.resized ? " resized" : ""));
        // Where a design point shows in this window: scale k, bars of ox or oy.
        const float k = std::min(c.w / 960.0f, c.h / 640.0f);
        const float ox = (c.w - 960 * k) / 2, oy = (c.h - 640 * k) / 2;
        auto shown = [&](Vec2 d) { return Vec2(ox + d.x * k, oy + (640 - d.y) * k); };

        Context::getCurrent().getDirector().setOpenGLView(c.withView ? GLView::create("thisGame") : nullptr);
        if (c.resized) {
            SDL_SetWindowSize(backend.window(), c.w, c.h);
        } else {
            backend.shutdown();
            Backend::Config cfg;
            cfg.window = false;
            cfg.width = c.w;
            cfg.height = c.h;
            ASSERT_TRUE(backend.init(tw::Context::getCurrent(), cfg));
            Context::getCurrent().getDirector().setRenderer(backend.renderer());
        }
        pumpAndStep();
        ASSERT_EQ(backend.windowSize(), Size(float(c.w), float(c.h)));
        ASSERT_EQ(renderer().outputSize(), Size(float(c.w), float(c.h)));
        if (c.withView) {
            Size frame = Context::getCurrent().getDirector().getOpenGLView()->getFrameSize();
            EXPECT_NEAR(frame.width, 960 * k, 0.01);
            EXPECT_NEAR(frame.height, 640 * k, 0.01);
        }
        touches.clear();

        const Vec2 a = shown({240, 480}), b = shown({480, 320}), e = shown({720, 64});
        push(mouseButton(SDL_MOUSEBUTTONDOWN, int(std::lround(a.x)), int(std::lround(a.y))));
        push(mouseMotion(int(std::lround(b.x)), int(std::lround(b.y))));
        push(mouseButton(SDL_MOUSEBUTTONUP, int(std::lround(e.x)), int(std::lround(e.y))));
        pumpAndStep();
        ASSERT_EQ(touches.size(), 3u);
        // Mouse positions are whole pixels: within one pixel's worth of design points.
        const float slack = 0.51f / k;
        for (auto [t, phase, want] : {std::tuple{touches[0], "began", Vec2(240, 480)},
                                      std::tuple{touches[1], "moved", Vec2(480, 320)},
                                      std::tuple{touches[2], "ended", Vec2(720, 64)}}) {
            EXPECT_EQ(t.phase, phase);
            EXPECT_NEAR(t.at.x, want.x, slack) << phase;
            EXPECT_NEAR(t.at.y, want.y, slack) << phase;
        }

        Vec2 back = renderer().designToOutput({720, 64});
        EXPECT_NEAR(back.x, e.x, 0.01);
        EXPECT_NEAR(back.y, e.y, 0.01);
        // The offscreen driver's GL surface keeps the size it was made with, so pixels are
        // only checked on a window opened at its size (a real window's surface follows it).
        if (c.resized) continue;
        DrawList list;
        list.addQuad(nullptr, Affine{}, Rect(710, 54, 20, 20), Rect(0, 0, 1, 1), Color4B{0, 220, 90, 255}, 0);
        renderer().render(list);
        // The frame read back is the canvas alone, at 960 x 640: the quad at its design
        // point (y from the top), nothing beside it.
        SDL_Surface* frame = lastFrame();
        ASSERT_EQ(frame->w, 960);
        EXPECT_TRUE(colourNear(pixelAt(frame, 720, 640 - 64), Rgb{0, 220, 90}));
        EXPECT_TRUE(colourNear(pixelAt(frame, 736, 640 - 64), Rgb{0, 0, 0})) << "just right of the quad";
        EXPECT_TRUE(colourNear(pixelAt(frame, 720, 640 - 48), Rgb{0, 0, 0})) << "just below it";
        SDL_FreeSurface(frame);
    }
}

TEST_F(SdlInputTest, FingersAreTouchesOfTheirOwnAndTheMouseIsTouchZero) {
    push(finger(SDL_FINGERDOWN, 111, 0.25f, 0.5f));
    push(finger(SDL_FINGERDOWN, 222, 0.75f, 0.25f));
    push(finger(SDL_FINGERMOTION, 222, 0.5f, 0.5f));
    push(finger(SDL_FINGERUP, 111, 0.25f, 0.5f));
    // Mouse events SDL makes up from a finger, motion with no button down and other
    // buttons are not touches.
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    push(mouseMotion(20, 20));
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 30, 30, SDL_BUTTON_RIGHT));
    pumpAndStep();
    ASSERT_EQ(touches.size(), 4u);
    expectAt(touches[0], "began", 1, {240, 320});
    expectAt(touches[1], "began", 2, {720, 480});
    expectAt(touches[2], "moved", 2, {480, 320});
    expectAt(touches[3], "ended", 1, {240, 320});

    // The freed id goes to the next finger; the mouse still has its own.
    touches.clear();
    push(finger(SDL_FINGERDOWN, 333, 0.5f, 0.5f));
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 480, 320));
    push(mouseButton(SDL_MOUSEBUTTONUP, 480, 320));
    push(finger(SDL_FINGERUP, 222, 0.5f, 0.5f));
    push(finger(SDL_FINGERUP, 333, 0.5f, 0.5f));
    pumpAndStep();
    ASSERT_EQ(touches.size(), 5u);
    EXPECT_EQ(touches[0].id, 1);
    EXPECT_EQ(touches[1].id, 0);
    EXPECT_EQ(touches[2].id, 0);
    EXPECT_EQ(touches[3].id, 2);
    EXPECT_EQ(touches[4].id, 1);
}

TEST_F(SdlInputTest, EscapeAndAndroidBackAreKeySixBackspaceIsSeven) {
    struct Case {
        const char* what;
        SDL_Keycode sym;
        SDL_Scancode sc;
        int code;  // 0: not the game's key
    } cases[] = {
        {"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 6},
        {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 7},
        {"Android back", SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, 6},
        {"a letter", SDLK_a, SDL_SCANCODE_A, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        keys.clear();
        push(key(SDL_KEYDOWN, c.sym, c.sc));
        push(key(SDL_KEYDOWN, c.sym, c.sc, /*repeat=*/true));
        push(key(SDL_KEYUP, c.sym, c.sc));
        pumpAndStep();
        if (c.code == 0) EXPECT_TRUE(keys.empty());
        else EXPECT_EQ(keys, (std::vector<KeyRecord>{{true, c.code}, {false, c.code}}));
    }
}

TEST_F(SdlInputTest, F11TogglesFullScreenAndIsNotAGameKey) {
    ASSERT_FALSE(backend.isFullscreen());
    push(key(SDL_KEYDOWN, SDLK_F11, SDL_SCANCODE_F11));
    push(key(SDL_KEYUP, SDLK_F11, SDL_SCANCODE_F11));
    pumpAndStep();
    EXPECT_TRUE(backend.isFullscreen());
    push(key(SDL_KEYDOWN, SDLK_F11, SDL_SCANCODE_F11));
    pumpAndStep();
    EXPECT_FALSE(backend.isFullscreen());
    EXPECT_TRUE(keys.empty());
}

TEST_F(SdlInputTest, WindowCloseQuitsAndFocusReportsOnlyItsNetChange) {
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    Backend::Events ev = pumpAndStep();
    EXPECT_TRUE(ev.focusLost);
    EXPECT_FALSE(ev.focusGained);
    EXPECT_FALSE(ev.quit);

    push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    ev = pumpAndStep();
    EXPECT_TRUE(ev.focusGained);
    EXPECT_FALSE(ev.focusLost);

    // Lost and back within one frame: no trip to the background.
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    ev = pumpAndStep();
    EXPECT_FALSE(ev.focusLost);
    EXPECT_FALSE(ev.focusGained);

    push(windowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(pumpAndStep().quit);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_TRUE(pumpAndStep().quit);
}

} // namespace
