#pragma once
#include <set>
#include <stdexcept>
#include <string>

namespace tw::assets {

// Strict mode turns every missing asset, unknown child name, unknown animation or
// out-of-range frame into an AssetError naming what and where. Tests run strict; the
// game itself stays quiet apart from one log line per problem. The functions below work on
// the current context's checks (engine/base/Context.h).
void setStrict(bool on);
bool isStrict();

struct AssetError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reports a problem: throws in strict mode, otherwise logs it once per distinct text.
void problem(const std::string& text);

// What the checks of one context remember.
struct AssetChecks {
    bool strict = false;
    std::set<std::string> reported;  // problems logged already
};

} // namespace tw::assets
