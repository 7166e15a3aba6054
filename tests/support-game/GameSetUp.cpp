// Set-up that every test of the suites linking the game shares.
#include "game/services/DeploymentSettings.h"
#include "tests/support/GameTest.h"

namespace {

// Nothing a test does reaches the real promotion server.
const bool registered = [] {
    twtest::GameTest::addSetUpStep([] {
        tw::DeploymentSettings::instance().reset();
        tw::DeploymentSettings::instance().setPromoBase(twtest::kNoPromoServer);
    });
    return true;
}();

} // namespace
