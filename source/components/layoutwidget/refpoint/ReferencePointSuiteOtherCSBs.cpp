/*
 * Gives text selections and empty selections their reference-point answers through a common base.
 * The base reads the session default and the front view's stored position, and passes applied
 * positions straight to that view. For a change, each subclass builds its own item list and hands
 * it to ChangeWith. The base holds only two message pointers and does not copy the text, so the
 * strings must outlive the object; both subclasses pass literals.
 */
#include "refpoint/ReferencePointSuiteOtherCSBs.h"

#include "refpoint/ReferencePointSupport.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "doc/page_item.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "sel/text_target.h"

QV_REGISTER_IMPLEMENTATION(ReferencePointSuiteTextCSB, kReferencePointSuiteTextCSBImpl)
QV_REGISTER_IMPLEMENTATION(ReferencePointSuiteDefaultCSB, kReferencePointSuiteDefaultCSBImpl)

CReferencePointSuiteForwarding::CReferencePointSuiteForwarding(IZQUnknown* boss, const char* lineText,
                                                               const char* defaultText)
    : CZQUnknown(boss), fLineText(lineText), fDefaultText(defaultText) {}

uint32 CReferencePointSuiteForwarding::GetDefaultReferencePosition() {
    return refpoint::SessionDefaultPosition(fDefaultText, kRefTopLeft);
}

// The session default is fetched first and stands when the view has no data. Because it is read
// either way, a missing session preference is reported even if the view then supplies a position.
uint32 CReferencePointSuiteForwarding::GetReferencePosition(IControlView*) {
    uint32 position = GetDefaultReferencePosition();
    InterfacePtr<ILayoutControlData> front(refpoint::QueryFrontLayoutView());
    Utils<IReferencePointUtils> utils;
    InterfacePtr<IReferencePointData> data(front && utils ? utils->QueryReferencePointData(front.get()) : nullptr);
    // The view's value is taken as it is, without the handle check that the session default has
    // gone through.
    if (data) position = data->GetPosition();
    return position;
}

// The state comes from the subclass. Neither subclass here ever answers kRefStateLine, so a call
// reports the text and returns an empty line.
ZQLine CReferencePointSuiteForwarding::GetReferenceLine(IControlView* view) {
    if (GetReferencePointState(view) != kRefStateLine) QV_ASSERT_FAIL("%s", fLineText);
    return ZQLine{};
}

// Point and bounds go to the view unchanged. No custom offset is set afterwards, as the layout
// suite does from the centre of its items.
ErrorCode CReferencePointSuiteForwarding::ApplyReferencePosition(IControlView*, uint32 position, const ZQPoint& point,
                                                                 const ZQRect* bounds) {
    InterfacePtr<ILayoutControlData> front(refpoint::QueryFrontLayoutView());
    Utils<IReferencePointUtils> utils;
    if (!front || !utils) return kSuccess;
    return utils->ApplyPosition(front.get(), position, point, bounds);
}

ErrorCode CReferencePointSuiteForwarding::ChangeWith(uint32 position, const UIDList& items) {
    InterfacePtr<ILayoutControlData> front(refpoint::QueryFrontLayoutView());
    Utils<IReferencePointUtils> utils;
    if (!front || !utils) return kSuccess;
    (void)utils->GetBounds(front.get());
    return utils->ChangePosition(front.get(), position, items);
}

// --- Text ---------------------------------------------------------------------------

ReferencePointSuiteTextCSB::ReferencePointSuiteTextCSB(IZQUnknown* boss)
    : CReferencePointSuiteForwarding(
          boss, "ReferencePointSuiteTextCSB::GetReferenceLine - why are we here?",
          "ReferencePointSuiteTextCSB::GetDefaultReferencePosition, no IID_IDEFAULTREFPOINTPOSITION interface?") {}

// Keeps the frames in the order of the story's frame list. ChangeReferencePosition depends on this
// when it takes entry 0 as the first frame.
UIDList ReferencePointSuiteTextCSB::StoryFrames() const {
    InterfacePtr<ITextTarget> text(fBoss, IID_ITEXTTARGET);
    const UIDRef story = text ? text->GetStory() : UIDRef{};
    InterfacePtr<IFrameList> frames(story, IID_IFRAMELIST);
    // The frame list hands out bare UIDs, so the result is bound to the story's database before
    // they are appended.
    UIDList list(story.GetDataBase());
    // The null test sits in the loop condition, so a story without a frame list runs no pass and
    // leaves the list empty.
    for (int32 i = 0; frames && i < frames->GetFrameCount(); ++i) list.Append(frames->GetNthFrameUID(i));
    return list;
}

ZQPoint ReferencePointSuiteTextCSB::CalculateReferencePoint(IControlView*, uint32 position, ZQRect* bounds) {
    const UIDList frames = StoryFrames();
    // Without frames the answer is a default point, and `bounds` is left unwritten.
    if (frames.IsEmpty()) return ZQPoint{};
    Utils<IItemReferencePointUtils> itemPoints;
    return itemPoints ? itemPoints->GetReferencePoint(position, frames, bounds) : ZQPoint{};
}

// CalculateReferencePoint measures all the frames, whereas a change passes on just one: a story
// flowing through three frames gives a list of length 1. An empty list goes through as it is.
ErrorCode ReferencePointSuiteTextCSB::ChangeReferencePosition(IControlView*, uint32 position) {
    const UIDList frames = StoryFrames();
    // The text's first frame stands for the text.
    return ChangeWith(position, frames.IsEmpty() ? frames : UIDList(frames.GetRef(0)));
}

// --- Nothing selected ---------------------------------------------------------------

ReferencePointSuiteDefaultCSB::ReferencePointSuiteDefaultCSB(IZQUnknown* boss)
    : CReferencePointSuiteForwarding(
          boss, "ReferencePointSuiteDefaultCSB::GetReferenceLine - why are we here?",
          "ReferencePointSuiteDefaultCSB::GetDefaultReferencePosition, no IID_IDEFAULTREFPOINTPOSITION interface?") {}

// The "nothing" state needs a front view; without one the answer matches that of the other suites.
uint32 ReferencePointSuiteDefaultCSB::GetReferencePointState(IControlView*) {
    InterfacePtr<ILayoutControlData> front(refpoint::QueryFrontLayoutView());
    return front ? kRefStateNothing : kRefStateNinePositions;
}

ZQPoint ReferencePointSuiteDefaultCSB::CalculateReferencePoint(IControlView*, uint32, ZQRect* bounds) {
    // The caller's bounds are cleared so that no earlier rectangle survives the call. The pointer
    // may be null, as it is when the tracker probes handles.
    if (bounds) *bounds = ZQRect{};
    return ZQPoint{};
}

ErrorCode ReferencePointSuiteDefaultCSB::ChangeReferencePosition(IControlView*, uint32 position) {
    InterfacePtr<ILayoutControlData> front(refpoint::QueryFrontLayoutView());
    // The list is empty but still names the front document's database. Without a front view the
    // database is null, and ChangeWith returns success before using the list.
    return ChangeWith(position, UIDList(front ? ::GetDataBase(front->GetDocument()) : nullptr));
}
