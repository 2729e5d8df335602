#include "platform/graphics/Handles.h"

#include <mutex>
#include <unordered_map>

namespace platform {
namespace {

// Painter threads ask about handles too, so the table is locked.
struct HandleTable {
    std::mutex mutex;
    std::unordered_map<const void*, int> types;
};

HandleTable& Table() {
    static HandleTable* table = new HandleTable;  // outlives every static object that registers
    return *table;
}

}  // namespace

int GetObjectType(const void* handle) {
    auto& t = Table();
    std::lock_guard lock(t.mutex);
    auto it = t.types.find(handle);
    return it == t.types.end() ? 0 : it->second;
}

void RegisterHandle(const void* handle, int type) {
    auto& t = Table();
    std::lock_guard lock(t.mutex);
    t.types[handle] = type;
}

void UnregisterHandle(const void* handle) {
    auto& t = Table();
    std::lock_guard lock(t.mutex);
    t.types.erase(handle);
}

}  // namespace platform
