/*
 * Runs one job on a fixed set of threads and the caller together. run publishes the job under
 * m_lock with a new generation number, wakes the helpers, joins in, and waits until m_busy falls
 * to zero. Calls to run must not overlap, as they share one job slot and counter.
 */
#include "renderer/cairo/worker_threads.hpp"

namespace rive {

WorkerThreads::WorkerThreads(int helpers) {
    for (int i = 0; i < helpers; ++i) {
        m_threads.emplace_back([this] { serve(); });
    }
}

WorkerThreads::~WorkerThreads() {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads) {
        thread.join();
    }
}

void WorkerThreads::run(const std::function<void()>& job, const std::function<void()>& first) {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_job = &job;
        m_busy = static_cast<int>(m_threads.size());
        ++m_generation;
    }
    m_wake.notify_all();
    if (first) {
        first();
    }
    job();
    std::unique_lock<std::mutex> hold(m_lock);
    // The helpers hold only a pointer to the caller's job, so run must not return before the last
    // one is done.
    m_done.wait(hold, [this] { return m_busy == 0; });
    m_job = nullptr;
}

void WorkerThreads::serve() {
    unsigned long seen = 0;
    for (;;) {
        const std::function<void()>* job = nullptr;
        {
            std::unique_lock<std::mutex> hold(m_lock);
            m_wake.wait(hold, [&] { return m_stopping || m_generation != seen; });
            if (m_stopping) {
                return;
            }
            // Remembering the generation makes a helper run each job once, even after a spurious
            // wake.
            seen = m_generation;
            job = m_job;
        }
        (*job)();
        bool last = false;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            last = --m_busy == 0;
        }
        if (last) {
            m_done.notify_one();
        }
    }
}

} // namespace rive
