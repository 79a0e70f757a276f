#include "win/regions.h"

#include <pixman.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include "testkit/hooks/win/regions.h"

namespace {

// One live region. pixman keeps an empty region's extents where the last
// operation left them; Normalise() resets them so that every empty region
// looks alike (GetRgnBox answers zeros, EqualRgn sees them equal).
struct Region {
    pixman_region32_t pixels;
    Region(int left, int top, int right, int bottom);
    ~Region() { pixman_region32_fini(&pixels); }
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;
};

class RegionTable {
public:
    static RegionTable& Instance() {
        // Never destroyed: plug-ins may delete regions from their static destructors.
        static RegionTable* table = new RegionTable;
        return *table;
    }

    std::mutex mutex;

    HRGN Add(std::unique_ptr<Region> region) {
        uintptr_t key = fNext;
        fNext += kStep;
        fRegions.emplace(key, std::move(region));
        return reinterpret_cast<HRGN>(key);
    }
    Region* Find(const void* handle) {
        auto it = fRegions.find(reinterpret_cast<uintptr_t>(handle));
        return it == fRegions.end() ? nullptr : it->second.get();
    }
    bool Remove(const void* handle) { return fRegions.erase(reinterpret_cast<uintptr_t>(handle)) != 0; }
    int Count() const { return static_cast<int>(fRegions.size()); }

private:
    // Handles look like pointers but are never dereferenced; starting high and
    // stepping by 16 keeps them from resembling small integers or each other.
    static constexpr uintptr_t kStep = 16;
    uintptr_t fNext = 0x52470000;
    std::unordered_map<uintptr_t, std::unique_ptr<Region>> fRegions;
};

void Normalise(pixman_region32_t* pixels) {
    if (!pixman_region32_not_empty(pixels)) pixman_region32_clear(pixels);
}

int KindOf(const pixman_region32_t* pixels) {
    int n = pixman_region32_n_rects(const_cast<pixman_region32_t*>(pixels));
    if (n == 0) return NULLREGION;
    return n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

RECT BoxOf(const pixman_region32_t* pixels) {
    if (!pixman_region32_not_empty(const_cast<pixman_region32_t*>(pixels))) return RECT{};
    const pixman_box32_t* e = pixman_region32_extents(const_cast<pixman_region32_t*>(pixels));
    return RECT{e->x1, e->y1, e->x2, e->y2};
}

Region::Region(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    if (left == right || top == bottom) {
        pixman_region32_init(&pixels);
        return;
    }
    // Both edges are ints, so the extent fits an unsigned.
    pixman_region32_init_rect(&pixels, left, top, static_cast<unsigned>(static_cast<int64_t>(right) - left),
                              static_cast<unsigned>(static_cast<int64_t>(bottom) - top));
}

std::vector<RECT> RectanglesOf(pixman_region32_t* pixels) {
    int n = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(pixels, &n);
    std::vector<RECT> out;
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) out.push_back(RECT{boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
    return out;
}

} // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    std::unique_ptr<Region> region(new (std::nothrow) Region(left, top, right, bottom));
    if (!region) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    RegionTable& table = RegionTable::Instance();
    std::lock_guard lock(table.mutex);
    return table.Add(std::move(region));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode) {
    RegionTable& table = RegionTable::Instance();
    std::lock_guard lock(table.mutex);
    Region* dst = table.Find(destination);
    Region* a = table.Find(source1);
    Region* b = mode == RGN_COPY ? a : table.Find(source2);
    if (!dst || !a || !b) {
        SetLastError(ERROR_INVALID_HANDLE);
        return ERROR;
    }
    // Into a scratch region first, so that a failure leaves the destination
    // as it was and a destination that is also a source is read whole.
    pixman_region32_t result;
    pixman_region32_init(&result);
    bool ok = false;
    switch (mode) {
        case RGN_AND: ok = pixman_region32_intersect(&result, &a->pixels, &b->pixels); break;
        case RGN_OR: ok = pixman_region32_union(&result, &a->pixels, &b->pixels); break;
        case RGN_DIFF: ok = pixman_region32_subtract(&result, &a->pixels, &b->pixels); break;
        case RGN_COPY: ok = pixman_region32_copy(&result, &a->pixels); break;
        case RGN_XOR: {
            pixman_region32_t both, common;
            pixman_region32_init(&both);
            pixman_region32_init(&common);
            ok = pixman_region32_union(&both, &a->pixels, &b->pixels) &&
                 pixman_region32_intersect(&common, &a->pixels, &b->pixels) &&
                 pixman_region32_subtract(&result, &both, &common);
            pixman_region32_fini(&both);
            pixman_region32_fini(&common);
            break;
        }
        default:
            pixman_region32_fini(&result);
            SetLastError(ERROR_INVALID_PARAMETER);
            return ERROR;
    }
    if (!ok || !pixman_region32_copy(&dst->pixels, &result)) {
        pixman_region32_fini(&result);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return ERROR;
    }
    pixman_region32_fini(&result);
    Normalise(&dst->pixels);
    return KindOf(&dst->pixels);
}

int GetRgnBox(HRGN region, LPRECT box) {
    RegionTable& table = RegionTable::Instance();
    std::lock_guard lock(table.mutex);
    Region* r = table.Find(region);
    if (!r || !box) {
        SetLastError(r ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return ERROR;
    }
    *box = BoxOf(&r->pixels);
    return KindOf(&r->pixels);
}

int OffsetRgn(HRGN region, int dx, int dy) {
    RegionTable& table = RegionTable::Instance();
    std::lock_guard lock(table.mutex);
    Region* r = table.Find(region);
    if (!r) {
        SetLastError(ERROR_INVALID_HANDLE);
        return ERROR;
    }
    if (pixman_region32_not_empty(&r->pixels)) pixman_region32_translate(&r->pixels, dx, dy);
    Normalise(&r->pixels);
    return KindOf(&r->pixels);
}

BOOL EqualRgn(HRGN region1, HRGN region2) {
    RegionTable& table = RegionTable::Instance();
    std::lock_guard lock(table.mutex);
    Region* a = table.Find(region1);
    Region* b = table.Find(region2);
    if (!a || !b) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    bool emptyA = !pixman_region32_not_empty(&a->pixels);
    bool emptyB = !pixman_region32_not_empty(&b->pixels);
    if (emptyA || emptyB) return emptyA == emptyB ? TRUE : FALSE;
    return pixman_region32_equal(&a->pixels, &b->pixels) ? TRUE : FALSE;
}

BOOL PtInRegion(HRGN region, int x, int y) {
    RegionTable& table = RegionTable::Instance();
    std::lock_guard lock(table.mutex);
    Region* r = table.Find(region);
    if (!r) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return pixman_region32_contains_point(&r->pixels, x, y, nullptr) ? TRUE : FALSE;
}

BOOL DeleteObject(HGDIOBJ object) {
    RegionTable& table = RegionTable::Instance();
    std::lock_guard lock(table.mutex);
    if (!table.Remove(object)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

DWORD GetRegionData(HRGN region, DWORD size, LPRGNDATA data) {
    std::vector<RECT> rectangles;
    RECT bounds;
    {
        RegionTable& table = RegionTable::Instance();
        std::lock_guard lock(table.mutex);
        Region* r = table.Find(region);
        if (!r) {
            SetLastError(ERROR_INVALID_HANDLE);
            return 0;
        }
        rectangles = RectanglesOf(&r->pixels);
        bounds = BoxOf(&r->pixels);
    }
    DWORD rectBytes = static_cast<DWORD>(rectangles.size() * sizeof(RECT));
    DWORD needed = static_cast<DWORD>(sizeof(RGNDATAHEADER)) + rectBytes;
    if (!data) return needed;
    if (size < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    data->rdh = RGNDATAHEADER{};
    data->rdh.nCount = static_cast<DWORD>(rectangles.size());
    data->rdh.nRgnSize = rectBytes;
    data->rdh.rcBound = bounds;
    if (rectBytes) std::memcpy(data->Buffer, rectangles.data(), rectBytes);
    return needed;
}

bool GetRegionRectData(HRGN region, std::vector<RECT>& rectangles) {
    rectangles.clear();
    RegionTable& table = RegionTable::Instance();
    std::lock_guard lock(table.mutex);
    Region* r = table.Find(region);
    if (!r) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    rectangles = RectanglesOf(&r->pixels);
    return true;
}

HRGN CreateRegionFromRectData(const RECT* rectangles, size_t count) {
    std::vector<pixman_box32_t> boxes;
    boxes.reserve(count);
    for (size_t i = 0; rectangles && i < count; ++i) {
        const RECT& r = rectangles[i];
        if (r.left < r.right && r.top < r.bottom) boxes.push_back({r.left, r.top, r.right, r.bottom});
    }
    std::unique_ptr<Region> region(new (std::nothrow) Region(0, 0, 0, 0));
    if (!region) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (!boxes.empty()) {
        pixman_region32_fini(&region->pixels);
        if (!pixman_region32_init_rects(&region->pixels, boxes.data(), static_cast<int>(boxes.size()))) {
            pixman_region32_init(&region->pixels);
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        Normalise(&region->pixels);
    }
    RegionTable& table = RegionTable::Instance();
    std::lock_guard lock(table.mutex);
    return table.Add(std::move(region));
}

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
    if (!rect) return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) {
    if (!rect) return FALSE;
    *rect = RECT{};
    return TRUE;
}

BOOL CopyRect(LPRECT destination, const RECT* source) {
    if (!destination || !source) return FALSE;
    *destination = *source;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* rect) { return !rect || rect->right <= rect->left || rect->bottom <= rect->top; }

BOOL EqualRect(const RECT* a, const RECT* b) { return a && b && *a == *b; }

BOOL IntersectRect(LPRECT destination, const RECT* a, const RECT* b) {
    if (!destination || !a || !b) return FALSE;
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(a) || IsRectEmpty(b) || IsRectEmpty(&r)) {
        *destination = RECT{};
        return FALSE;
    }
    *destination = r;
    return TRUE;
}

BOOL UnionRect(LPRECT destination, const RECT* a, const RECT* b) {
    if (!destination || !a || !b) return FALSE;
    bool emptyA = IsRectEmpty(a), emptyB = IsRectEmpty(b);
    if (emptyA && emptyB) {
        *destination = RECT{};
        return FALSE;
    }
    if (emptyA) *destination = *b;
    else if (emptyB) *destination = *a;
    else
        *destination = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                            std::max(a->bottom, b->bottom)};
    return TRUE;
}

BOOL InflateRect(LPRECT rect, int dx, int dy) {
    if (!rect) return FALSE;
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
    if (!rect) return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL PtInRect(const RECT* rect, POINT point) {
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}

namespace qvh::test {
int LiveRegionCount() {
    RegionTable& table = RegionTable::Instance();
    std::lock_guard lock(table.mutex);
    return table.Count();
}
} // namespace qvh::test
