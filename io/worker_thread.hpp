// A thread on a stack the program makes itself (os::start_thread says why),
// started as std::thread starts one, and joined by join().
#pragma once

#include <functional>
#include <memory>
#include <system_error>
#include <utility>

#include "io/os_calls.hpp"

namespace vemra {

class worker_thread {
  public:
    worker_thread() = default;
    // Runs `work()`; throws std::system_error where no thread is to be had.
    template <typename Work>
    explicit worker_thread(Work&& work)
        : work_(std::make_unique<std::function<void()>>(std::forward<Work>(work))),
          thread_(os::start_thread(run, work_.get())) {
        if (thread_ == nullptr)
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
    }
    worker_thread(worker_thread&& other) noexcept
        : work_(std::move(other.work_)), thread_(std::exchange(other.thread_, nullptr)) {}
    worker_thread& operator=(worker_thread&& other) noexcept {
        join();
        work_ = std::move(other.work_);
        thread_ = std::exchange(other.thread_, nullptr);
        return *this;
    }
    // A thread left running would run on when its owner is gone.
    ~worker_thread() { join(); }

    void join() {
        if (thread_ != nullptr) os::join_thread(std::exchange(thread_, nullptr));
    }

  private:
    static void run(void* work) { (*static_cast<std::function<void()>*>(work))(); }

    std::unique_ptr<std::function<void()>> work_;
    os::thread* thread_ = nullptr;
};

}  // namespace vemra
