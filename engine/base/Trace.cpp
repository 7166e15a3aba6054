#include "engine/base/Trace.h"

#include <cmath>
#include <cstdio>

namespace tw {

bool Trace::open(const std::string& path) {
    close();
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
}

void Trace::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void Trace::emit(const std::string& ev, nlohmann::json fields) {
    ++emitted_;
    if (!keep_ && !file_) return;
    nlohmann::json j = nlohmann::json::object();
    // Milliseconds are plenty and keep traces readable and stable.
    j["t"] = std::round(time_ * 1000.0) / 1000.0;
    j["ev"] = ev;
    for (auto& [k, v] : fields.items()) j[k] = v;
    if (keep_) events_.push_back(j);
    if (file_) {
        // Feed texts are arbitrary bytes; keep every line valid JSON.
        std::string line = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        std::fwrite(line.data(), 1, line.size(), file_);
        std::fflush(file_);
    }
}

} // namespace tw
