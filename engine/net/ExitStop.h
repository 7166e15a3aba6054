#pragma once
#include <functional>

// Network workers still running when the process exits without ending its context (the
// game ends from inside a frame) are stopped and joined before static objects go away, so
// no transfer outlives the process.
namespace tw::network::detail {

// `stop` runs once at exit on the main thread unless the id is withdrawn first.
int registerExitStop(std::function<void()> stop);
void withdrawExitStop(int id);

} // namespace tw::network::detail
