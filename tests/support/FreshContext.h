#pragma once
// Every test runs in an engine context of its own (engine/base/Context.h): a fresh Engine
// is made before the test's fixture and ended after it, so nothing one test did is seen
// by the next. Its diagnostic lines go to its trace, not to the terminal. Linked into
// every test program (CMakeLists.txt).
#include <functional>

namespace tw {
class Engine;
}

namespace twtest {

// A step run on each fresh context once it is made (the suites that link the game add
// the game's services so). Register at start-up.
void addContextStep(std::function<void(tw::Engine&)> step);

} // namespace twtest
