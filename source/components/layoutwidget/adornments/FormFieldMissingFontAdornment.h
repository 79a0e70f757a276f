#pragma once
// The missing-font warning of a form field: an icon on the field's top
// edge when the font its text is set in cannot be used on this machine,
// with a tip while a selection tool is active. Only in the view's screen
// drawing, and only while the field is large enough on screen. The fonts
// are those of the field's own document. Main thread only.
#include <memory>

#include "doc/adornments.h"
#include "gfx/icons.h"
#include "handles/AdornmentDrawing.h"
#include "runtime/alloc.h"
#include "runtime/zq_string.h"
#include "widgets/tips.h"

class FormFieldMissingFontAdornment : public CAdornmentShape<>,
                                      public handles::IndexedBadge,
                                      public qvh::HostAllocated {
public:
    using CAdornmentShape::CAdornmentShape;

    int32 GetDrawOrderFlags() const override { return kAdornmentOrderOverItem; }
    ZQRect GetPaintedAdornmentBounds(IShape* item, int32 drawOrder, const ZQRect& bounds,
                                     const ZQMatrix& matrix) override;
    ZQReal GetPriority() const override { return -1100.0; }
    void Inval(IShape* item, int32 drawOrder, GraphicsData* gd, ClassID changeClass, int32 flags) override;
    int32 GetAdornmentMode() const override { return 0; }
    void DrawAdornmentImmediate(IShape* item, int32 drawOrder, GraphicsData* gd, int32 flags) override;
    bool16 HitTestModeChecked(IShape* item, int32 drawOrder, IControlView* view, const ZQRect& hit) override;

    // Only a form field warns of its font (whether the font can be used is
    // asked as it draws); an icon's reach.
    bool MayDrawFor(IShape* item) override;
    std::optional<ZQReal> WindowReach() override { return handles::kIconBadgeReach; }

    PNGIcon* QueryArt();
    // Whether the field's font family and style cannot be used.
    static bool16 HasMissingFont(IZQUnknown* item);
    // Below a quarter of the size, or less than 30 by 5 window units.
    static bool16 IsTooSmall(const ZQMatrix& matrix, const ZQRect& bounds);
    // How far right of the item's left edge the icon's centre lies, in
    // window units; false when the item's content cannot be found.
    static bool16 GetIconOffset(IZQUnknown* item, ZQReal& offset);
    // The icon's rectangle in window units when its centre lies `offset`
    // right of the item's top left corner under `innerToWindow`.
    static ZQRect IconRect(const ZQRect& bounds, const ZQMatrix& innerToWindow, ZQReal offset, const ZQRect& icon);

private:
    std::unique_ptr<PNGIcon> fPNGArt;
};

// The tip's text for the active tool (the two selection tools give the
// warning's text, every other tool none).
ZQString MissingFontTipText();

// The tip over the warning, on the adornment's own boss.
class FormFieldMissingFontAdornmentTip : public AbstractTip, public qvh::HostAllocated {
public:
    using AbstractTip::AbstractTip;
    ZQString GetTipText() override { return MissingFontTipText(); }
};
