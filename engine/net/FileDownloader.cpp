/*
 * Queues download tasks, runs a few transfers at a time and posts their outcomes to the main
 * queue. A task goes from createDownloadFileTask into queue_, is taken by a worker in run() or,
 * where transfers do not block, by startQueued(), and reaches start(), which streams the body into
 * a PartFile, finishes it and reports. mu_ guards the queue, the stop flag and the active count.
 * Closures hold the Shared block rather than rely on the downloader's lifetime, and its alive flag
 * keeps late reports away from an owner that has stopped.
 */
#include "engine/net/FileDownloader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/base/Context.h"
#include "engine/base/MainQueue.h"
#include "engine/base/Trace.h"
#include "engine/net/Transfer.h"
#include "engine/net/ExitStop.h"

namespace fs = std::filesystem;

namespace tw::network {

FileDownloader::FileDownloader(Context& ctx) : ctx_(ctx), shared_(std::make_shared<Shared>()) {
    shared_->owner = this;
    detail::prepareTransfers();
    exitStopId_ = detail::registerExitStop([this] { stop(); });
}

FileDownloader::~FileDownloader() {
    // Withdrawn first, because the registered hook holds a plain pointer to this object.
    detail::withdrawExitStop(exitStopId_);
    stop();
}

// May run twice, at process exit and again in the destructor: the second call finds no joinable
// worker and an empty queue.
void FileDownloader::stop() {
    shared_->alive = false;
    {
        // Set under the lock so that a worker which has just found the queue empty, but does not
        // sleep yet, cannot miss the wake-up.
        std::lock_guard<std::mutex> lk(mu_);
        stopping_ = true;
    }
    // Must precede the joins, which would otherwise wait for running transfers to end by
    // themselves.
    cancel_ = true;
    wake_.notify_all();
    for (auto& w : workers_)
        if (w.joinable()) w.join();
    std::lock_guard<std::mutex> lk(mu_);
    // Tasks that never started are dropped here without calling either callback.
    queue_.clear();
}

// At least 1, so 0 is stored as 1: libcurl takes a connect timeout of 0 as its own, much longer
// default.
void FileDownloader::setTimeoutForConnect(int seconds) { connectTimeout_ = std::max(1, seconds); }

// At least 1 as well, since 0 would switch off libcurl's low-speed check.
void FileDownloader::setTimeoutForRead(int seconds) { readTimeout_ = std::max(1, seconds); }

std::shared_ptr<const DownloadTask> FileDownloader::createDownloadFileTask(const std::string& srcUrl,
                                                                           const std::string& storagePath,
                                                                           const std::string& identifier) {
    auto task = std::make_shared<const DownloadTask>(DownloadTask{srcUrl, storagePath, identifier});
    ctx_.getTrace().emit("download", {{"url", srcUrl}, {"path", storagePath}});
    {
        std::lock_guard<std::mutex> lk(mu_);
        // After stop() the caller still gets a task object, but it is not queued and no callback
        // follows.
        if (stopping_) return task;
        queue_.push_back(Queued{task, std::make_shared<detail::InFlightToken>(ctx_.getMainQueue())});
        // All the workers start with the first task. They need mu_ to look at the queue, so they
        // wait until this block ends.
        if (detail::transfersBlock() && workers_.empty())
            for (int i = 0; i < kMaxConcurrentTasks; ++i) workers_.emplace_back([this] { run(); });
    }
    // Outside the lock, because startQueued() takes mu_ itself and a std::mutex cannot be locked
    // twice by one thread.
    if (detail::transfersBlock()) wake_.notify_one();
    else startQueued();
    return task;
}

// Without workers (a transport that does not block) up to kMaxConcurrentTasks transfers
// are under way at once; each one done starts the next queued.
void FileDownloader::startQueued() {
    for (;;) {
        Queued queued;
        {
            std::lock_guard<std::mutex> lk(mu_);
            // The slot is claimed under the same lock as the test. With 3 transfers active a
            // fourth task stays queued until one of them ends, lowers active_ to 2 and calls this
            // method again.
            if (active_ >= kMaxConcurrentTasks || queue_.empty() || stopping_) return;
            queued = std::move(queue_.front());
            queue_.pop_front();
            ++active_;
        }
        // mu_ is free here. It has to be: a task whose file cannot be opened calls this closure
        // before start() returns, which locks mu_ and enters startQueued() again.
        start(std::move(queued), [shared = shared_] {
            if (!shared->alive) return;
            FileDownloader* d = shared->owner;
            {
                std::lock_guard<std::mutex> lk(d->mu_);
                --d->active_;
            }
            d->startQueued();
        });
    }
}

void FileDownloader::run() {
    for (;;) {
        Queued queued;
        {
            std::unique_lock<std::mutex> lk(mu_);
            wake_.wait(lk, [this] { return stopping_ || !queue_.empty(); });
            // Stopping wins over waiting tasks; stop() clears those after the join.
            if (stopping_) return;
            queued = std::move(queue_.front());
            queue_.pop_front();
        }
        // Returns only when a blocking transfer is over, so a worker handles one task at a time
        // and the number of workers is the limit.
        start(std::move(queued), nullptr);
    }
}

namespace {

// The file a download is written to: a unique name beside the destination, so the final
// rename is atomic and two tasks with the same destination never share a temporary file.
class PartFile {
public:
    ~PartFile() {
        if (f_) std::fclose(f_);
        // Removes the temporary file after any failure; tmp_ is empty if none was created or it
        // was moved into place.
        if (!tmp_.empty()) unlink(tmp_.c_str());
    }

