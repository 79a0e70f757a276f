#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The live-edit feedback of a tracker that changes one value as the pointer
// drags (a flex container's inset or gap, a corner's radius): the session's
// read-out of that value beside the pointer, with the session's gap-hover
// data (IID_IGAPHOVERDATA on the session): whether a gap drag is live, whether the
// four insets change together, and the read-out's text, orientation and
// whether it shows. The live-edit feedback utility itself (told when a live edit
// begins, which cursor it shows, when it ends) is ITrackingFeedbackUtils
// (tracking/resize_tracking.h). A value's text for the read-out comes from
// the widget utility (IWidgetUtils::FormatMeasurement).
//
// The host shows the read-out as a tip beside the pointer; qvhost's
// `readout` line prints it. Main thread only.
#include <cstdint>

#include "doc/uid.h"
#include "om/unknown.h"
#include "runtime/geometry.h"
#include "runtime/zq_string.h"

constexpr ZQIID IID_IGAPHOVERDATA{108139};
// Host-chosen.
constexpr ImplementationID kGapHoverDataImpl{0xF16070};

class IGapHoverData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IGAPHOVERDATA;
    virtual void SetDragLive(bool16 live) = 0;
    virtual bool16 IsDragLive() const = 0;
    // Whether a drag of one inset changes all four (a session choice;
    // off at first).
    virtual bool16 InsetsChangeTogether() const = 0;
    virtual void SetInsetsChangeTogether(bool16 together) = 0;
    virtual void ShowReadout(bool16 shown) = 0;
    virtual bool16 IsReadoutShown() const = 0;
    virtual void SetReadoutText(const ZQString& text) = 0;
    virtual ZQString GetReadoutText() const = 0;
    // Whether the value runs horizontally on screen.
    virtual void SetReadoutHorizontal(bool16 horizontal) = 0;
    virtual bool16 IsReadoutHorizontal() const = 0;

    // What the selection tool's pointer rests over among the gaps of the
    // selected flex items: the first flex item of the selection, the flex
    // item whose gaps lie under the pointer, whether the pointer lies in
    // none of that item's children, and which of its gaps it lies in (1, 2,
    // 4, 8 the four edges; 0x10 a gap between children standing for the
    // direction's gap, 0x20 for the gap across it). Nothing at first.
    virtual void SetFirstFlexItem(const UIDRef& item) = 0;
    virtual UIDRef GetFirstFlexItem() const = 0;
    virtual void SetHoveredFlexItem(const UIDRef& item) = 0;
    virtual UIDRef GetHoveredFlexItem() const = 0;
    virtual void SetOutsideChildren(bool16 outside) = 0;
    virtual bool16 IsOutsideChildren() const = 0;
    virtual void SetGapMask(uint32_t mask) = 0;
    virtual uint32_t GetGapMask() const = 0;
};

namespace qvh {
// What the session's read-out shows now, as qvhost's `readout` line prints
// it after its name: `"12 pt" horizontal, shown` or `hidden`.
std::string DescribeReadout();
// The text of a value for the read-out: points with at most two decimals
// ("12 pt", "12.5 pt").
std::string FormatReadoutValue(ZQReal value);
} // namespace qvh
QVHOST_PUBLIC_END
