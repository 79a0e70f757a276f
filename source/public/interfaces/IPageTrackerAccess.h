#pragma once
// How a tracker that works on pages reads the pages selected in its own
// layout view. It lives on the view's abstract selection and only reads;
// changes go through the page selection suite.
#include "doc/uid.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

class IControlView;

// Plug-in-chosen.
constexpr ZQIID IID_IPAGETRACKERACCESS{0xF14005};

class IPageTrackerAccess : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPAGETRACKERACCESS;
    // Each answers from this selection for a view whose selection it is;
    // a nil view or another view's gets nothing (an empty list, false, 0,
    // kInvalidUIDRef), reported where a tracker forgot its view.
    virtual UIDList GetSelectedPages(IControlView* view) = 0;
    virtual bool16 IsPageSelected(IControlView* view, UID page) = 0;
    // The number of selected entries.
    virtual int32 HasSelectedPages(IControlView* view) = 0;
    virtual UIDRef GetKeyObject(IControlView* view) = 0;
    virtual ~IPageTrackerAccess() = default;
};
