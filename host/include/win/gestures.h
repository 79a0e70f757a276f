#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The gesture information of WM_GESTURE messages, and the client origin of a
// window.
//
// A gesture event the host makes (toolkit/window_input.h) carries the
// message WM_GESTURE whose lParam is a gesture-information handle: while the
// event is dispatched, GetGestureInfo reads the step's information through
// it (its point in the message window's client coordinates, as 16-bit
// values). The handle is registered for the dispatch only; afterwards, and
// for a handle the host never made, GetGestureInfo answers FALSE with the
// last error ERROR_INVALID_HANDLE.
//
// The procedure is looked up as callers do: GetProcAddress of "user32.dll"
// with "GetGestureInfo".
//
// Main thread only.
#include <cstdint>

#include "win/windows.h"

using HWND = void*;
using HGESTUREINFO = uint64_t;

constexpr UINT WM_GESTURE = 281;

struct POINTS {
    int16_t x = 0, y = 0;
};

struct GESTUREINFO {
    UINT cbSize = 56;
    DWORD dwFlags = 0;
    DWORD dwID = 0;
    HWND hwndTarget = nullptr;
    POINTS ptsLocation;
    DWORD dwInstanceID = 0;
    DWORD dwSequenceID = 0;
    uint64_t ullArguments = 0;
    UINT cbExtraArgs = 0;
};

// Fills `info` (whose cbSize must be 56) from the handle; FALSE for a nil
// `info`, another size (ERROR_INVALID_PARAMETER) or an unknown handle.
BOOL GetGestureInfo(HGESTUREINFO handle, GESTUREINFO* info);
using GetGestureInfoProc = BOOL (*)(HGESTUREINFO, GESTUREINFO*);

// Adds the screen position of the client origin of `window` to `point`;
// FALSE (point unchanged) for a window the host does not know. The windows
// are those whose input registered them (qvh::RegisterClientWindow).
BOOL ClientToScreen(HWND window, POINT* point);

namespace qvh {
// The client origin of `window` in screen points from now on; a second
// registration replaces the first. The window's input registers itself.
void RegisterClientWindow(HWND window, POINT origin);
void UnregisterClientWindow(HWND window);
// A handle for `info` until it is forgotten (the dispatch of one event).
HGESTUREINFO RegisterGestureInfo(const GESTUREINFO& info);
void ForgetGestureInfo(HGESTUREINFO handle);
} // namespace qvh
QVHOST_PUBLIC_END
