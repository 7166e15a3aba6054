#include "engine/base/AssetCheck.h"

#include <set>

#include "engine/base/Log.h"

namespace tw::assets {
namespace {
bool g_strict = false;
std::set<std::string> g_reported;
} // namespace

void setStrict(bool on) { g_strict = on; }
bool isStrict() { return g_strict; }
void resetReported() { g_reported.clear(); }

void problem(const std::string& text) {
    if (g_strict) throw AssetError(text);
    if (g_reported.insert(text).second) tw::log("warning: %s", text.c_str());
}

} // namespace tw::assets
