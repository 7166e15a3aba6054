// Set-up that every test of the suites linking the game shares.
#include "engine/net/NetworkSwitch.h"
#include "game/parents/ParentSettings.h"
#include "game/services/DeploymentSettings.h"
#include "game/services/ParentalGate.h"
#include "tests/support/GameTest.h"

namespace {

// Nothing a test does reaches the real promotion server.
const bool registered = [] {
    twtest::GameTest::addSetUpStep([] {
        tw::DeploymentSettings::instance().reset();
        tw::DeploymentSettings::instance().setPromoBase(twtest::kNoPromoServer);
        // The parents' settings of the machine running the tests play no part.
        tw::ParentSettings::instance().reset();
        tw::network::setAllowed(true);
        ParentalGate::forgetMisses();
    });
    return true;
}();

} // namespace
