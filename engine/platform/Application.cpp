/*
 * Ends the process in a fixed order: settings and recording are completed first, and the exit
 * event has to be emitted before the trace is closed.
 */
#include "engine/platform/Application.h"

#include <cstdlib>

#include "engine/base/Context.h"
#include "engine/base/Trace.h"
#include "engine/session/SessionRecorder.h"
#include "engine/storage/UserDefault.h"

namespace tw {

void Application::terminateProcess(int code) {
    Context& ctx = Context::getCurrent();
    ctx.getUserDefault().flush();
    ctx.getSessionRecorder().finish();
    ctx.getTrace().emit("exit", {{"code", code}});
    ctx.getTrace().close();
    if (const auto& terminator = ctx.getTerminator()) {
        Context::Terminator last = terminator;  // it may replace itself
        last(code);
        // If the terminator returns, so does this function, and std::exit is not reached.
        return;
    }
    std::exit(code);
}

} // namespace tw
