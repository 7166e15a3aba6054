/*
 * Applies the current context's asset checks: in strict mode a problem throws before anything is
 * recorded, otherwise its exact text is logged the first time it appears.
 */
#include "engine/base/AssetCheck.h"

#include "engine/base/Context.h"
#include "engine/base/Log.h"

namespace tw::assets {

namespace {
AssetChecks& checks() { return Context::getCurrent().getAssetChecks(); }
} // namespace

void setStrict(bool on) { checks().strict = on; }
bool isStrict() { return checks().strict; }

void problem(const std::string& text) {
    if (checks().strict) throw AssetError(text);
    if (checks().reported.insert(text).second) tw::log("warning: %s", text.c_str());
}

} // namespace tw::assets
