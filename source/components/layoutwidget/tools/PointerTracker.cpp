#include "tools/PointerTracker.h"

#include <algorithm>
#include <array>

#include "cmd/command_data.h"
#include "doc/container_utils.h"
#include "doc/doc_utils.h"
#include "doc/flex.h"
#include "doc/frame_content_utils.h"
#include "doc/page_item.h"
#include "doc/database.h"
#include "gfx/hit_test.h"
#include "ids/host_iids.h"
#include "om/object_model.h"
#include "om/session.h"
#include "om/utils.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/interfaces/IGenericHandleDrawUtils.h"
#include "public/interfaces/ILayoutTrackerAccess.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "handles/HandleTrackerTable.h"
#include "livecorners/LiveCornerDrawing.h"
#include "masters/MasterItemOverride.h"
#include "public/interfaces/ILiveShapeData.h"
#include "tools/PressRules.h"
#include "tools/ToolSupport.h"
#include "tracking/interaction_tunables.h"
#include "tracking/resize_tracking.h"
#include "sel/layout_target.h"
#include "session/presentation_mode.h"
#include "session/session_switch.h"
#include "widgets/control_view.h"
#include "utils/NonMarkingZEBGraphicsContext.h"
#include "widgets/event_handler.h"
#include "widgets/handle_shape.h"
#include "widgets/input_services.h"
#include "widgets/input_state.h"
#include "widgets/tools.h"
#include "widgets/view_hit_test.h"

QV_REGISTER_IMPLEMENTATION(PointerTracker, kPointerTrackerImpl)

