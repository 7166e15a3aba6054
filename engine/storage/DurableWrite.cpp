/*
 * Saves a file by building the new contents under a temporary name and renaming it into place. The
 * order carries the guarantee: the data is synced before the rename, so the final name cannot come
 * to point at contents that have not reached the disk. The backup is linked just before that
 * rename, while the old file still has its name. A backup that cannot be made does not stop the
 * save.
 */
#include "engine/storage/DurableWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace tw {

namespace {

bool writeAll(int fd, const std::string& data) {
    size_t off = 0;
    // write() may take only part of the data, so each round carries on from what was accepted.
    while (off < data.size()) {
        ssize_t n = ::write(fd, data.data() + off, data.size() - off);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        off += static_cast<size_t>(n);
    }
    return true;
}

// A hard link to the file about to be replaced: no copy, and never a half-written one.
void keepBackup(const std::string& path, const std::string& backupPath, const fs::path& dir) {
    // lstat does not follow links, so a symbolic link at the path is not backed up.
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    std::string tmp = (dir / ("." + fs::path(path).filename().string() + ".bak.tmp")).string();
    ::unlink(tmp.c_str());
    // link() refuses an existing name, hence the unlink above and the detour through a temporary
    // name. The rename then swaps the new backup in over an older one in a single step.
    if (::link(path.c_str(), tmp.c_str()) != 0 || std::rename(tmp.c_str(), backupPath.c_str()) != 0) {
        ::unlink(tmp.c_str());
    }
}

} // namespace

bool writeFileDurably(const std::string& path, const std::string& data, const std::string& backupPath,
                      std::string& error) {
    fs::path target(path);
    fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    // Kept in the target's own folder because rename() cannot cross file systems: saves/a.json is
    // built as saves/.a.json.tmp.
    std::string tmp = (dir / ("." + target.filename().string() + ".tmp")).string();
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = "cannot write \"" + tmp + "\": " + std::strerror(errno);
        return false;
    }
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    // The close comes first in the expression so that it also runs after a failed write.
    ok = (::close(fd) == 0) && ok;
    if (ok && !backupPath.empty()) keepBackup(path, backupPath, dir);
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot save \"" + path + "\": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    // The renames themselves must reach the disk too.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

} // namespace tw
