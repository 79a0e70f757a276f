#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Rulers beside a layout view.
//
// A ruler widget is a boss with its own control view, its own panorama (the
// host's CPanorama) and a subject. A window couples it to its layout view by
// making the view's panorama the ruler panorama's primary
// (IPanorama::SetPrimaryPanorama): the ruler then scrolls and zooms with the
// view, its ticks lying under the view's content positions. It also hands
// the ruler the layout widget (IRulerLayoutWidget, IID_IRULERLAYOUTWIDGET).
//
// Ticks (host choice): the ruler is numbered in the document's units
// (points: the document format has no unit preference yet) from the
// pasteboard's 0 on each axis. Major ticks carry a number; they lie 1, 2 or
// 5 times a power of ten units apart, the smallest such step that keeps
// kRulerMinMajorPixels window pixels between them and room for the widest
// number. Between them lie minor ticks at 10, 5, 4 or 2 subdivisions, as
// many as keep kRulerMinTickPixels apart; with 10 or 4 the middle one is
// longer. So the spacing follows the zoom: at 100 % a number every 50 points
// and a tick every 10, at 4000 % a number every 2 points and a tick every
// 0.2, at 5 % a number every 1000 points.
//
// Snapping (IRulerSnapping, IID_IRULERSNAPPING): a value within kRulerSnapPixels window
// pixels of a tick (major or minor) moves onto it.
//
// Presses: a press on a ruler, or on the box where the two meet, drags a
// guide out of it (tracking/guide_tracking.h).
//
// Ticks held back (IRulerTicksDisplay, IID_IRULERTICKSDISPLAY): while the view is dragged
// about (the hand) a ruler shows its bare bar, and its ticks and numbers come
// back when the drag ends; the ruler stays visible throughout.
#include <string>
#include <vector>

#include "om/unknown.h"
#include "runtime/alloc.h"
#include "runtime/geometry.h"
#include "widgets/control_view.h"
#include "widgets/hosted_widget.h"

constexpr ZQIID IID_IRULERSNAPPING{13313};
constexpr ZQIID IID_IRULERLAYOUTWIDGET{13314};
constexpr ZQIID IID_IRULERTICKSDISPLAY{499};

constexpr ZQReal kRulerMinTickPixels = 6.0;
constexpr ZQReal kRulerMinMajorPixels = 50.0;
constexpr ZQReal kRulerSnapPixels = 3.0;
// The numbers' face size, and the width a number's character is reckoned
// at when the spacing is chosen (a digit of the face at that size is a
// little narrower), and the room kept after a number.
constexpr ZQReal kRulerLabelSize = 9.0;
constexpr ZQReal kRulerLabelCharPixels = 6.0;
constexpr ZQReal kRulerLabelGapPixels = 8.0;

class IRulerSnapping : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IRULERSNAPPING;
    // Snaps the content x value `x` in place onto the nearest tick when it
    // lies within kRulerSnapPixels window pixels of it. `scale` and `offset`
    // map content to window x (window = x * scale + offset: the x scale and
    // x translation of the view's content-to-window matrix). True when it
    // snapped; a scale that is not above 0 (or not a number) snaps nothing.
    virtual bool16 SnapXValue(ZQReal& x, const ZQReal& scale, const ZQReal& offset) const = 0;
    // The same for a y value (the y scale and y translation).
    virtual bool16 SnapYValue(ZQReal& y, const ZQReal& scale, const ZQReal& offset) const = 0;
};

class IRulerLayoutWidget : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IRULERLAYOUTWIDGET;
    // The layout view the ruler measures (nil: none). The ruler holds a
    // reference until it is given another one or nil.
    virtual void SetLayoutWidget(IControlView* layoutWidget) = 0;
    // No reference added.
    virtual IControlView* GetLayoutWidget() const = 0;
};

class IRulerTicksDisplay : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IRULERTICKSDISPLAY;
    virtual void Reserved3() {}
    // The ticks and numbers show again (the ruler is drawn again).
    virtual void ShowTicks() = 0;
    // Only the bar shows until ShowTicks (the ruler is drawn again).
    virtual void HideTicks() = 0;
    virtual bool16 AreTicksShown() const = 0;
};

// Where the ticks lie: the spacing of major and minor ticks for a zoom, the
// numbers, and the snapping of one value. Shared by the ruler's view and its
// snapping.
namespace qvh::ruler {

struct Spacing {
    ZQReal major = 0.0;    // units between numbered ticks; 0: none (unusable scale)
    int32 subdivisions = 1;  // minor steps between two major ticks (1: no minor ticks)
    int32 decimals = 0;    // decimals of the numbers (0 for whole steps)
    ZQReal Minor() const { return major / subdivisions; }
};
// The spacing for `pixelsPerUnit` window pixels per unit when the numbers
// shown are at most `widest` in size (their magnitude, e.g. 1224 for a page
// of 1224 units); {0} for a scale that is not above 0 or not a number.
Spacing ChooseSpacing(ZQReal pixelsPerUnit, ZQReal widest = 9999.0);
// The number of a major tick at `value` units: "0", "50", "-1250", "2.5".
std::string Label(ZQReal value, int32 decimals);
// The minor spacing (content units) for `scale` window pixels per content
// unit, where snapping goes; 0 for a scale that is not above 0 or not a
// number.
ZQReal TickSpacing(ZQReal scale);
// Snaps `value` (content) in place; see IRulerSnapping.
bool SnapValue(ZQReal& value, ZQReal scale, ZQReal offset);
} // namespace qvh::ruler

