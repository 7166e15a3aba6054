/*
 * Reads a file into memory under a size cap. The descriptor is opened first and then examined, so
 * the type and size checked belong to the very file that is read. Status starts as Error, so a
 * failing system call only has to fill in the reason; Ok is set once the end has been reached.
 * Every return after the open closes the descriptor.
 */
#include "engine/storage/BoundedRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>

namespace tw {

BoundedRead readBoundedFile(const std::string& path, size_t maxBytes) {
    BoundedRead r;
    // Without O_NONBLOCK, opening a FIFO that has no writer would hang here, before its type could
    // be checked.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        r.status = errno == ENOENT ? BoundedRead::Status::Missing : BoundedRead::Status::Error;
        r.why = std::strerror(errno);
        return r;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        r.why = std::strerror(errno);
        ::close(fd);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.status = BoundedRead::Status::NotRegular;
        r.why = "not a regular file";
        ::close(fd);
        return r;
    }
    r.size = static_cast<unsigned long long>(st.st_size);
    // Checked before the buffer is sized, so a huge file costs no memory.
    if (r.size > maxBytes) {
        r.status = BoundedRead::Status::TooLarge;
        r.why = std::to_string(r.size) + " bytes, more than the " + std::to_string(maxBytes) + " allowed";
        ::close(fd);
        return r;
    }
    r.data.resize(static_cast<size_t>(r.size));
    size_t got = 0;
    // The file may change while it is read: never take more than the cap, stop at its end.
    for (;;) {
        // A full buffer does not prove the end of the file. Below the cap it grows and reads
        // again: with a cap of 10000, a 5000-byte file grows the buffer to 9096, reads 0 and
        // stops. At the cap a single extra byte is tried instead, which tells a file of exactly
        // the allowed size from one that grew.
        if (got == r.data.size()) {
            if (r.data.size() >= maxBytes) {
                char extra;
                if (::read(fd, &extra, 1) > 0) {
                    r.status = BoundedRead::Status::TooLarge;
                    r.why = "grew past the " + std::to_string(maxBytes) + " bytes allowed";
                    ::close(fd);
                    r.data.clear();
                    return r;
                }
                break;
            }
            r.data.resize(std::min(maxBytes, r.data.size() + 4096));
        }
        ssize_t n = ::read(fd, r.data.data() + got, r.data.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            r.why = std::strerror(errno);
            ::close(fd);
            r.data.clear();
            return r;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    // Cuts off the unread tail, left by the last growth or by a file that shrank.
    r.data.resize(got);
    r.status = BoundedRead::Status::Ok;
    return r;
}

} // namespace tw
