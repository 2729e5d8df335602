/*
 * Keeps the installed backend and the message-box runner as function-local statics built on first
 * use; the setters replace them by move and the getters return the stored ones.
 */
#include "platform/backends/Backend.h"

#include <mutex>

namespace platform {
namespace {
std::unique_ptr<TBackend>& Slot() {
    static std::unique_ptr<TBackend> backend;
    return backend;
}

TMessageBoxRunner& Runner() {
    static TMessageBoxRunner runner;
    return runner;
}
}  // namespace

void SetMessageBoxRunner(TMessageBoxRunner runner) { Runner() = std::move(runner); }
const TMessageBoxRunner& MessageBoxRunner() { return Runner(); }

TBackend* Backend() { return Slot().get(); }

void SetBackend(std::unique_ptr<TBackend> backend) { Slot() = std::move(backend); }

}  // namespace platform
