/*
 * Owns the game's services and hands them out through the engine's current context. Most are built
 * with the object, while the promotion client and the bridge wait for their first getter call.
 */
#include "game/services/GameServices.h"

#include <cstdlib>

#include "engine/base/Misuse.h"
#include "game/app/AppDelegate.h"
#include "game/parents/ParentSettings.h"
#include "game/parents/PlayClock.h"
#include "game/promotion/Promotion.h"
#include "game/promotion/Root.h"
#include "game/services/DeploymentSettings.h"

GameServices::GameServices(tw::Context& ctx)
    : ctx_(ctx),
      deployment_(std::make_unique<tw::DeploymentSettings>()),
      parents_(std::make_unique<tw::ParentSettings>()),
      playClock_(std::make_unique<PlayClock>()),
      album_(std::make_unique<photos::Album>(ctx.getMainQueue())) {}

// The application object first: it is the one thing that may still ask for the others.
GameServices::~GameServices() {
    app_.reset();
    // Ended here by hand; left to member order, it would outlive root_ and album_, which are
    // declared after it.
    promotion_.reset();
}

GameServices& GameServices::getCurrent() {
    tw::AppServices* services = tw::Context::getCurrent().getAppServices();
    // The cast gives null both for absent services and for services of another type, so one check
    // covers both.
    auto* game = dynamic_cast<GameServices*>(services);
    if (!game) {
        tw::misuse("GameServices::getCurrent", "the context has no game services: make them with the context");
        std::abort();
    }
    return *game;
}

Promotion& GameServices::getPromotion() {
    if (!promotion_) promotion_ = std::make_unique<Promotion>(ctx_);
    return *promotion_;
}

Root& GameServices::getRoot() {
    if (!root_) root_ = std::make_unique<Root>(ctx_);
    return *root_;
}

void GameServices::setApp(std::unique_ptr<AppDelegate> app) {
    // getApp() returns null while the old object's destructor runs.
    app_.reset();  // the one before goes first, so only one ever exists
    app_ = std::move(app);
}
