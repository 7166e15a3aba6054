#include "engine/storage/WholeFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace tw {

namespace {

bool writeAll(int fd, const std::string& data, int& err) {
    size_t off = 0;
    while (off < data.size()) {
        ssize_t n = ::write(fd, data.data() + off, data.size() - off);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing (the file-size limit, with SIGXFSZ ignored) fails
        // with EFBIG on the next try; zero is treated the same.
        if (n <= 0) {
            err = n < 0 ? errno : EIO;
            return false;
        }
        off += static_cast<size_t>(n);
    }
    return true;
}

// Moves `from` to `to` only when nothing is there: atomically where the file system can,
// else by a hard link, which fails on an existing name just the same.
int renameNoReplace(const char* from, const char* to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    if (::link(from, to) != 0) return errno;
    ::unlink(from);
    return 0;
}

} // namespace

WholeFileResult writeWholeFile(const std::string& path, const std::string& bytes, bool replace) {
    namespace fs = std::filesystem;
    WholeFileResult r;
    const fs::path target(path);
    const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::string tmp = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        r.why = "cannot create a file in " + dir.string() + ": " + std::strerror(errno);
        return r;
    }
    ::fchmod(fd, 0644);
    int err = 0;
    bool ok = writeAll(fd, bytes, err);
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok) {
        if (replace) err = std::rename(tmp.c_str(), path.c_str()) == 0 ? 0 : errno;
        else err = renameNoReplace(tmp.c_str(), path.c_str());
        ok = err == 0;
        r.exists = err == EEXIST;
    }
    if (!ok) {
        r.why = "cannot write " + path + ": " + std::strerror(err);
        ::unlink(tmp.c_str());
        return r;
    }
    // The rename itself must reach the disk too.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    r.ok = true;
    return r;
}

} // namespace tw
