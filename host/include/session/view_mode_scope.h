#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The view-mode scope utility (IID_IVIEWMODESCOPEUTILS, on the utilities boss): where a new
// view mode goes. 0: to the document's view-mode preference and to the view;
// any other value: to the session's preference; 2 (kViewModeScopePreferenceOnly)
// also leaves the view's own mode alone.
//
// The scope is 0 until a test (or a host configuration) sets
// another with qvh::test::SetViewModeScope; every value is answered as set.
// Main thread only.
#include "om/unknown.h"
#include "runtime/geometry.h"

constexpr ZQIID IID_IVIEWMODESCOPEUTILS{134433};
// Host-chosen (presentation mode area: 0xF0B100-0xF0B1FF).
constexpr ImplementationID kViewModeScopeUtilsImpl{0xF0B104};

constexpr int32 kViewModeScopeDocument = 0;
constexpr int32 kViewModeScopePreferenceOnly = 2;

class IViewModeScopeUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IVIEWMODESCOPEUTILS;
    virtual int32 GetViewModeScope() const = 0;
};

QVHOST_PUBLIC_END