    bool open(const std::string& storagePath, FileDownloader::Outcome& failed) {
        if (storagePath.empty()) return fail(failed, EINVAL, "no destination");
        dest_ = storagePath;
        fs::path dest(storagePath);
        std::error_code ec;
        // An error here is not reported by itself: if the directory is missing, mkstemp fails next
        // and its errno is reported.
        if (dest.has_parent_path()) fs::create_directories(dest.parent_path(), ec);
        std::string tmp = storagePath + ".part-XXXXXX";
        int fd = mkstemp(tmp.data());
        if (fd < 0) return fail(failed, errno, "cannot create " + tmp);
        // Stored before fdopen, so the destructor removes the file even if that call fails.
        tmp_ = tmp;
        // mkstemp creates the file readable by its owner only, and the rename would keep that
        // mode.
        fchmod(fd, 0644);
        f_ = fdopen(fd, "wb");
        if (!f_) {
            int err = errno;
            close(fd);
            return fail(failed, err, "cannot open " + tmp);
        }
        return true;
    }

    bool write(const char* p, size_t n) {
        if (std::fwrite(p, 1, n, f_) == n) return true;
        writeErr_ = errno;
        return false;
    }

    // What the task came to, once the transfer is over; a whole file is moved into place.
    FileDownloader::Outcome finish(const detail::TransferResult& result, const FileDownloader::FileCheck& check,
                                   const std::string& url) {
        FileDownloader::Outcome out;
        // The data is forced to disk before the rename, so a crash cannot leave the destination's
        // name on a file with missing content.
        bool written = std::fflush(f_) == 0 && fsync(fileno(f_)) == 0;
        if (!written && !writeErr_) writeErr_ = errno;
        if (std::fclose(f_) != 0 && written) {
            written = false;
            writeErr_ = errno;
        }
        f_ = nullptr;

        // The order of the cases matters: libcurl also ends with an error when the size cap or a
        // failed write stops it, so both are tested before the general transfer error.
        if (result.tooLarge) {
            out.errorCode = FileDownloader::kErrorTooLarge;
            out.errorStr = result.error;
        } else if (result.sinkFailed || (result.ok() && !written)) {
            // A failed flush counts only for a good answer; after a 404 the status is reported
            // instead. EIO stands in when no errno was kept.
            fail(out, writeErr_ ? writeErr_ : EIO, "cannot write " + tmp_);
        } else if (!result.transferOk()) {
            out.errorCode = FileDownloader::kErrorTransfer;
            out.errorCodeInternal = result.curlCode;
            out.errorStr = result.error;
        } else if (!result.ok()) {
            out.errorCode = FileDownloader::kErrorHttpStatus;
            out.errorCodeInternal = static_cast<int>(result.status);
            out.errorStr = result.error;
        } else if (std::string why; check && !check(tmp_, why)) {
            out.errorCode = FileDownloader::kErrorRejected;
            out.errorStr = url + " refused: " + why;
        } else if (std::rename(tmp_.c_str(), dest_.c_str()) != 0) {
            fail(out, errno, "cannot move into " + dest_);
        } else {
            // The temporary name no longer exists, so the destructor has nothing to remove.
            tmp_.clear();
            out.ok = true;
        }
        return out;
    }

private:
    static bool fail(FileDownloader::Outcome& out, int err, const std::string& what) {
        out.errorCode = FileDownloader::kErrorFile;
        out.errorCodeInternal = err;
        out.errorStr = what + ": " + std::strerror(err);
        return false;
    }

    std::string dest_, tmp_;
    FILE* f_ = nullptr;
    int writeErr_ = 0;
};

} // namespace

// Runs one task's transfer into its part file and reports it; `then` runs after the report
// is posted (a worker needs nothing; without workers, the next task starts).
void FileDownloader::start(Queued queued, std::function<void()> then) {
    // Shared by the sink and the completion closure; the part file is closed and cleaned up when
    // the last of them goes.
    auto file = std::make_shared<PartFile>();
    Outcome failed;
    if (!file->open(queued.task->storagePath, failed)) {
        report(std::move(queued), std::move(failed));
        if (then) then();
        return;
    }
    detail::TransferLimits limits;
    limits.connectTimeoutSeconds = connectTimeout_;
    limits.readTimeoutSeconds = readTimeout_;
    limits.maxBytes = maxFileSize_;
    limits.network = &ctx_.getNetworkSwitch();
    // Copied because `queued` moves into the closure below while the transfer still needs the
    // address.
    const std::string url = queued.task->requestURL;
    // Captures no `this`, and calls the static report(), so it can finish after the downloader is
    // gone.
    auto done = [shared = shared_, file, check = check_, queued = std::move(queued), then = std::move(then)](
                    const detail::TransferResult& result) mutable {
        Outcome outcome = file->finish(result, check, queued.task->requestURL);
        report(shared, std::move(queued), std::move(outcome));
        if (then) then();
    };
    detail::transfer(url, limits, cancel_, [file](const char* p, size_t n) { return file->write(p, n); },
                     std::move(done));
}

void FileDownloader::report(Queued queued, Outcome outcome) { report(shared_, std::move(queued), std::move(outcome)); }

void FileDownloader::report(const std::shared_ptr<Shared>& shared, Queued queued, Outcome outcome) {
    // Taken before the pointer moves into the closure, which then keeps the token alive until the
    // answer has been delivered or dropped.
    detail::InFlightToken& token = *queued.inFlight;
    token.postAnswer([shared, task = std::move(queued.task), inFlight = std::move(queued.inFlight),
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
