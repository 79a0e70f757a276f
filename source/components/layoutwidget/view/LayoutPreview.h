#pragma once
// The view mode of one layout view (IPreviewPrefs on the layout widget's
// boss): 0 normal, 1 preview, 2 bleed, 3 slug. A new view starts with its
// document's view-mode preference when its boss already shows a document,
// else normal. A change of mode redraws the whole view through the view's
// controller; setting the mode it has changes nothing.
#include "runtime/alloc.h"
#include "session/view_mode.h"

class LayoutPreview : public CZQUnknown<IPreviewPrefs>, public qvh::HostAllocated {
public:
    explicit LayoutPreview(IZQUnknown* boss);
    ~LayoutPreview() override;

    int16 GetViewMode() const override { return static_cast<int16>(fViewMode); }
    void SetViewMode(int16 mode) override;
    bool16 IsPreviewOn() const override { return fViewMode != 0 ? 1 : 0; }

private:
    uint32 fViewMode = 0;
};
