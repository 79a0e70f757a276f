#pragma once
// The page navigation widget's state (status/IPageNavigateWidgetData.h), on
// the panel that holds the page box and the four buttons.
#include "om/unknown.h"
#include "runtime/alloc.h"
#include "status/IPageNavigateWidgetData.h"

class IDocument;

class PageNavigateWidgetData : public CZQUnknown<IPageNavigateWidgetData>, public qvh::HostAllocated {
public:
    enum class Kind : uint32 { kNothing = 0, kPage = 1, kMasterSpread = 2 };

    explicit PageNavigateWidgetData(IZQUnknown* boss) : CZQUnknown(boss) {}

    bool16 IsValid() const override { return fValid; }
    void Invalidate(const ZQIID& protocol) override;
    void Update() override;
    uint32 GetKind() const override;
    UIDRef GetPageRef() const override { return fCurrent; }
    void SetPage(const UIDRef& ref) override;

private:
    void UpdateButtons(IDocument* document);

    bool16 fValid = 0;
    Kind fKind = Kind::kNothing;
    int32 fReversed = -1;
    UIDRef fCurrent = UIDRef::gNull;
};
