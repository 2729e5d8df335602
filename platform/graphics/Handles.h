// Live graphics objects by their handle. The engine's painter asks whether the
// device context it started with still exists, so canvases, bitmaps and
// palettes register themselves while they live.
#pragma once

namespace platform {

inline constexpr int OBJ_DC = 3;
inline constexpr int OBJ_PAL = 5;
inline constexpr int OBJ_BITMAP = 7;
inline constexpr int OBJ_MEMDC = 10;

// The kind of a live object (OBJ_DC, OBJ_MEMDC, OBJ_BITMAP, OBJ_PAL), or 0
// for an address that names no live object.
int GetObjectType(const void* handle);

// Called by the objects themselves when they are made and destroyed.
void RegisterHandle(const void* handle, int type);
void UnregisterHandle(const void* handle);

}  // namespace platform
