// Set-up that every test of the suites linking the game shares: each fresh context gets
// the game's services.
#include "tests/support-game/GameSetUp.h"

#include <memory>

#include "engine/app/Engine.h"
#include "game/services/DeploymentSettings.h"
#include "game/services/GameServices.h"
#include "tests/support/FreshContext.h"
#include "tests/support/GameTest.h"

namespace twtest {

void freshGameServices(tw::Context& ctx) {
    ctx.setAppServices(std::make_unique<GameServices>(ctx));
    // Nothing a test does reaches the real promotion server or privacy host.
    tw::DeploymentSettings& deployment = GameServices::getCurrent().getDeploymentSettings();
    deployment.setPromoBase(kNoPromoServer);
    deployment.setPrivacyHost(kNoPrivacyHost);
}

namespace {
const bool registered = [] {
    addContextStep([](tw::Engine& engine) { freshGameServices(engine); });
    return true;
}();
} // namespace

} // namespace twtest
