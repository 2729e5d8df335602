// Many files in one run: the inputs a list of paths names, and a work queue
// that runs a job on every core and hands the results back in input order.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace giftool {

// The files the paths name, in order: a file as given (whatever its name, or
// missing: the job then says so), a folder walked through all its subfolders
// for *.gif files and files that start with a GIF signature, in name order.
std::vector<std::string> CollectInputs(const std::vector<std::string>& paths);

// The processor's cores, for the default number of jobs.
int CoreCount();

// Files done, their rate and the time left, redrawn on standard error while
// it is a terminal; silent otherwise.
class TProgress {
public:
    explicit TProgress(std::size_t total);
    ~TProgress();
    void Show(std::size_t done);

private:
    std::size_t total_;
    bool terminal_;
    double start_ = 0, last_ = -1;
};

// Runs job(i) for every i below count on jobs threads, each taking the next
// input as soon as it is done with one, and calls take(i, result) on this
// thread in input order as soon as a result and all before it are there. A
// thread holds one input's work at a time; results wait only for their turn.
template <class TResult>
void RunQueue(std::size_t count, int jobs, const std::function<TResult(std::size_t)>& job,
              const std::function<void(std::size_t, TResult&)>& take) {
    std::vector<std::optional<TResult>> results(count);
    std::mutex lock;
    std::condition_variable ready;
    std::atomic<std::size_t> next{0};
    std::size_t finished = 0;
    auto worker = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < count;) {
            TResult result = job(i);
            std::lock_guard guard(lock);
            results[i] = std::move(result);
            ++finished;
            ready.notify_one();
        }
    };
    std::vector<std::thread> threads;
    const int workers = static_cast<int>(std::min<std::size_t>(count, static_cast<std::size_t>(std::max(jobs, 1))));
    for (int t = 0; t < workers; ++t) threads.emplace_back(worker);
    TProgress progress(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::optional<TResult> result;
        {
            std::unique_lock guard(lock);
            while (!results[i]) {
                ready.wait_for(guard, std::chrono::milliseconds(100));
                progress.Show(finished);
            }
            result = std::move(results[i]);
            results[i].reset();
        }
        take(i, *result);
    }
    progress.Show(count);
    for (auto& t : threads) t.join();
}

}  // namespace giftool
