/*
 * Runs queued functions on two separate pools, so that work that waits cannot hold up the fixed
 * workers. Each pool has its own mutex, condition and queue, and jobs run with the lock released.
 * The fixed workers live until the destructor stops them, while blocking threads are started by
 * spawn_blocking when too few are idle and end themselves after an idle spell.
 */
#include "platform/executor.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

namespace {

// Idle blocking threads wait this long for more work before they end.
constexpr auto kBlockingIdle = std::chrono::seconds(10);
// Upper bound of blocking threads alive at once; more jobs wait in the queue.
constexpr std::size_t kMaxBlockingThreads = 512;

// Jobs from run_blocking put their exceptions into a promise, so they do not end the process here.
void run_guarded(std::function<void()>& job) {
    try {
        job();
    } catch (const std::exception& e) {
        // A task that throws is a programming error: end as every unexpected failure does.
        std::fprintf(stderr, "a task failed: %s\n", e.what());
        std::abort();
    }
}

}  // namespace

struct Executor::Impl {
    std::mutex mutex;
    std::condition_variable work_ready;
    std::deque<std::function<void()>> tasks;
    std::vector<std::thread> workers;
    bool stopping = false;

    std::mutex blocking_mutex;
    std::condition_variable blocking_ready;
    std::deque<std::function<void()>> blocking_jobs;
    std::size_t blocking_threads = 0;
    std::size_t blocking_idle = 0;

    void worker_loop() {
        while (true) {
            std::function<void()> task;
            {
                std::unique_lock lock(mutex);
                work_ready.wait(lock, [&] { return stopping || !tasks.empty(); });
                // Stopping alone does not end a worker: tasks queued before shutdown are still
                // run.
                if (tasks.empty()) return;
                task = std::move(tasks.front());
                tasks.pop_front();
            }
            run_guarded(task);
        }
    }

    void blocking_loop() {
        std::unique_lock lock(blocking_mutex);
        while (true) {
            if (blocking_jobs.empty()) {
                ++blocking_idle;
                bool got = blocking_ready.wait_for(lock, kBlockingIdle,
                                                   [&] { return !blocking_jobs.empty(); });
                --blocking_idle;
                // The wait ended with the queue still empty. The count drops under the same lock,
                // so spawn_blocking cannot rely on a thread that is leaving.
                if (!got) {
                    --blocking_threads;
                    return;
                }
            }
            auto job = std::move(blocking_jobs.front());
            blocking_jobs.pop_front();
            lock.unlock();
            run_guarded(job);
            lock.lock();
        }
    }
};

Executor::Executor() : impl_(std::make_unique<Impl>()) {
    // hardware_concurrency may return 0 when the count is unknown; one worker is then made.
    auto count = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < count; ++i)
        impl_->workers.emplace_back([this] { impl_->worker_loop(); });
}

Executor::~Executor() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->work_ready.notify_all();
    for (auto& w : impl_->workers) w.join();
}

Executor& Executor::global() {
    // Never destroyed: tasks may still run while the process ends.
    static Executor* executor = new Executor();
    return *executor;
}

bool Executor::spawn(std::function<void()> task) {
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->stopping) return false;
        impl_->tasks.push_back(std::move(task));
    }
    impl_->work_ready.notify_one();
    return true;
}

bool Executor::spawn_blocking(std::function<void()> job) {
    std::lock_guard lock(impl_->blocking_mutex);
    impl_->blocking_jobs.push_back(std::move(job));
    // The queue size includes jobs whose woken thread has not taken them yet. With 2 idle threads,
    // a second queued job still fits, but a third makes 3 > 2 and asks for a new thread.
    if (impl_->blocking_idle >= impl_->blocking_jobs.size()) {
        impl_->blocking_ready.notify_one();
        return true;
    }
    if (impl_->blocking_threads < kMaxBlockingThreads) {
        ++impl_->blocking_threads;
        try {
            std::thread([impl = impl_.get()] { impl->blocking_loop(); }).detach();
        } catch (const std::system_error&) {
            --impl_->blocking_threads;
            // With other threads alive the job can stay queued for one of them. With none it would
            // never run, so it is taken back; the lock is still held, so the last entry is this
            // job.
            if (impl_->blocking_threads == 0) {
                impl_->blocking_jobs.pop_back();
                return false;
            }
        }
    }
    impl_->blocking_ready.notify_one();
    return true;
}

std::size_t Executor::workers() const { return impl_->workers.size(); }

}  // namespace platform
