#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace rive {

// Threads kept for the life of a frame buffer, so that drawing a frame in
// bands does not start and stop threads every frame.
class WorkerThreads {
public:
    explicit WorkerThreads(int helpers);
    ~WorkerThreads();
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;

    // Runs job on every helper and on the calling thread at once; returns
    // when all of them have returned from it. The calling thread first runs
    // first (when given) while the helpers start on job.
    void run(const std::function<void()>& job, const std::function<void()>& first = nullptr);

private:
    void serve();

    std::vector<std::thread> m_threads;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    const std::function<void()>* m_job = nullptr;
    unsigned long m_generation = 0;
    int m_busy = 0;
    bool m_stopping = false;
};

} // namespace rive
