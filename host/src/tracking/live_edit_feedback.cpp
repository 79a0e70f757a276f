// The session's read-out of a live edit and the gap-hover data
// (tracking/live_edit_feedback.h).
#include "tracking/live_edit_feedback.h"

#include <cmath>
#include <cstdio>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "om/session.h"
#include "runtime/alloc.h"
#include "widgets/widget_utils.h"

namespace {

// Keeps what a live edit shows about the gap under the pointer and turns measurements into its
// text. The data object is a plain store added to the session boss, so whoever holds the session
// reads and writes the same values. DescribeReadout puts the stored text into one line, and
// FormatMeasurement gives callers the same number format through FormatReadoutValue.
class GapHoverData final : public CZQUnknown<IGapHoverData>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void SetDragLive(bool16 live) override { fLive = live ? 1 : 0; }
    bool16 IsDragLive() const override { return fLive; }
    bool16 InsetsChangeTogether() const override { return fTogether; }
    void SetInsetsChangeTogether(bool16 together) override { fTogether = together ? 1 : 0; }
    void ShowReadout(bool16 shown) override { fShown = shown ? 1 : 0; }
    bool16 IsReadoutShown() const override { return fShown; }
    void SetReadoutText(const ZQString& text) override { fText = text; }
    ZQString GetReadoutText() const override { return fText; }
    void SetReadoutHorizontal(bool16 horizontal) override { fHorizontal = horizontal ? 1 : 0; }
    bool16 IsReadoutHorizontal() const override { return fHorizontal; }
    void SetFirstFlexItem(const UIDRef& item) override { fFirst = item; }
    UIDRef GetFirstFlexItem() const override { return fFirst; }
    void SetHoveredFlexItem(const UIDRef& item) override { fHovered = item; }
    UIDRef GetHoveredFlexItem() const override { return fHovered; }
    void SetOutsideChildren(bool16 outside) override { fOutside = outside ? 1 : 0; }
    bool16 IsOutsideChildren() const override { return fOutside; }
    void SetGapMask(uint32_t mask) override { fMask = mask; }
    uint32_t GetGapMask() const override { return fMask; }

private:
    // The setters turn any nonzero value into 1, so these hold 0 or 1. The direction starts as
    // horizontal, the rest as off.
    bool16 fLive = 0, fTogether = 0, fShown = 0, fHorizontal = 1, fOutside = 0;
    ZQString fText;
    UIDRef fFirst, fHovered;
    uint32_t fMask = 0;
};

// The implementation is registered under its ID, and the add-in then names that same ID for the
// session boss; the two must agree.
void Contribute(qvh::detail::HostBossContribution& all) {
    qvh::detail::RegisterHostImplementation<GapHoverData>(kGapHoverDataImpl);
    all.addIns.push_back({kSessionBoss, {{IID_IGAPHOVERDATA, kGapHoverDataImpl}}});
}
// A static object, so Contribute is handed over during static initialisation without an explicit
// call.
qvh::detail::HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace

namespace qvh {

// Gives at most two decimals without trailing zeros: 12.5 goes from "12.50" to "12.5 pt".
std::string FormatReadoutValue(ZQReal value) {
    // Infinity and NaN have no digits to show, so a dash takes their place.
    if (!std::isfinite(value)) return "- pt";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", std::round(value * 100) / 100);
    std::string s = text;
    while (!s.empty() && s.back() == '0') s.pop_back();
    // The point stops the loop above from eating zeros of the whole part: "100.00" becomes "100."
    // and then "100", not "1".
    if (!s.empty() && s.back() == '.') s.pop_back();
    // A small negative value rounds to minus zero: -0.001 prints as "-0.00" and is trimmed to
    // "-0".
    if (s == "-0") s = "0";
    return s + " pt";
}

std::string DescribeReadout() {
    InterfacePtr<IGapHoverData> data(GetExecutionContextSession(), IID_IGAPHOVERDATA);
    // A session without the data counts as hidden too.
    if (!data || !data->IsReadoutShown()) return "hidden";
    // For example "12.5 pt" horizontal, shown, with the quotes around the text.
    return "\"" + data->GetReadoutText().GetUTF8String() + "\" " +
           (data->IsReadoutHorizontal() ? "horizontal" : "vertical") + ", shown";
}

} // namespace qvh

void IWidgetUtils::FormatMeasurement(ZQReal value, bool16, ZQString* text) {
    // A null text is ignored.
    if (text) *text = ZQString(qvh::FormatReadoutValue(value));
}
