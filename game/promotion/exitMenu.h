#pragma once
#include "engine/scene/Layer.h"

namespace tw {
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Menu;
class Timeline;
} // namespace tw
class TapSparkle;

// The leave-the-game dialog the back key toggles. While it is open it is drawn above every
// overlay of the scene, takes every touch (only "yes" and "no" act) and keeps the
// scene-touch gate shut; closed, it takes none.
class exitMenu : public tw::Layer {
public:
    static exitMenu* createExitMenu(tw::Menu* menu, tw::Layer* layer);
    static exitMenu* create(tw::Menu* menu, tw::Layer* layer);

    ~exitMenu() override;
    void onEnterTransitionDidFinish() override { tw::Layer::onEnterTransitionDidFinish(); }
    bool onTouchBegan(tw::Touch* touch, tw::Event* event) override;
    void onKeyReleased(tw::KeyCode code, tw::Event* event) override;
    using tw::Layer::init;  // the plain init() stays callable beside this one
    virtual bool init(tw::Menu* menu, tw::Layer* layer);

    void loadDefault();

    // The window's close button: the running scene's dialog opens (as the back key opens
    // it). A screen without one ends the game, unless the child is kept in: then the gate
    // asks first.
    static void askToQuit();
    // "Yes": the game ends, through the gate when the child is kept in.
    static void quit();

    tw::Menu* menu = nullptr;           // disabled while the dialog is open (may be null)
    tw::Layer* ownerLayer = nullptr;    // the scene layer that made the dialog
    tw::Node* noButton = nullptr;       // "text/no"
    tw::Node* yesButton = nullptr;      // "text/yes"
    tw::Node* textNode = nullptr;       // "text": buttons are hit-tested in its space
    tw::Node* dialogNode = nullptr;     // root of "exitMenu.csb"
    tw::Node* shadeNode = nullptr;      // root of "Armatures/black.csb"
    tw::Timeline* timeline = nullptr;   // timeline of "exitMenu.csb"
    TapSparkle* sparkle = nullptr;      // answers a touch beside the buttons
    bool dialogShown = false;

    tw::EventListenerTouchOneByOne* touchListener = nullptr;
    tw::EventListenerKeyboard* keyListener = nullptr;

private:
    static void endNow();
    void openDialog();
    void closeDialog(bool clearVisibleNow);
};
