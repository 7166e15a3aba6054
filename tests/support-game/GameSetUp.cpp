// Set-up that every test of the suites linking the game shares.
#include "engine/net/NetworkSwitch.h"
#include "game/parents/ParentSettings.h"
#include "game/services/DeploymentSettings.h"
#include "game/services/ParentalGate.h"
#include "tests/support/GameTest.h"

namespace {

// Nothing a test does reaches the real promotion server or privacy host.
const bool registered = [] {
    twtest::GameTest::addSetUpStep([] {
        tw::DeploymentSettings::instance().reset();
        tw::DeploymentSettings::instance().setPromoBase(twtest::kNoPromoServer);
        tw::DeploymentSettings::instance().setPrivacyHost(twtest::kNoPrivacyHost);
        // The parents' settings of the machine running the tests play no part.
        tw::ParentSettings::instance().reset();
        tw::network::setAllowed(true);
        ParentalGate::forgetMisses();
    });
    return true;
}();

} // namespace
