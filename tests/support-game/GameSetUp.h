#pragma once
// The game's services of a test's context (tests/support-game/GameSetUp.cpp).
namespace tw {
class Context;
}

namespace twtest {

// Gives `ctx` new game services, as at the game's launch, ending the ones it had: every
// fresh context gets them so, and a test calls it again for the game's next launch on the
// same data. Their promotion and privacy requests go nowhere (kNoPromoServer,
// kNoPrivacyHost) until a test says.
void freshGameServices(tw::Context& ctx);

} // namespace twtest
