#pragma once
#include <cstddef>
#include <string>

namespace tw {

// Reads a whole file that came from outside (a scene file, a particle file, the settings
// file) with the checks every such read needs: only a regular file is read (a FIFO or a
// device in its place would block or never end), it is opened without blocking, and one
// larger than `maxBytes` is refused before any of it is read.
struct BoundedRead {
    enum class Status { Ok, Missing, NotRegular, TooLarge, Error };
    Status status = Status::Error;
    std::string data;   // the bytes, when Ok
    std::string why;    // what went wrong, for a log line
    unsigned long long size = 0;  // size on disk, when known

    bool ok() const { return status == Status::Ok; }
};

BoundedRead readBoundedFile(const std::string& path, size_t maxBytes);

} // namespace tw