class RulerSnapping : public CZQUnknown<IRulerSnapping>, public qvh::HostAllocated {
public:
    explicit RulerSnapping(IZQUnknown* boss);
    bool16 SnapXValue(ZQReal& x, const ZQReal& scale, const ZQReal& offset) const override;
    bool16 SnapYValue(ZQReal& y, const ZQReal& scale, const ZQReal& offset) const override;
};

class RulerLayoutWidget : public CZQUnknown<IRulerLayoutWidget>, public qvh::HostAllocated {
public:
    explicit RulerLayoutWidget(IZQUnknown* boss);
    ~RulerLayoutWidget() override;
    void SetLayoutWidget(IControlView* layoutWidget) override;
    IControlView* GetLayoutWidget() const override { return fLayoutWidget.get(); }

private:
    InterfacePtr<IControlView> fLayoutWidget;
};

class RulerTicksDisplay : public CZQUnknown<IRulerTicksDisplay>, public qvh::HostAllocated {
public:
    explicit RulerTicksDisplay(IZQUnknown* boss) : CZQUnknown(boss) {}
    void ShowTicks() override;
    void HideTicks() override;
    bool16 AreTicksShown() const override { return fShown; }

private:
    void Set(bool16 shown);
    bool16 fShown = 1;
};

// The control view of a ruler. Its ticks in window pixels follow its
// panorama (the one on its boss). It paints a plain bar with its ticks from
// the edge that faces the layout view: major ticks across the whole bar with
// their numbers beside them (after the tick; on the vertical ruler turned to
// read upwards), middle ticks across half of it, minor ones across a
// quarter.
class QLRulerView : public QLHostedWidgetView {
public:
    enum class Axis { kHorizontal, kVertical };
    QLRulerView(IZQUnknown* boss, Axis axis);
    ~QLRulerView() override;

    // The frame, then the ruler's panorama lines up with its primary again.
    void SetFrame(const ZQRect& frame, bool16 invalidate) override;
    void Resize(const ZQPoint& size, bool16 invalidate) override;
    void QL_Draw(inkloom::Inkloom* drawer) const override;
    static constexpr uint32_t kBarColor = 0xF0F0F0;
    static constexpr uint32_t kTickColor = 0x505050;

    Axis GetAxis() const { return fAxis; }

    struct Tick {
        ZQReal position = 0.0;  // window pixels along the ruler's axis
        bool isLong = false;    // a major tick, with its number
        bool isMiddle = false;  // the minor tick halfway between two major ones
        std::string label;      // the number of a major tick
    };
    // The ticks that lie inside the view's frame (window pixels), in order.
    std::vector<Tick> GetTicks() const;

private:
    Axis fAxis;
};

class QLHorizontalRulerView : public QLRulerView {
public:
    explicit QLHorizontalRulerView(IZQUnknown* boss) : QLRulerView(boss, Axis::kHorizontal) {}
};
class QLVerticalRulerView : public QLRulerView {
public:
    explicit QLVerticalRulerView(IZQUnknown* boss) : QLRulerView(boss, Axis::kVertical) {}
};

// Host-chosen numbers of the widget area.
constexpr ImplementationID kHostRulerSnappingImpl{0xF03C10};
constexpr ImplementationID kHostRulerLayoutWidgetImpl{0xF03C11};
constexpr ImplementationID kHostHorizontalRulerViewImpl{0xF03C12};
constexpr ImplementationID kHostVerticalRulerViewImpl{0xF03C13};
constexpr ImplementationID kHostRulerTicksDisplayImpl{0xF15001};
// Rulers: their view, a panorama (the host's), IID_IRULERSNAPPING, IID_IRULERLAYOUTWIDGET,
// IID_IRULERTICKSDISPLAY, a subject and a widget parent. The widget IDs of a layout window are 118788 (horizontal) and
// 118789 (vertical).
constexpr ClassID kHostHorizontalRulerBoss{0xF03C10};
constexpr ClassID kHostVerticalRulerBoss{0xF03C11};
// The box where the two rulers meet (the toolkit's plain control with a
// widget parent; widget kRulerCornerWidgetID of a layout window), shown and hidden with
// the rulers.
constexpr ClassID kHostRulerCornerBoss{0xF03C12};
QVHOST_PUBLIC_END
