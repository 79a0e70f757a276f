#pragma once
// The state of a window's page navigation widget: which page or master
// spread its page box shows and whether that is up to date. Observers only
// mark it out of date; the panel's next draw brings it up to date.
#include "doc/uid.h"
#include "om/unknown.h"
#include "runtime/geometry.h"
#include "public/ids/LayoutUIInterfaceIDs.h"

class IPageNavigateWidgetData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPAGENAVIGATEWIDGETDATA;
    // What GetKind answers.
    static constexpr uint32 kShowsMasterSpread = 1;
    static constexpr uint32 kShowsPage = 2;

    virtual bool16 IsValid() const = 0;
    // Marks the state out of date and the panel for a redraw (once).
    virtual void Invalidate(const ZQIID& protocol) = 0;
    // Recomputes the page shown and the enabling of the four buttons.
    virtual void Update() = 0;
    // kShowsMasterSpread, kShowsPage, or 0 while out of date or showing nothing.
    virtual uint32 GetKind() const = 0;
    virtual UIDRef GetPageRef() const = 0;
    // Shows the page or master spread `ref` in the page box at once.
    virtual void SetPage(const UIDRef& ref) = 0;
};
