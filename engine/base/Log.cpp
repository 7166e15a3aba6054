/*
 * Formats printf-style text and passes the finished line to stderr, to the installed sink, to both
 * or to neither.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace tw {
namespace {
LogSink g_sink;
bool g_stderr = true;
} // namespace

void setLogSink(LogSink sink) { g_sink = std::move(sink); }
void setLogToStderr(bool on) { g_stderr = on; }

std::string formatv(const char* fmt, va_list ap) {
    va_list ap2;
    // The measuring pass uses up ap, so the writing pass needs its own copy.
    va_copy(ap2, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, ap);
    std::string line;
    // Empty text and a formatting error (negative n) both give an empty string.
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), fmt, ap2);
        line.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(ap2);
    return line;
}

void log(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string line = formatv(fmt, ap);
    va_end(ap);
    if (g_stderr) std::fprintf(stderr, "tw: %s\n", line.c_str());
    if (g_sink) g_sink(line);
}

} // namespace tw
