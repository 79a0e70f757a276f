#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The story-view utility (IID_ISTORYVIEWUTILS on the utilities boss): whether a document
// window shows its layout view or its story view, and switching between them.
//
// The host has no story views yet, so the utilities boss does
// not carry this interface and callers find nil; a window then always shows
// its layout view. Tests may add an implementation to the utilities boss.
#include "om/unknown.h"
#include "runtime/geometry.h"

constexpr ZQIID IID_ISTORYVIEWUTILS{41599};

class IStoryViewUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISTORYVIEWUTILS;

    // Whether `window` (any interface of a document window's boss) shows its story view.
    virtual bool16 IsStoryViewShowing(IZQUnknown* window) = 0;
    // Whether `window` shows its layout view.
    virtual bool16 IsLayoutViewShowing(IZQUnknown* window) = 0;
    // Switches `window` to the view `which` (kLayoutView: the layout view).
    virtual void SwitchView(IZQUnknown* window, int32 which) = 0;

    static constexpr int32 kLayoutView = 2;
};
QVHOST_PUBLIC_END
