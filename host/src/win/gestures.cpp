// Gesture information and client origins (see win/gestures.h).
#include "win/gestures.h"

#include <map>

namespace {

// Allocated once and not deleted, so the map can still be used while other static objects are
// destroyed at exit.
std::map<HWND, POINT>& ClientOrigins() {
    static auto* origins = new std::map<HWND, POINT>;
    return *origins;
}

std::map<HGESTUREINFO, GESTUREINFO>& GestureInfos() {
    static auto* infos = new std::map<HGESTUREINFO, GESTUREINFO>;
    return *infos;
}

// Raised before use, so the first handle is 0x6E0001. Forgetting a handle does not bring its
// number back.
HGESTUREINFO gNextHandle = 0x6E0000;

} // namespace

// The caller has to set cbSize before the call, as with the Windows function. On failure `info` is
// left as it was.
BOOL GetGestureInfo(HGESTUREINFO handle, GESTUREINFO* info) {
    if (!info || info->cbSize != sizeof(GESTUREINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto it = GestureInfos().find(handle);
    if (it == GestureInfos().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *info = it->second;
    return TRUE;
}

// Adds the registered origin in place: with an origin of (100, 50), the point (5, 7) becomes (105,
// 57). An unregistered window fails and leaves the point alone.
BOOL ClientToScreen(HWND window, POINT* point) {
    if (!point) return FALSE;
    const auto it = ClientOrigins().find(window);
    if (!window || it == ClientOrigins().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    point->x += it->second.x;
    point->y += it->second.y;
    return TRUE;
}

namespace qvh {

void RegisterClientWindow(HWND window, POINT origin) {
    if (window) ClientOrigins()[window] = origin;
}
void UnregisterClientWindow(HWND window) { ClientOrigins().erase(window); }

HGESTUREINFO RegisterGestureInfo(const GESTUREINFO& info) {
    const HGESTUREINFO handle = ++gNextHandle;
    GestureInfos()[handle] = info;
    return handle;
}
void ForgetGestureInfo(HGESTUREINFO handle) { GestureInfos().erase(handle); }

} // namespace qvh
