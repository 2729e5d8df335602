// A list guarded by a lock that the thread holding it may take again, for a
// list that code running under the lock (a hand-off request, say) may reach
// once more on the same thread.
#pragma once

#include <algorithm>
#include <mutex>
#include <vector>

namespace platform {

template <class T>
class TThreadList {
public:
    // The list, locked until UnlockList; every LockList needs its UnlockList.
    std::vector<T>& LockList() {
        mutex_.lock();
        return items_;
    }
    void UnlockList() { mutex_.unlock(); }

    // Adds item unless it is listed already.
    void Add(const T& item) {
        std::lock_guard guard(mutex_);
        if (std::find(items_.begin(), items_.end(), item) == items_.end()) items_.push_back(item);
    }
    void Remove(const T& item) {
        std::lock_guard guard(mutex_);
        auto it = std::find(items_.begin(), items_.end(), item);
        if (it != items_.end()) items_.erase(it);
    }
    void Clear() {
        std::lock_guard guard(mutex_);
        items_.clear();
    }

    // The lock for a scope: TThreadList<T>::TLocked locked(list); locked->...
    class TLocked {
    public:
        explicit TLocked(TThreadList& list) : list_(list), items_(list.LockList()) {}
        ~TLocked() { list_.UnlockList(); }
        TLocked(const TLocked&) = delete;
        TLocked& operator=(const TLocked&) = delete;
        std::vector<T>& operator*() { return items_; }
        std::vector<T>* operator->() { return &items_; }

    private:
        TThreadList& list_;
        std::vector<T>& items_;
    };

private:
    std::recursive_mutex mutex_;
    std::vector<T> items_;
};

}  // namespace platform
