#pragma once
#include <memory>

#include "engine/base/Context.h"
#include "game/activities/dressup/PhotoAlbum.h"
#include "game/services/ParentalGate.h"
#include "game/services/Platform.h"

class AppDelegate;
class PlayClock;
class Promotion;
class Root;
namespace tw {
class DeploymentSettings;
class ParentSettings;
} // namespace tw

// The game's own services, kept by the engine context beside the engine's
// (tw::Context::getAppServices): made with the context, by the application's entry or a
// test's set-up, and ended with it, after its scenes and before its services.
//
// The promotion client and the host activity's bridge are made at their first use, as the
// game has always made them: the bridge asks the host for the device identifier then.
class GameServices : public tw::AppServices {
public:
    explicit GameServices(tw::Context& ctx);
    ~GameServices() override;

    // The current context's (tw::Context::getCurrent). Asking while it has none is a
    // mistake that ends the process.
    static GameServices& getCurrent();

    tw::DeploymentSettings& getDeploymentSettings() { return *deployment_; }
    tw::ParentSettings& getParentSettings() { return *parents_; }
    PlayClock& getPlayClock() { return *playClock_; }
    Promotion& getPromotion();
    Root& getRoot();
    photos::Album& getAlbum() { return *album_; }
    ParentalGate::Memory& getGateMemory() { return gate_; }
    platform::Place& getPlatform() { return platform_; }

    // The application object; nativeInit() makes it, replacing an earlier one.
    AppDelegate* getApp() const { return app_.get(); }
    void setApp(std::unique_ptr<AppDelegate> app);

private:
    tw::Context& ctx_;
    std::unique_ptr<tw::DeploymentSettings> deployment_;
    std::unique_ptr<tw::ParentSettings> parents_;
    std::unique_ptr<PlayClock> playClock_;
    std::unique_ptr<Promotion> promotion_;
    std::unique_ptr<Root> root_;
    std::unique_ptr<photos::Album> album_;
    ParentalGate::Memory gate_;
    platform::Place platform_;
    std::unique_ptr<AppDelegate> app_;
};
