/*
 * Corrects the frame of a pane's scroll bar before the base class stores it, and moves the bar's
 * saved state to or from a stream. Which correction applies depends on the resource ID, so that ID
 * has to be in place before a frame is set. Reading therefore restores the IDs first and then
 * sends the saved frame through the same correction.
 */
#include "window/LayoutScrollBarView.h"

#include "doc/stream.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIWidgetIDs.h"
#include "om/utils.h"
#include "session/presentation_mode.h"
#include "widgets/widget_parent.h"
#include "widgets/split_panel.h"

QV_REGISTER_IMPLEMENTATION_WITH(LayoutScrollBarView, kLayoutScrollBarViewImpl, &ReadWriteLayoutScrollBarView, nullptr,
                                nullptr)

void ReadWriteLayoutScrollBarView(IZQUnknown* object, IZQStream* stream, ImplementationID id) {
    // `object` is what the registration's create made.
    if (object) static_cast<LayoutScrollBarView*>(object)->ReadWrite(stream, id);
}

namespace {

constexpr ZQReal kTolerance = 1e-8;
constexpr ZQReal kScrollBarThickness = 16.0;
// The minimum lies kTolerance below the full thickness, so a bar that is short only by rounding is
// not resized.
constexpr ZQReal kMinimumThickness = 15.99999999;
// The room the window's split button takes at the end of a horizontal bar.
constexpr ZQReal kSplitButtonRoom = 21.0;

} // namespace

LayoutScrollBarView::LayoutScrollBarView(IZQUnknown* boss) : QLScrollBarView(boss) {}
LayoutScrollBarView::~LayoutScrollBarView() = default;

// In presentation mode, and for any other resource ID, the frame passes through unchanged. A
// vertical bar from 100 to 110 is widened to end at 116; its left edge stays.
void LayoutScrollBarView::SetFrame(const ZQRect& frame, bool16 invalidate) {
    ZQRect r = frame;
    Utils<ILayoutUIUtils> utils;
    const bool presentation = utils && utils->IsPresentationMode(nullptr);
    const int32 rsrc = static_cast<int32>(GetRsrcID().Get());
    if (!presentation && rsrc == kLayoutVerticalScrollBarRsrcID) {
        if (r.Width() < kMinimumThickness) r.right = r.left + kScrollBarThickness;
    } else if (!presentation && rsrc == kLayoutHorizontalScrollBarRsrcID) {
        if (r.Height() < kMinimumThickness) r.bottom = r.top + kScrollBarThickness;
        InterfacePtr<IWidgetParent> parent(fBoss, IID_IWIDGETPARENT);
        InterfacePtr<IControlView> pane(parent && parent->GetParent()
                                            ? static_cast<IControlView*>(parent->GetParent()->QueryInterface(IID_ICONTROLVIEW))
                                            : nullptr);
        if (pane) {
            // The vertical bar's thickness is kept free in either touch mode setting; only the
            // split button's room depends on touch mode being off.
            ZQReal extra = kScrollBarThickness;
            Utils<ITouchModeUtils> touch;
            if (!(touch && touch->IsTouchModeOn())) {
                // The window's split button sits at the end of the last
                // pane's bar: the first pane's while it shows alone, the
                // second pane's while the window is split.
                InterfacePtr<ISplitState> split(static_cast<ISplitState*>(QueryParentFor(IID_ISPLITSTATE)));
                if (split) {
                    const bool single = split->IsSingle() != 0;
                    const WidgetID paneID = pane->GetWidgetID();
                    if ((paneID == kDocStatusPanelWidgetID && single) || (paneID == kSecondLayoutPaneWidgetID && !single))
                        extra += kSplitButtonRoom;
                }
            }
            // With an inner right edge of 800 the bar may reach 784, or 763 where the split button
            // needs its room as well.
            const ZQReal limit = pane->GetInnerContentFrame().right - extra;
            // A frame turned inside out is collapsed to zero width at its left edge; otherwise
            // only a right edge beyond the limit is pulled in, and a shorter bar is not stretched.
            if (r.Width() < -kTolerance) r.right = r.left;
            else if (r.right > limit + kTolerance) r.right = limit;
        }
    }
    QLScrollBarView::SetFrame(r, invalidate);
}

void LayoutScrollBarView::ReadWrite(IZQStream* stream, ImplementationID) {
    // The same record as a hosted widget's (its frame binding always 0).
    if (!stream) return;
    // The locals start with the current state because the same calls serve both directions:
    // writing sends them out, reading overwrites them. The order of the transfers is the record's
    // layout.
    ZQRect frame = GetFrame();
    stream->XferReal(frame.left);
    stream->XferReal(frame.top);
    stream->XferReal(frame.right);
    stream->XferReal(frame.bottom);
    uint32_t widget = GetWidgetID().Get(), rsrc = GetRsrcID().Get(), binding = 0;
    stream->XferUInt32(widget);
    stream->XferUInt32(rsrc);
    bool16 visible = GetVisibleState(), enabled = IsEnabled();
    stream->XferBool(visible);
    stream->XferBool(enabled);
    // The binding is transferred only to keep the record's length; a value read here is dropped.
    stream->XferUInt32(binding);
    // Nothing is applied until the whole record has been read, so a failed stream leaves the bar
    // as it was.
    if (stream->IsReading() && !stream->Failed()) {
        SetWidgetID(WidgetID{widget});
        SetRsrcID(RsrcID{rsrc});
        // Needs the resource ID set just above, since SetFrame chooses its rule by it.
        SetFrame(frame, 0);
        Enable(enabled, 0);
        Show(visible);
    }
}