namespace {

using tools::kRolloverContext;
using tools::kRolloverTrackerType;
using tools::kSelectThroughBit;

bool16 ReadBool(IZQUnknown* boss, ZQIID iid) {
    InterfacePtr<IBoolData> data(boss, iid);
    return data ? data->GetBool() : 0;
}
void WriteBool(IZQUnknown* boss, ZQIID iid, bool16 value) {
    InterfacePtr<IBoolData> data(boss, iid);
    if (data) data->Set(value);
}


// Turns the session switch off for the rest of a press, when the press
// found it on (the rollover tools turn it on; nothing turns it back here).
class SessionSwitchGuard {
public:
    SessionSwitchGuard() = default;
    SessionSwitchGuard(const SessionSwitchGuard&) = delete;
    SessionSwitchGuard& operator=(const SessionSwitchGuard&) = delete;
    ~SessionSwitchGuard() {
        if (fMark) WriteBool(GetExecutionContextSession(), IID_ISESSIONSWITCH, 0);
    }
    // Clears the switch now when it is on, and marks it for the exit.
    void TakeOver() {
        ISession* session = GetExecutionContextSession();
        if (!ReadBool(session, IID_ISESSIONSWITCH)) return;
        fMark = 1;
        WriteBool(session, IID_ISESSIONSWITCH, 0);
    }

private:
    uint32 fMark = 0;
};

// The value of a gap of a flex item: an edge gap's index (0 to 3), else 4
// for a gap running along x and 5 for one across it.
int32 FlexGapValue(const std::vector<FlexGapRecord>& gaps, size_t index) {
    if (gaps[index].edge) return static_cast<int32>(index);
    return gaps[index].direction ? 4 : 5;
}

// A press on a gap of a selected flex item: the flex-gap tracker for it, set
// up with `view`; nil when no gap is hit or the tracker class is not there.
ITracker* QueryFlexGapTracker(ILayoutHitTestSuite* hitTest, IControlView* view, const ZQPoint& start) {
    InterfacePtr<ILayoutTarget> target(hitTest, IID_ILAYOUTTARGET);
    Utils<IPageItemTypeUtils> types;
    Utils<IFlexUtils> flex;
    if (!target || !types || !flex) return nullptr;
    const UIDList items = target->GetItemList(0, 0);
    for (int32 i = 0; i < items.Length(); ++i) {
        const UIDRef ref = items.GetRef(i);
        InterfacePtr<IFlexSettings> settings(ref, IID_IFLEXSETTINGS);
        InterfacePtr<IGeometry> geometry(ref, IID_IGEOMETRY);
        if (!types->HasEditableFlexGaps(ref) || !settings || !geometry) continue;
        InterfacePtr<ITransform> transform(ref, IID_ITRANSFORM);
        const ZQPoint inner = InnerToPasteboardMatrix(transform.get()).Inverse().Transform(start);
        const ZQRect bounds = geometry->GetPathBoundingBox();
        if (!bounds.PointIn(inner)) continue;
        const FlexSettingsRecord record = settings->GetFlexSettings();
        const bool16 row = record.direction == 0 || record.direction == 1;
        std::vector<ZQRect> children;
        InterfacePtr<IHierarchy> hierarchy(ref, IID_IHIERARCHY);
        for (int32 c = 0; hierarchy && c < hierarchy->GetChildCount(); ++c) {
            InterfacePtr<IHierarchy> child(hierarchy->QueryChild(c));
            const ZQRect rect = child ? flex->GetChildRect(child.get()) : ZQRect{};
            if (!rect.IsEmpty()) children.push_back(rect);
        }
        std::vector<FlexGapRecord> gaps;
        flex->GetGaps(bounds, record, row, children, &gaps);
        for (size_t g = 0; g < gaps.size(); ++g) {
            if (!flex->HitTestGap(inner, gaps[g], gaps[g].direction, 12.0, 3.0)) continue;
            // An inner gap reaching into an edge gap: the edge wins.
            bool inEdge = false;
            for (size_t e = 0; !gaps[g].edge && e < std::min<size_t>(4, gaps.size()); ++e)
                inEdge = inEdge || (gaps[e].edge && flex->HitTestGap(inner, gaps[e], gaps[e].direction, 12.0, 3.0));
            if (inEdge) continue;
            InterfacePtr<ITracker> tracker(static_cast<ITracker*>(::CreateObject(kFlexGapTrackerBoss, IID_ITRACKER)));
            if (!tracker) return nullptr;
            InterfacePtr<IUIDData> item(tracker.get(), IID_IUIDDATA);
            InterfacePtr<IIntData> value(tracker.get(), IID_IINTDATA);
            if (item) item->Set(ref);
            if (value) value->Set(FlexGapValue(gaps, g));
            tracker->SetupTracker(view, nullptr, nullptr);
            return tracker.forget();
        }
    }
    return nullptr;
}

// A press on a text frame's handle that carries its story on (the handle
// shape's special handle (-1, 1)), when the frame's last column is where the
// story ends and text is left over: that handle's own tracker. Nil
// otherwise.
ITracker* QueryStoryEndHandleTracker(IControlView* view, IGeometry* item, const ZQPoint& start, int32 flags) {
    InterfacePtr<IFrameData> frame(item, IID_IFRAMEDATA);
    IDataBase* db = ::GetDataBase(item);
    const UID content = frame ? frame->GetContentUID() : kInvalidUID;
    InterfacePtr<IMultiColumnTextFrame> columns(
        db && content != kInvalidUID
            ? static_cast<IMultiColumnTextFrame*>(db->Instantiate(content, IID_IMULTICOLUMNTEXTFRAME))
            : nullptr);
    if (!columns || !view) return nullptr;
    const UIDList list = columns->GetColumnList();
    Utils<ITextFrameUtils> text;
    if (list.IsEmpty() || list.At(list.Length() - 1) != columns->GetStoryColumn(1) || !text ||
        !text->HasTextAfterColumns(list))
        return nullptr;
    Utils<IPathUtils> paths;
    InterfacePtr<IHandleShape> shape(paths ? paths->QueryItemHandleShape(0, item) : nullptr);
    if (!shape) return nullptr;
    NonMarkingZEBGraphicsContext context(view);
    const ZQPoint w = context.GetTransform().Transform(start);
    PointSelector hit{-1, -1, PointSelector::kAnchorPoint};
    if (!shape->HitTest(context.GetGraphicsData(), ZQRect{w.x - 2, w.y - 2, w.x + 2, w.y + 2}, &hit, 0) ||
        hit.path != -1 || hit.point != 1)
        return nullptr;
    return shape->QueryTracker(view, start, flags, hit);
}

bool InRolloverToolMode() {
    Utils<IToolboxUtils> toolbox;
    InterfacePtr<ITool> tool(toolbox ? toolbox->QueryActiveTool(kPointerToolBoss) : nullptr);
    return tool && tools::IsRolloverTool(::GetClass(tool.get()));
}

} // namespace

