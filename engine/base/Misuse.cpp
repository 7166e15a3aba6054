/*
 * Reports callers' mistakes and tells which thread is the main one. A line is logged only the
 * first time, but without NDEBUG a repeat still aborts while g_stops is on.
 */
#include "engine/base/Misuse.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "engine/base/Log.h"

namespace tw {
namespace {

std::mutex g_mutex;  // misuse may be reported from any thread
std::set<std::string> g_reported;
std::atomic<bool> g_stops{true};

std::once_flag g_mainOnce;
std::thread::id g_main;

} // namespace

void misuse(const char* where, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string what = formatv(fmt, ap);
    va_end(ap);
    std::string line = std::string("misuse in ") + where + ": " + what;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_reported.insert(line).second) log("%s", line.c_str());
    }
#ifndef NDEBUG
    if (g_stops.load()) {
        std::fprintf(stderr, "tw: debug build stops at %s\n", line.c_str());
        std::abort();
    }
#endif
}

// Keeps the former value, so guards nested in scopes work: the inner one puts back false, the
// outer one true.
MisuseStopsOff::MisuseStopsOff() : was_(g_stops.exchange(false)) {}
MisuseStopsOff::~MisuseStopsOff() { g_stops.store(was_); }

bool onMainThread() {
    // 0: not asked yet on this thread, 1: main, 2: another thread.
    thread_local int state = 0;
    if (state == 0) {
        // The first caller fixes the main thread for the whole process, so the real main thread
        // has to ask before others do.
        std::call_once(g_mainOnce, [] { g_main = std::this_thread::get_id(); });
        state = g_main == std::this_thread::get_id() ? 1 : 2;
    }
    return state == 1;
}

} // namespace tw
