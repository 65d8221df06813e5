// Two readers, this thread and one more, taking the files of paths in turn.
#include "envelope/files_in_order.h"

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace psdbands {

namespace {

// A file read into room of its own.
struct Room {
    std::unique_ptr<MeasuredInput> input = std::make_unique<MeasuredInput>();
    bool opened = false;
    int open_error = 0;

    void read(const std::string& path, const MeasuredOptions& options) {
        opened = read_measured_input(path, options, *input, open_error);
    }
    FileRead as_read() const { return {opened ? input.get() : nullptr, open_error}; }
};

// The second thread: reads the file it is given into its room, then waits for the next.
class SecondReader {
  public:
    explicit SecondReader(const MeasuredOptions& options) : options_(options), thread_([this] { run(); }) {}
    ~SecondReader() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    SecondReader(const SecondReader&) = delete;
    SecondReader& operator=(const SecondReader&) = delete;

    // Starts reading path; the room is not to be looked at until wait() returns.
    void start(const std::string& path) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            path_ = &path;
            done_ = false;
        }
        changed_.notify_all();
    }

    // Waits for the read started last; rethrows what it threw.
    const Room& wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return done_; });
        if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
        return room_;
    }

  private:
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return stopping_ || path_ != nullptr; });
            if (stopping_) return;
            const std::string* const path = std::exchange(path_, nullptr);
            lock.unlock();
            std::exception_ptr failure;
            try {
                room_.read(*path, options_);
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            failure_ = failure;
            done_ = true;
            changed_.notify_all();
        }
    }

    const MeasuredOptions options_;
    std::mutex mutex_;
    std::condition_variable changed_;
    const std::string* path_ = nullptr;  // the file to read next; null while none is due
    bool done_ = true;
    bool stopping_ = false;
    std::exception_ptr failure_;
    Room room_;
    std::thread thread_;  // last: started once every other member is ready
};

}  // namespace

void read_files_in_order(const NextPath& next, const MeasuredOptions& options,
                         const std::function<void(const std::string& path, const FileRead&)>& take) {
    Room here;
    std::optional<SecondReader> second;
    std::string paths[2];  // read here, and on the second thread
    for (bool more = next(paths[0]); more; more = next(paths[0])) {
        const bool pair = next(paths[1]);
        if (pair) {
            if (!second) second.emplace(options);
            second->start(paths[1]);
        }
        try {
            here.read(paths[0], options);
        } catch (...) {
            if (pair) second->wait();
            throw;
        }
        take(paths[0], here.as_read());
        if (!pair) return;
        take(paths[1], second->wait().as_read());
    }
}

}  // namespace psdbands
