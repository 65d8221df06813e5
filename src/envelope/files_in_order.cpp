// Two readers, this thread and one more, taking the files of paths in turn.
#include "envelope/files_in_order.h"

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace psdbands {

namespace {

// A file read into room of its own.
struct Room {
    std::unique_ptr<MeasuredFile> file = std::make_unique<MeasuredFile>();
    bool opened = false;
    int open_error = 0;

    void read(const std::string& path, std::int32_t max_points) {
        opened = read_measured_file(path, max_points, *file, open_error);
    }
    FileRead as_read() const { return {opened ? file.get() : nullptr, open_error}; }
};

// The second thread: reads the file it is given into its room, then waits for the next.
class SecondReader {
  public:
    explicit SecondReader(std::int32_t max_points) : max_points_(max_points), thread_([this] { run(); }) {}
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
                room_.read(*path, max_points_);
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            failure_ = failure;
            done_ = true;
            changed_.notify_all();
        }
    }

    const std::int32_t max_points_;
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

void read_files_in_order(const std::vector<std::string>& paths, std::int32_t max_points,
                         const std::function<void(std::size_t, const FileRead&)>& take) {
    Room here;
    if (paths.size() < 2) {
        for (std::size_t i = 0; i < paths.size(); ++i) {
            here.read(paths[i], max_points);
            take(i, here.as_read());
        }
        return;
    }
    SecondReader second(max_points);
    for (std::size_t i = 0; i < paths.size(); i += 2) {
        const bool pair = i + 1 < paths.size();
        if (pair) second.start(paths[i + 1]);
        try {
            here.read(paths[i], max_points);
        } catch (...) {
            if (pair) second.wait();
            throw;
        }
        take(i, here.as_read());
        if (pair) take(i + 1, second.wait().as_read());
    }
}

}  // namespace psdbands