int32 PointerTracker::GetHitTestFlags() const {
    return IsShiftKeyPressed() && IsCommandKeyPressed() && !IsOptionAltKeyPressed() ? 521 : 1;
}

ClassID PointerTracker::GetHitTestHandlerBossClass() const {
    return (GetHitTestFlags() & kSelectThroughBit) ? kPtrSelectThroughHitTestHandlerBoss : kPtrHitTestHandlerBoss;
}

bool16 PointerTracker::BeginTracking(IEvent* event) {
    if (!event) return 0;
    bool16 result = 0;
    InterfacePtr<ITracker> sub(ChooseSubTracker(event, result));
    if (!sub) return result;
    tools::HandOver(this, sub.forget(), event);
    return 0;
}

namespace {

// A press of the selection tool, as its rules see it.
struct PointerPress : tools::Press {
    PointerPress(PointerTracker* tracker, IControlView* view, IEvent* event, const ZQPoint& start)
        : tools::Press(view, event, start), self(tracker) {}
    PointerTracker* self;
    // What BeginTracking answers when no tracker results.
    bool16 result = 0;
    int32 flags = 0;
    ClassID handlerClass{0};
    bool rolloverMode = false;
    SessionSwitchGuard switchGuard;
    bool16 drag = 0;
    bool16 embedded = 0;
    PointSelector selector{-1, -1, 1};
    Utils<IGenericHandleDrawUtils> handleUtils;
};

// After a press on the alt-text mark of `item` selected it: the item's move
// tracker when the mark covers the item's middle (where a person presses to
// drag it) and no item answers the press itself (an unfilled frame is
// pressed by its edge); nil otherwise.
ITracker* MarkCoveredItemMoveTracker(PointerPress& p, const UIDRef& item) {
    if (!tools::AltTextMarkCoversItemMiddle(p.view, item)) return nullptr;
    // Where an item answers the press itself, the mark in front of it keeps
    // its click; only a mark over nothing else pressable carries the move.
    InterfacePtr<ILayoutViewHitTest> hitTest(p.view, IID_ILAYOUTVIEWHITTEST);
    InterfacePtr<IZQUnknown> under(hitTest ? hitTest->QueryHitItem(p.start, p.self->GetHitTestHandlerBossClass(),
                                                                   IID_IGEOMETRY, kPressTolerance)
                                           : nullptr);
    if (under) return nullptr;
    InterfacePtr<IGeometry> geometry(item, IID_IGEOMETRY);
    return geometry ? p.self->CreateMoveTracker(geometry.get(), p.start, p.flags, 1, nullptr) : nullptr;
}

// A click on an alt-text mark: the mark's action, and the item's move where
// the mark hides it; the press is done.
tools::PressStep ClickAltTextMark(PointerPress& p, const UIDRef& item) {
    tools::ActivateAltTextIcon(p.suite, item, p.shift, p.option);
    p.sub.reset(MarkCoveredItemMoveTracker(p, item));
    return tools::PressStep::kDone;
}

// A lock icon or alt-text mark lying in front of `item` takes the press.
bool IconInFront(PointerPress& p, const UIDRef& item, bool orSame) {
    if (p.lockHit.GetUID() != kInvalidUID && ((orSame && p.lockHit == item) || tools::LiesBelow(item, p.lockHit))) {
        tools::SelectClickedItem(p.suite, p.lockHit, p.shift);
        return true;
    }
    if (p.altHit.GetUID() != kInvalidUID && ((orSame && p.altHit == item) || tools::LiesBelow(item, p.altHit))) {
        tools::ActivateAltTextIcon(p.suite, p.altHit, p.shift, p.option);
        return true;
    }
    return false;
}

using tools::PressStep;

// The flags and the handler class of the press, with select-through when
// the event says so; rollover-tool mode, in which the session switch is off
// for the press; the answer to an embedding caller starts as "no drag on
// empty space"; the adornment object under the press becomes the current one.
PressStep SettleThePress(PointerPress& p) {
    p.flags = p.self->GetHitTestFlags();
    p.handlerClass = p.self->GetHitTestHandlerBossClass();
    if (p.shift && p.command && !p.option) {
        p.flags |= kSelectThroughBit;
        p.handlerClass = kPtrSelectThroughHitTestHandlerBoss;
    }
    p.rolloverMode = InRolloverToolMode();
    if (p.rolloverMode) p.switchGuard.TakeOver();
    WriteBool(p.self, IID_IEMPTYAREADRAG, 0);
    tools::SettleAdornmentObject(p.view, p.start);
    return PressStep::kNext;
}

PressStep ClickAltTextMarkOfSelectedItem(PointerPress& p) {
    Utils<ILayoutUIUtils> layoutUtils;
    if (!layoutUtils || !p.view) return PressStep::kNext;
    const UIDRef alt = layoutUtils->FindAltTextItemAtPoint(p.view, p.start, 1);
    return alt.GetUID() != kInvalidUID ? ClickAltTextMark(p, alt) : PressStep::kNext;
}

// The clicks on the adornments the layout utilities find; either ends the press.
PressStep ClickAdornments(PointerPress& p) {
    bool altHandled = false;
    return tools::HandleAdornmentClick(p.view, p.start, p.suite, p.shift, p.option, &altHandled) || altHandled
               ? PressStep::kDone
               : PressStep::kNext;
}

// A live-corner diamond of the one selected frame, or its mode switch: the
// tracker the handle table names for it, given the frame and the corner.
PressStep PressLiveCornerAdornment(PointerPress& p) {
    livecorners::AdornmentHit hit;
    if (!p.view || !livecorners::HitTestAdornments(p.view, p.start, &hit)) return PressStep::kNext;
    const handles::HandleTracker pair =
        handles::TrackerForHandle(hit.switchHit ? handles::HandleKind::kLiveCornerSwitch : handles::HandleKind::kLiveCorner, false);
    InterfacePtr<ITrackerFactory> factory(GetExecutionContextSession(), IID_ITRACKERFACTORY);
    InterfacePtr<ITracker> tracker(factory && !pair.IsNone() ? factory->QueryTracker(pair.context, pair.type) : nullptr);
    InterfacePtr<ILiveShapeData> live(tracker.get(), IID_ILIVESHAPEDATA);
    if (!tracker || !live) return PressStep::kNext;
    live->SetLiveCornerData(new UIDList(hit.item), hit.cornerValue);
    tracker->SetupTracker(p.view, nullptr, nullptr);
    p.sub = std::move(tracker);
    return PressStep::kDone;
}

PressStep PressFlexGap(PointerPress& p) {
    if (p.context.hitTest && p.view) p.sub.reset(QueryFlexGapTracker(p.context.hitTest.get(), p.view, p.start));
    return PressStep::kNext;
}

PressStep TestForDrag(PointerPress& p) {
    IsUserStartingDrag(p.event, p.drag);
    return PressStep::kNext;
}

// A handle or path point of the selection. Touch presses reach further, and
// leave the special handles to the touch gestures.
PressStep PressSelectionHandle(PointerPress& p) {
    if (p.sub || !p.context.hitTest || !p.view) return PressStep::kNext;
    Utils<ITouchModeUtils> touch;
    const bool touchMode = touch && touch->IsTouchModeOn();
    const int16 tolerance = touchMode ? kTouchPressTolerance : kPressTolerance;
    InterfacePtr<ITracker> found(
        p.context.hitTest->HitTestWithHandler(p.view, p.start, p.handlerClass, p.drag, tolerance));
    if (found && touchMode) {
        PointSelector hit{-1, -1, 1};
        InterfacePtr<IGeometry> item(p.context.hitTest->HitTestSelectionInRect(p.view, p.start, &hit, p.drag, tolerance));
        if (item && !(hit.path == -1 && hit.point == -1) && p.handleUtils &&
            handles::TouchLeavesToGestures(p.handleUtils->GetSpecialHandleKind(hit)))
            return PressStep::kDone;
    }
    p.sub = std::move(found);
    return PressStep::kNext;
}

// Command on a handle of selected text frames: the handle's tracker scales
// the frames (and their text), so the press is the handle's, not a
// select-through.
PressStep PressTextFrameHandleWithCommand(PointerPress& p) {
    if (p.sub || !p.command || p.shift || !p.context.selectionBox || !p.view) return PressStep::kNext;
    PointSelector selector;
    uint32 handle = 0;
    if (!p.context.selectionBox->HitTest(p.view, p.start, &selector, &handle, nullptr, kSelectionBoxRotationReach,
                                         kSelectionBoxLineHandleReach) ||
        handle != kSelectionBoxHitHandle)
        return PressStep::kNext;
    InterfacePtr<ITracker> tracker(p.context.selectionBox->QueryTracker(p.view, p.start, &selector, &handle, nullptr));
    InterfacePtr<IResizeTrackerData> resize(tracker.get(), IID_IRESIZETRACKERDATA);
    const UIDList* items = resize ? resize->GetItemList() : nullptr;
    if (!items || items->IsEmpty() || !items->GetDataBase()) return PressStep::kNext;
    for (int32 i = 0; i < items->Length(); ++i)
        if (items->GetDataBase()->GetClass(items->At(i)) != kTextFrameBoss) return PressStep::kNext;
    p.selector = selector;
    p.sub = std::move(tracker);
    return PressStep::kDone;
}

// Select-through: Command without Shift, no drag.
PressStep PressSelectThrough(PointerPress& p) {
    if (p.command && !p.shift && !p.drag) p.sub.reset(p.self->SelectThrough(p.event, p.start, p.suite, p.flags));
    return PressStep::kNext;
}

// Shift and Command (without Option) on a master item that a page shows:
// the item becomes the page's own first, and the press goes on with the
// local copy under it.
PressStep PressMasterItemToOverride(PointerPress& p) {
    if (p.sub || !p.shift || !p.command || p.option || !p.view) return PressStep::kNext;
    masters::MasterItemUnderPress hit;
    if (masters::FindMasterItemUnderPress(p.view, p.start, &hit)) masters::OverrideOnPage(hit);
    return PressStep::kNext;
}

PressStep PressSelectionBoxHandle(PointerPress& p) {
    if (p.sub || !p.context.selectionBox || !p.view) return PressStep::kNext;
    uint32 handle = 0;
    if (p.context.selectionBox->HitTest(p.view, p.start, &p.selector, &handle, nullptr, kSelectionBoxRotationReach,
                                        kSelectionBoxLineHandleReach))
        p.sub.reset(p.context.selectionBox->QueryTracker(p.view, p.start, &p.selector, &handle, nullptr));
    return PressStep::kNext;
}

// Whether another tool embeds this click.
PressStep AskWhetherEmbedded(PointerPress& p) {
    p.embedded = ReadBool(p.self, IID_IEMBEDDEDSELECTIONCLICK);
    return PressStep::kNext;
}

// The frame or content the rollover feedback shows under the press.
PressStep PressRolloverTarget(PointerPress& p) {
    if (p.sub || p.flags != 1 || !p.handleUtils || !p.view) return PressStep::kNext;
    Utils<IEventValueUtils> eventValues;
    const uint16 value = eventValues ? static_cast<uint16>(eventValues->GetEventValue(p.event)) : uint16{0};
    if (!p.embedded && !p.handleUtils->IsRolloverToolActive(value)) return PressStep::kNext;
    IGeometry* frameRaw = nullptr;
    IGeometry* contentRaw = nullptr;
    bool16 inGrabZone = 0;
    p.handleUtils->FindRolloverTarget(p.view, p.start, &frameRaw, &contentRaw, &inGrabZone);
    InterfacePtr<IGeometry> frame(frameRaw), content(contentRaw);
    const UIDRef frameRef = frame ? ::GetUIDRef(frame.get()) : UIDRef::gNull;
    if (frame && IconInFront(p, frameRef, true)) return PressStep::kDone;
    if (!frame && !content) return PressStep::kNext;
    // The press takes the target's spread, frame or content alike: what it
    // moves or selects belongs to the view's current spread.
    tools::MakeClickedSpreadCurrent(p.self, p.view, p.event, frame ? frameRef : ::GetUIDRef(content.get()), p.start);
    if (inGrabZone) {
        InterfacePtr<IGeometry> grabbed(p.handleUtils->QueryRolloverContent(content ? content.get() : frame.get()));
        const bool selectedOk = !p.embedded || (p.suite && grabbed && p.suite->IsItemSelected(::GetUID(grabbed.get())));
        if (!grabbed || !selectedOk) return PressStep::kNext;
        std::unique_ptr<UIDList> second;
        InterfacePtr<ISelectionDataSuite> data(
            p.context.manager
                ? static_cast<ISelectionDataSuite*>(p.context.manager->QuerySuite(IID_ISELECTIONDATASUITE))
                : nullptr);
        if (data && data->HasSelection()) {
            auto selected = std::make_unique<UIDList>(::GetUIDRef(grabbed.get()).GetDataBase());
            data->GetSelectedItems(*selected);
            // The content moves with the rest of the selection when the
            // selection holds more than the content.
            UIDList others(selected->GetDataBase());
            for (int32 i = 0; i < selected->Length(); ++i)
                if (selected->At(i) != ::GetUID(grabbed.get())) others.Append(selected->At(i));
            if (!others.IsEmpty()) second = std::move(selected);
        }
        p.sub.reset(p.self->CreateMoveTracker(grabbed.get(), p.start, p.flags,
                                              !p.self->IsDifferentSelection(grabbed.get(), p.suite), std::move(second)));
        return PressStep::kNext;
    }
    if (!frame) return PressStep::kNext;
    // A frame inside a container: the container settles what the press takes.
    Utils<IContainerUtils> containers;
    InterfacePtr<IHierarchy> frameNode(frame.get(), IID_IHIERARCHY);
    InterfacePtr<IHierarchy> container(containers && frameNode ? containers->QueryContainer(frameNode.get()) : nullptr);
    Utils<IFrameContentUtils> frameContent;
    if (container && frameContent) {
        UIDList selected(frameRef.GetDataBase());
        if (p.context.trackerAccess) p.context.trackerAccess->GetUIDList(selected, p.self, nullptr, nullptr);
        if (p.drag) {
            InterfacePtr<IGeometry> dragged(
                frameContent->QueryItemToDrag(frameNode.get(), p.view, p.start, selected, p.context.hitTest.get()));
            if (dragged)
                p.sub.reset(p.self->CreateMoveTracker(dragged.get(), p.start, p.flags,
                                                      !p.self->IsDifferentSelection(dragged.get(), p.suite), nullptr));
            return PressStep::kNext;
        }
        InterfacePtr<IGeometry> holder(container.get(), IID_IGEOMETRY);
        frameContent->HandleContainerClick(holder.get(), p.event, p.view, p.start, p.suite, selected);
        return PressStep::kDone;
    }
    if (p.embedded && p.suite && !p.suite->IsItemSelected(frameRef.GetUID())) {
        if (p.drag) return PressStep::kNext;
        p.suite->SelectPageItems(UIDList(frameRef), Selection::kReplace, Selection::kDontScroll);
        return PressStep::kDone;
    }
    p.sub.reset(p.self->CreateMoveTracker(frame.get(), p.start, p.flags,
                                              !p.self->IsDifferentSelection(frame.get(), p.suite), nullptr));
    return PressStep::kNext;
}

// The frame of the selection box.
PressStep PressSelectionBoxFrame(PointerPress& p) {
    if (p.sub || !p.context.selectionBox || !p.view) return PressStep::kNext;
    uint32 handle = 0;
    if (p.context.selectionBox->HitTestFrame(p.view, p.start, &handle, kSelectionFrameTolerance))
        p.sub.reset(p.context.selectionBox->QueryTracker(p.view, p.start, &p.selector, &handle, nullptr));
    return PressStep::kNext;
}

// A selected item under the press moves with the selection.
PressStep PressSelectedItem(PointerPress& p) {
    if (p.sub || !p.context.hitTest || !p.view) return PressStep::kNext;
    InterfacePtr<IGeometry> selected(p.context.hitTest->HitTestSelectionAtPoint(p.view, p.start, kSelectionFrameTolerance));
    if (selected) p.sub.reset(p.self->CreateMoveTracker(selected.get(), p.start, p.flags, 1, nullptr));
    return PressStep::kNext;
}

// The item under the press, on the spread the press makes current.
PressStep PressItemUnderThePress(PointerPress& p) {
    if (p.sub || p.embedded) return PressStep::kNext;
    tools::MakeClickedSpreadCurrent(p.self, p.view, p.event, UIDRef::gNull, p.start);
    InterfacePtr<ILayoutViewHitTest> hitTest(p.view, IID_ILAYOUTVIEWHITTEST);
    const ClassID itemClass =
        (p.flags & kSelectThroughBit) ? kPtrSelectThroughHitTestHandlerBoss : kPtrHitTestHandlerBoss;
    InterfacePtr<IGeometry> item(
        hitTest ? static_cast<IGeometry*>(hitTest->QueryHitItem(p.start, itemClass, IID_IGEOMETRY, kPressTolerance))
                : nullptr);
    const bool commandNoOption = p.command && !p.option;
    if (!item) {
        // Nothing: a rollover tracker, in rollover-tool mode.
        if (p.rolloverMode && commandNoOption && p.handleUtils) {
            UIDRef none = UIDRef::gNull;
            p.sub.reset(p.handleUtils->QueryRolloverTracker(p.event, p.view, none, UIDRef::gNull, kRolloverContext,
                                                            kRolloverTrackerType));
        }
        return PressStep::kNext;
    }
    const UIDRef itemRef = ::GetUIDRef(item.get());
    // A lock icon or alt-text mark in front of the item wins.
    if (IconInFront(p, itemRef, false)) return PressStep::kDone;
    // Shift on an item inside another (a group member, a placed image) adds
    // the item that holds it, unless the selection is one such inner item
    // already: then the press stays inside.
    if (p.shift && !p.command) {
        InterfacePtr<IGeometry> outer(tools::QueryOuterItemToMove(p.self, p.context.manager.get(), item.get()));
        if (outer) p.sub.reset(p.self->CreateMoveTracker(outer.get(), p.start, p.flags, 0, nullptr));
    }
    // A rollover tracker for the item, in rollover-tool mode.
    if (!p.sub && p.rolloverMode && commandNoOption && p.handleUtils) {
        UIDRef rolled = itemRef;
        p.sub.reset(p.handleUtils->QueryRolloverTracker(p.event, p.view, rolled, UIDRef::gNull, kRolloverContext,
                                                        kRolloverTrackerType));
    }
    // The handle that carries a story on, on the frame where the story's
    // text runs out.
    if (!p.sub) p.sub.reset(QueryStoryEndHandleTracker(p.view, item.get(), p.start, p.flags));
    // The move tracker for the item.
    if (!p.sub)
        p.sub.reset(p.self->CreateMoveTracker(item.get(), p.start, p.flags,
                                              !p.self->IsDifferentSelection(item.get(), p.suite), nullptr));
    return PressStep::kNext;
}

// Nothing took the press: a lock icon or alt-text mark under it is clicked.
PressStep ClickIconUnderThePress(PointerPress& p) {
    if (p.sub) return PressStep::kDone;
    if (p.lockHit.GetUID() != kInvalidUID) {
        tools::SelectClickedItem(p.suite, p.lockHit, p.shift);
        return PressStep::kDone;
    }
    if (p.altHit.GetUID() != kInvalidUID) return ClickAltTextMark(p, p.altHit);
    return PressStep::kNext;
}

// Still nothing: the host's selection tracking selects by click or marquee,
// or, for an embedding tool, a click on nothing deselects and a drag tells
// it that it began on empty space.
PressStep SelectByClickOrMarquee(PointerPress& p) {
    if (!p.embedded) {
        p.result = p.self->CSelectionTracker::BeginTracking(p.event);
        return PressStep::kDone;
    }
    if (!p.drag) {
        if (p.suite && !p.suite->IsSelectionEmpty()) p.suite->DeselectAll();
    } else {
        WriteBool(p.self, IID_IEMPTYAREADRAG, 1);
    }
    return PressStep::kDone;
}

// The selection tool's press, in the order it is looked at.
constexpr auto kPointerPressRules = std::to_array<tools::PressRule<PointerPress>>({
    {"the flags, the rollover-tool mode and the adornment object", SettleThePress},
    {"the lock icon of a selected item", [](PointerPress& p) { return tools::ClickLockIconOfSelectedItem(p); }},
    {"the lock icon of any item, for later", [](PointerPress& p) { return tools::FindLockIconOfAnyItem(p); }},
    {"the alt-text mark of a selected item", ClickAltTextMarkOfSelectedItem},
    {"the alt-text mark of any item, for later", [](PointerPress& p) { return tools::FindAltTextMarkOfAnyItem(p); }},
    {"the adornments' clicks", ClickAdornments},
    {"a live-corner adornment of the selected frame", PressLiveCornerAdornment},
    {"a gap of a selected flex item", PressFlexGap},
    {"whether the press starts a drag", TestForDrag},
    {"a handle or path point of the selection", PressSelectionHandle},
    {"Command on a handle of selected text frames", PressTextFrameHandleWithCommand},
    {"select-through", PressSelectThrough},
    {"Shift and Command on a master item: its override on the page", PressMasterItemToOverride},
    {"the handles of the selection box", PressSelectionBoxHandle},
    {"whether another tool embeds the click", AskWhetherEmbedded},
    {"the rollover target", PressRolloverTarget},
    {"the frame of the selection box", PressSelectionBoxFrame},
    {"a selected item under the press", PressSelectedItem},
    {"the item under the press", PressItemUnderThePress},
    {"an icon under the press", ClickIconUnderThePress},
    {"the selection by click or marquee", SelectByClickOrMarquee},
});

} // namespace

ITracker* PointerTracker::ChooseSubTracker(IEvent* event, bool16& result) {
    result = 0;
    RecordPoint(event, true);
    PointerPress press(this, fView, event, GetBeginPasteboard());
    tools::RunPressRules(kPointerPressRules, press);
    result = press.result;
    return press.sub.forget();
}
