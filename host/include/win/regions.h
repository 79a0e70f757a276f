#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// GDI regions and the rectangle helpers, with their Windows meanings.
//
// A region is a handle into the host's region table; each live handle holds
// one set of integer pixels (a union of non-overlapping rectangles). Handles
// are never reused, so a stale handle stays unknown instead of naming another
// region. Every call is safe from any thread.
#include <vector>
#include "win/windows.h"

struct HRGN__;
using HRGN = HRGN__*;
using HGDIOBJ = void*;

// CombineRgn modes.
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;

// What CombineRgn, GetRgnBox and OffsetRgn answer: the kind of the resulting
// region, or ERROR when a handle is unknown or the mode is not one of the above.
constexpr int ERROR = 0;
constexpr int NULLREGION = 1;     // empty
constexpr int SIMPLEREGION = 2;   // one rectangle
constexpr int COMPLEXREGION = 3;  // more than one rectangle

// A rectangle region; inverted edges are swapped, so (10, 10, 0, 0) is the
// same region as (0, 0, 10, 10). A zero width or height gives an empty region.
// Nil only when memory runs out.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);

// destination = source1 (mode) source2; source2 is not read for RGN_COPY.
// The destination may be one of the sources. On ERROR the destination keeps
// its pixels and the last error is ERROR_INVALID_HANDLE (unknown handle),
// ERROR_INVALID_PARAMETER (mode) or ERROR_NOT_ENOUGH_MEMORY.
int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode);

// The bounding box; (0, 0, 0, 0) for an empty region.
int GetRgnBox(HRGN region, LPRECT box);
// Moves the region by (dx, dy).
int OffsetRgn(HRGN region, int dx, int dy);
// TRUE when both regions hold the same pixels (every empty region equals every
// other); FALSE when they differ or a handle is unknown.
BOOL EqualRgn(HRGN region1, HRGN region2);
BOOL PtInRegion(HRGN region, int x, int y);

// Deletes a region. An unknown handle (nil, deleted, never made) answers
// FALSE with the last error ERROR_INVALID_HANDLE.
BOOL DeleteObject(HGDIOBJ object);

// The rectangles of a region, as GetRegionData hands them out: the header is
// followed by nCount RECTs, top to bottom, then left to right within a band.
constexpr DWORD RDH_RECTANGLES = 1;
struct RGNDATAHEADER {
    DWORD dwSize = sizeof(RGNDATAHEADER);
    DWORD iType = RDH_RECTANGLES;
    DWORD nCount = 0;
    DWORD nRgnSize = 0;  // bytes of the rectangles
    RECT rcBound;
};
struct RGNDATA {
    RGNDATAHEADER rdh;
    char Buffer[1];
};
using LPRGNDATA = RGNDATA*;
// With a nil buffer (or a size too small): the bytes the data needs (too
// small also sets ERROR_INSUFFICIENT_BUFFER and answers 0). With a large
// enough buffer: fills it and answers the bytes written. 0 for an unknown handle.
DWORD GetRegionData(HRGN region, DWORD size, LPRGNDATA data);
// The same rectangles as a list; false (and an empty list) for an unknown handle.
bool GetRegionRectData(HRGN region, std::vector<RECT>& rectangles);
// The other way: a new region covering every one of `count` rectangles, in
// any order and overlapping or not (empty ones, inverted ones too, are left
// out, where CreateRectRgn would swap the edges), made in one
// go (n log n) rather than by joining them one by one. Nil only when memory
// runs out.
HRGN CreateRegionFromRectData(const RECT* rectangles, size_t count);

// Rectangle helpers. A rectangle is empty when right <= left or bottom <= top.
BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(LPRECT rect);
BOOL CopyRect(LPRECT destination, const RECT* source);
BOOL IsRectEmpty(const RECT* rect);
BOOL EqualRect(const RECT* a, const RECT* b);
// The common part; FALSE and (0, 0, 0, 0) when the two do not overlap or either is empty.
BOOL IntersectRect(LPRECT destination, const RECT* a, const RECT* b);
// The smallest rectangle holding both; an empty rectangle is left out.
// FALSE and (0, 0, 0, 0) when both are empty.
BOOL UnionRect(LPRECT destination, const RECT* a, const RECT* b);
// Grows the rectangle by dx on the left and right and dy on the top and bottom (negative shrinks).
BOOL InflateRect(LPRECT rect, int dx, int dy);
BOOL OffsetRect(LPRECT rect, int dx, int dy);
// left <= x < right and top <= y < bottom.
BOOL PtInRect(const RECT* rect, POINT point);

QVHOST_PUBLIC_END
