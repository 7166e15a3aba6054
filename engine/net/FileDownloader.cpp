#include "engine/net/FileDownloader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/base/MainQueue.h"
#include "engine/base/Trace.h"
#include "engine/net/CurlTransfer.h"
#include "engine/net/ExitStop.h"

namespace fs = std::filesystem;

namespace tw::network {

FileDownloader::FileDownloader() : shared_(std::make_shared<Shared>()) {
    shared_->owner = this;
    detail::ensureCurlInitialised();
    exitStopId_ = detail::registerExitStop([this] { stop(); });
}

FileDownloader::~FileDownloader() {
    detail::withdrawExitStop(exitStopId_);
    stop();
}

void FileDownloader::stop() {
    shared_->alive = false;
    {
        std::lock_guard<std::mutex> lk(mu_);
        stopping_ = true;
    }
    cancel_ = true;
    wake_.notify_all();
    for (auto& w : workers_)
        if (w.joinable()) w.join();
    std::lock_guard<std::mutex> lk(mu_);
    queue_.clear();
}

void FileDownloader::setTimeoutForConnect(int seconds) { connectTimeout_ = std::max(1, seconds); }

void FileDownloader::setTimeoutForRead(int seconds) { readTimeout_ = std::max(1, seconds); }

std::shared_ptr<const DownloadTask> FileDownloader::createDownloadFileTask(const std::string& srcUrl,
                                                                           const std::string& storagePath,
                                                                           const std::string& identifier) {
    auto task = std::make_shared<const DownloadTask>(DownloadTask{srcUrl, storagePath, identifier});
    Trace::instance().emit("download", {{"url", srcUrl}, {"path", storagePath}});
    {
        std::lock_guard<std::mutex> lk(mu_);
        if (stopping_) return task;
        queue_.push_back(Queued{task, std::make_shared<detail::InFlightToken>()});
        if (workers_.empty())
            for (int i = 0; i < kMaxConcurrentTasks; ++i) workers_.emplace_back([this] { run(); });
    }
    wake_.notify_one();
    return task;
}

void FileDownloader::run() {
    for (;;) {
        Queued queued;
        {
            std::unique_lock<std::mutex> lk(mu_);
            wake_.wait(lk, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            queued = std::move(queue_.front());
            queue_.pop_front();
        }
        Outcome outcome = download(*queued.task);
        report(std::move(queued), std::move(outcome));
    }
}

FileDownloader::Outcome FileDownloader::download(const DownloadTask& task) {
    Outcome out;
    auto fileError = [&out](int err, const std::string& what) {
        out.errorCode = kErrorFile;
        out.errorCodeInternal = err;
        out.errorStr = what + ": " + std::strerror(err);
        return out;
    };
    if (task.storagePath.empty()) return fileError(EINVAL, "no destination");

    fs::path dest(task.storagePath);
    std::error_code ec;
    if (dest.has_parent_path()) fs::create_directories(dest.parent_path(), ec);

    // A unique name in the same directory, so the final rename is atomic and two tasks
    // with the same destination never share a temporary file.
    std::string tmp = task.storagePath + ".part-XXXXXX";
    int fd = mkstemp(tmp.data());
    if (fd < 0) return fileError(errno, "cannot create " + tmp);
    fchmod(fd, 0644);
    FILE* f = fdopen(fd, "wb");
    if (!f) {
        int err = errno;
        close(fd);
        unlink(tmp.c_str());
        return fileError(err, "cannot open " + tmp);
    }

    detail::TransferLimits limits;
    limits.connectTimeoutSeconds = connectTimeout_;
    limits.readTimeoutSeconds = readTimeout_;
    limits.maxBytes = maxFileSize_;
    int writeErr = 0;
    auto result = detail::runTransfer(task.requestURL, limits, cancel_, [&](const char* p, size_t n) {
        if (std::fwrite(p, 1, n, f) == n) return true;
        writeErr = errno;
        return false;
    });

    bool written = std::fflush(f) == 0 && fsync(fileno(f)) == 0;
    if (!written && !writeErr) writeErr = errno;
    if (std::fclose(f) != 0 && written) {
        written = false;
        writeErr = errno;
    }

    if (result.tooLarge) {
        out.errorCode = kErrorTooLarge;
        out.errorStr = result.error;
    } else if (result.sinkFailed || (result.ok() && !written)) {
        fileError(writeErr ? writeErr : EIO, "cannot write " + tmp);
    } else if (!result.transferOk()) {
        out.errorCode = kErrorTransfer;
        out.errorCodeInternal = result.curlCode;
        out.errorStr = result.error;
    } else if (!result.ok()) {
        out.errorCode = kErrorHttpStatus;
        out.errorCodeInternal = static_cast<int>(result.status);
        out.errorStr = result.error;
    } else if (std::string why; check_ && !check_(tmp, why)) {
        out.errorCode = kErrorRejected;
        out.errorStr = task.requestURL + " refused: " + why;
    } else if (std::rename(tmp.c_str(), task.storagePath.c_str()) != 0) {
        fileError(errno, "cannot move into " + task.storagePath);
    } else {
        out.ok = true;
        return out;
    }
    unlink(tmp.c_str());
    return out;
}

void FileDownloader::report(Queued queued, Outcome outcome) {
    detail::InFlightToken& token = *queued.inFlight;
    token.postAnswer([shared = shared_, task = std::move(queued.task), inFlight = std::move(queued.inFlight),
                      outcome = std::move(outcome)] {
        if (!shared->alive) return;
        FileDownloader* d = shared->owner;
        // Read the pair now, not when the task started, and call a copy: a callback may
        // install a new pair while it runs.
        if (outcome.ok) {
            auto cb = d->onFileTaskSuccess;
            if (cb) cb(*task);
        } else {
            auto cb = d->onTaskError;
            if (cb) cb(*task, outcome.errorCode, outcome.errorCodeInternal, outcome.errorStr);
        }
    });
}

} // namespace tw::network
