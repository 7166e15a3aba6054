#include "engine/base/Context.h"

#include <cstdlib>

#include "engine/base/Misuse.h"

namespace tw {

namespace {
Context* g_current = nullptr;
} // namespace

Context& Context::getCurrent() {
    if (!g_current) {
        misuse("Context::getCurrent", "no engine context: make an Engine first");
        std::abort();  // nothing can go on without one, in any build
    }
    return *g_current;
}

Context::Context() : previous_(g_current) { g_current = this; }

Context::~Context() {
    if (g_current == this) g_current = previous_;
}

} // namespace tw
