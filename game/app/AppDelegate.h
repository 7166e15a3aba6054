#pragma once
#include "engine/platform/Application.h"

// The application object: configures the view, resets per-run promotion state, asks for
// the promotion feeds and shows the splash.
class AppDelegate : public tw::Application {
public:
    AppDelegate();
    ~AppDelegate() override;
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

// The native initialisation entry point: the host calls it once the library is loaded.
// It makes the current context's application object (GameServices::getApp), replacing
// any made by an earlier call.
void nativeInit();
AppDelegate* currentApp();
