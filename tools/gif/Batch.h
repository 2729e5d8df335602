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

// Lets the memory a file freed serve the next one rather than go back to the
// system: a batch decodes file after file of much the same size.
void ReuseMemoryBetweenFiles();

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

// Runs job(i) for every i below count on jobs threads (one job: on this
// thread), each taking the next input as soon as it is done with one, and
// calls take(i, result) on this thread in input order as soon as a result and
// all before it are there. A thread holds one input's work at a time; results
// wait only for their turn.
template <class TResult>
void RunQueue(std::size_t count, int jobs, const std::function<TResult(std::size_t)>& job,
              const std::function<void(std::size_t, TResult&)>& take) {
    const int workers = static_cast<int>(std::min<std::size_t>(count, static_cast<std::size_t>(std::max(jobs, 1))));
    if (count > 1) ReuseMemoryBetweenFiles();
    TProgress progress(count);
    if (workers <= 1) {
        // One worker is this thread: no thread to start for a single file.
        for (std::size_t i = 0; i < count; ++i) {
            TResult result = job(i);
            take(i, result);
            progress.Show(i + 1);
        }
        return;
    }
    std::vector<std::optional<TResult>> results(count);
    std::mutex lock;
    std::condition_variable ready;
    std::atomic<std::size_t> next{0};
    std::size_t finished = 0;
    // This thread sleeps until the result it takes next and a burst of
    // others are there (or all are), so that a folder of small files costs
    // no wake-up per file; the progress bar's time takes what is there.
    constexpr std::size_t kBurst = 64;
    std::size_t awaited = count, wakeAt = 0;
    auto worker = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < count;) {
            TResult result = job(i);
            std::lock_guard guard(lock);
            results[i] = std::move(result);
            ++finished;
            if (awaited < count && results[awaited] && finished >= wakeAt) ready.notify_one();
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < workers; ++t) threads.emplace_back(worker);
    std::vector<TResult> taken;
    for (std::size_t i = 0; i < count;) {
        {
            std::unique_lock guard(lock);
            awaited = i;
            wakeAt = std::min(count, i + kBurst);
            while (!results[i] || finished < wakeAt) {
                if (ready.wait_for(guard, std::chrono::milliseconds(100)) != std::cv_status::timeout) continue;
                progress.Show(finished);
                if (results[i]) break;
            }
            awaited = count;
            // Every result there in order, taken under one lock.
            for (std::size_t j = i; j < count && results[j]; ++j) {
                taken.push_back(std::move(*results[j]));
                results[j].reset();
            }
        }
        for (TResult& result : taken) take(i++, result);
        taken.clear();
        progress.Show(i);
    }
    progress.Show(count);
    for (auto& t : threads) t.join();
}

}  // namespace giftool
