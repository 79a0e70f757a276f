#pragma once
// The alt-text badge of page items: an icon at the lower left edge of a
// graphic frame that has alt text (or an error icon when its alt text was to
// be generated and was not), its tip, and the menu action that shows or
// hides the badges of a document.
#include <memory>

#include "doc/adornments.h"
#include "gfx/icons.h"
#include "handles/AdornmentDrawing.h"
#include "runtime/alloc.h"
#include "session/action_manager.h"
#include "widgets/tips.h"

class IDocument;

namespace alttext {

// The anchor sits this far (window units) right of the item's lower left
// corner, on its bottom edge, at every zoom.
constexpr ZQReal kAnchorOffset = 15.0;
// The icon's hit area and painted area grow the drawn icon by these.
constexpr ZQReal kHitGrowth = 4.0;
constexpr ZQReal kPaintedGrowth = 2.0;
constexpr ZQReal kPriority = -1100.0;

// Graphic frames that can carry alt text.
bool IsEligible(IZQUnknown* item);
bool HasAltText(IZQUnknown* item);
// Own alt text that was to be generated and was not.
bool IsInErrorState(IZQUnknown* item);
// The show-or-hide preference of the item's document (the session's without
// one); shown when there is no preference.
bool AdornmentShown(IDocument* document);
// The anchor of the icon of an item whose inner bounding box is `box`,
// under `innerToWindow`: 15 units right of the lower left corner, rounded
// down.
ZQPoint IconAnchor(const ZQRect& box, const ZQMatrix& innerToWindow);
// The rectangle an icon of `size` is drawn in around `anchor`.
ZQRect IconRect(const ZQPoint& anchor, const ZQRect& size);

} // namespace alttext

class AltTextIconAdornment : public CAdornmentShape<>, public handles::IndexedBadge, public qvh::HostAllocated {
public:
    using CAdornmentShape::CAdornmentShape;
    ~AltTextIconAdornment() override;

    int32 GetDrawOrderFlags() const override;
    ZQRect GetPaintedAdornmentBounds(IShape* item, int32 drawOrder, const ZQRect& bounds,
                                     const ZQMatrix& innerToWindow) override;
    ZQRect GetPrintedAdornmentBounds(IShape* item, int32 drawOrder, const ZQRect& bounds,
                                     const ZQMatrix& innerToWindow) override;
    ZQReal GetPriority() const override;
    bool16 HitTest(IShape* item, int32 drawOrder, IControlView* view, const ZQRect& hitRect) override;
    void DrawAdornmentImmediate(IShape* item, int32 drawOrder, GraphicsData* gd, int32 flags) override;
    // Whether the item shows its badge under `flags` (the drawing's own
    // conditions, without the graphics data).
    bool16 WillDraw(IShape* item, int32 drawOrder, GraphicsData* gd, int32 flags) override;
    // Only a frame that can carry alt text shows the badge (its state and
    // the preference are asked as it draws); an icon's reach.
    bool MayDrawFor(IShape* item) override;
    std::optional<ZQReal> WindowReach() override { return handles::kIconBadgeReach; }

    // The icon the item shows (the error icon in the error state), loaded on
    // first use; nil when it cannot be.
    const PNGIcon* IconFor(bool error);

private:
    std::unique_ptr<PNGIcon> fIcon;
    std::unique_ptr<PNGIcon> fErrorIcon;
    uint32 fIconID = 2041;
    uint32 fErrorIconID = 2042;
};

class AltTextIconAdornmentTip : public CZQUnknown<ITip>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ZQString GetTipText() override;
    bool16 UpdateToolTipOnMouseMove() override { return 0; }
    void SetTipText(const ZQString&) override {}
};

class AltTextAdornmentActionComponent : public CActionComponent, public qvh::HostAllocated {
public:
    using CActionComponent::CActionComponent;
    void UpdateActionStates(IActiveContext* context, ActionStateList& list, const ZQPoint& mousePoint,
                            IZQUnknown* widget) override;
    void DoAction(IActiveContext* context, ActionID action, const ZQPoint& mousePoint, IZQUnknown* widget) override;
};
