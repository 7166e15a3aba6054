#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace tw {

// The session trace: one JSON object per line with "t" (session time) and "ev".
// Engine services and the game report what they were asked to do; with no file open,
// events are only kept in memory for tests (see recent()).
class Trace {
public:
    Trace() = default;
    ~Trace() { close(); }
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;
    bool open(const std::string& path);
    void close();
    void setTime(double t) { time_ = t; }
    double time() const { return time_; }
    void emit(const std::string& ev, nlohmann::json fields = nlohmann::json::object());
    // Events since the last clear(), for tests.
    const std::vector<nlohmann::json>& events() const { return events_; }
    void clear() { events_.clear(); }
    void setKeepInMemory(bool on) { keep_ = on; }
    // Events emitted since the process started, kept or not (a frame that emitted none
    // did nothing worth tracing).
    size_t emitted() const { return emitted_; }

private:
    FILE* file_ = nullptr;
    double time_ = 0;
    bool keep_ = true;
    size_t emitted_ = 0;
    std::vector<nlohmann::json> events_;
};

} // namespace tw
