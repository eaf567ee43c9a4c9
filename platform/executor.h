#pragma once
// The task executor: a fixed pool of workers (one per logical processor, created on first use) for
// the asynchronous commands, and a blocking pool for work that waits (dialogs, files, sockets).

#include <cstddef>
#include <exception>
#include <expected>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <type_traits>

namespace platform {

class Executor {
  public:
    // Any thread. The one executor of the process, created on first use.
    static Executor& global();

    // Any thread. Runs `task` on a worker; nothing waits for it. False only after shutdown.
    bool spawn(std::function<void()> task);

    // Any thread. Runs `job` on a thread of the blocking pool (threads are made as needed and
    // reused); nothing waits for it.
    bool spawn_blocking(std::function<void()> job);

    // Any thread (typically a task). Runs `job` on the blocking pool and waits for its value. An
    // exception thrown by the job becomes the failure text "blocking task failed: " + its message.
    template <class F, class R = std::invoke_result_t<F>>
    std::expected<R, std::string> run_blocking(F job) {
        auto promise = std::make_shared<std::promise<R>>();
        auto future = promise->get_future();
        bool handed = spawn_blocking([promise, job = std::move(job)]() mutable {
            try {
                if constexpr (std::is_void_v<R>) {
                    job();
                    promise->set_value();
                } else {
                    promise->set_value(job());
                }
            } catch (...) {
                promise->set_exception(std::current_exception());
            }
        });
        if (!handed) return std::unexpected(std::string("blocking task failed: executor stopped"));
        try {
            if constexpr (std::is_void_v<R>) {
                future.get();
                return {};
            } else {
                return future.get();
            }
        } catch (const std::exception& e) {
            return std::unexpected("blocking task failed: " + std::string(e.what()));
        } catch (...) {
            return std::unexpected(std::string("blocking task failed"));
        }
    }

    // Any thread. Number of fixed workers.
    std::size_t workers() const;

    Executor(const Executor&) = delete;
    Executor& operator=(const Executor&) = delete;
    ~Executor();

  private:
    Executor();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
