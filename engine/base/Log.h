#pragma once
#include <cstdarg>
#include <functional>
#include <string>

namespace tw {

// printf-style diagnostic line to the engine log (stderr and any installed sink).
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// The text printf would write for fmt and its arguments.
std::string formatv(const char* fmt, va_list ap);

// A sink receives every line; the scripted-session driver sends them to the trace.
using LogSink = std::function<void(const std::string&)>;
void setLogSink(LogSink sink);
// When false, lines only go to the sink (tests and headless runs keep stderr quiet).
void setLogToStderr(bool on);

} // namespace tw
