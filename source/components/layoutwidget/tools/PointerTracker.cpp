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
#include "tools/ToolSupport.h"
#include "tracking/interaction_tunables.h"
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

// The tools of other plug-ins under which a press runs in rollover-tool mode.
constexpr std::array<uint32_t, 6> kRolloverToolClasses = {119041, 119042, 119555, 119573, 1005588, 1005594};
// The rollover tracker a press in rollover-tool mode may hand to.
constexpr ClassID kRolloverContext{551};
constexpr ClassID kRolloverTrackerType{119555};
constexpr int32 kSelectThroughBit = 8;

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

// The special handles a touch press leaves alone.
bool IsTouchSparedHandle(int32 kind) { return kind == 0 || kind == 1 || kind == 10 || kind == 11; }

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
    if (!tool) return false;
    const uint32_t cls = ::GetClass(tool.get()).Get();
    return std::find(kRolloverToolClasses.begin(), kRolloverToolClasses.end(), cls) != kRolloverToolClasses.end();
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

ITracker* PointerTracker::MarkCoveredItemMoveTracker(const UIDRef& item, const ZQPoint& start, int32 flags) {
    if (!tools::AltTextMarkCoversItemMiddle(fView, item)) return nullptr;
    // Where an item answers the press itself, the mark in front of it keeps
    // its click; only a mark over nothing else pressable carries the move.
    InterfacePtr<ILayoutViewHitTest> hitTest(fView, IID_ILAYOUTVIEWHITTEST);
    InterfacePtr<IZQUnknown> under(hitTest ? hitTest->QueryHitItem(start, GetHitTestHandlerBossClass(), IID_IGEOMETRY,
                                                                   kPressTolerance)
                                           : nullptr);
    if (under) return nullptr;
    InterfacePtr<IGeometry> geometry(item, IID_IGEOMETRY);
    return geometry ? CreateMoveTracker(geometry.get(), start, flags, 1, nullptr) : nullptr;
}

ITracker* PointerTracker::ChooseSubTracker(IEvent* event, bool16& result) {
    result = 0;
    // 1. The press point.
    RecordPoint(event, true);
    ZQPoint start = GetBeginPasteboard();
    IControlView* view = fView;
    const bool16 shift = event->ShiftKeyDown(), command = event->CmdKeyDown(), option = event->OptionAltKeyDown();

    // 2. The view's selection and its suites.
    tools::PressContext context(view);
    ILayoutSelectionSuite* suite = context.layoutSuite.get();

    // 3. Flags and handler class, with select-through when the event says so.
    int32 flags = GetHitTestFlags();
    ClassID handlerClass = GetHitTestHandlerBossClass();
    if (shift && command && !option) {
        flags |= kSelectThroughBit;
        handlerClass = kPtrSelectThroughHitTestHandlerBoss;
    }

    // 4. Rollover-tool mode, in which the session switch is off for the press.
    const bool rolloverMode = InRolloverToolMode();
    SessionSwitchGuard switchGuard;
    if (rolloverMode) switchGuard.TakeOver();

    // 5. The answer to an embedding caller starts as "no drag on empty space".
    WriteBool(this, IID_IEMPTYAREADRAG, 0);

    // 6. The adornment object under the press becomes the current one.
    tools::SettleAdornmentObject(view, start);

    Utils<ILayoutUIUtils> layoutUtils;
    // 7. The lock icon of a selected item.
    if (layoutUtils && view) {
        const UIDRef locked = layoutUtils->FindItemAtPoint(view, start, 1);
        if (locked.GetUID() != kInvalidUID) {
            tools::SelectClickedItem(suite, locked, shift);
            return nullptr;
        }
    }
    // 8. The lock icon of any item, for later.
    const UIDRef lockHit = layoutUtils && view ? layoutUtils->FindItemAtPoint(view, start, 0) : UIDRef::gNull;
    // 9. The alt-text icon of a selected item.
    if (layoutUtils && view) {
        const UIDRef alt = layoutUtils->FindAltTextItemAtPoint(view, start, 1);
        if (alt.GetUID() != kInvalidUID) {
            tools::ActivateAltTextIcon(suite, alt, shift, option);
            return MarkCoveredItemMoveTracker(alt, start, flags);
        }
    }
    // 10. The alt-text icon of any item, for later.
    const UIDRef altHit = layoutUtils && view ? layoutUtils->FindAltTextItemAtPoint(view, start, 0) : UIDRef::gNull;

    // 11, 12. The clicks on the adornments the layout utilities find; either
    // ends the press.
    bool altHandled = false;
    if (tools::HandleAdornmentClick(view, start, suite, shift, option, &altHandled) || altHandled) return nullptr;

    InterfacePtr<ITracker> sub;
    // 13. A gap of a selected flex item.
    if (context.hitTest && view) sub.reset(QueryFlexGapTracker(context.hitTest.get(), view, start));

    // 14. Whether the press starts a drag.
    bool16 drag = 0;
    IsUserStartingDrag(event, drag);

    Utils<IGenericHandleDrawUtils> handleUtils;
    // 15. A handle or path point of the selection. Touch presses reach
    // further, and leave the special handles to the touch gestures.
    if (!sub && context.hitTest && view) {
        Utils<ITouchModeUtils> touch;
        const bool touchMode = touch && touch->IsTouchModeOn();
        const int16 tolerance = touchMode ? 6 : 2;
        InterfacePtr<ITracker> found(context.hitTest->HitTestWithHandler(view, start, handlerClass, drag, tolerance));
        if (found && touchMode) {
            PointSelector hit{-1, -1, 1};
            InterfacePtr<IGeometry> item(context.hitTest->HitTestSelectionInRect(view, start, &hit, drag, tolerance));
            if (item && !(hit.path == -1 && hit.point == -1) && handleUtils &&
                IsTouchSparedHandle(handleUtils->GetSpecialHandleKind(hit)))
                return nullptr;
        }
        sub = std::move(found);
    }
    // 16. Select-through: Command without Shift, no drag.
    if (command && !shift && !drag) sub.reset(SelectThrough(event, start, suite, flags));

    // 17. The handles of the selection box.
    PointSelector selector{-1, -1, 1};
    if (!sub && context.selectionBox && view) {
        uint32 handle = 0;
        if (context.selectionBox->HitTest(view, start, &selector, &handle, nullptr, 10, 6))
            sub.reset(context.selectionBox->QueryTracker(view, start, &selector, &handle, nullptr));
    }

    // 18. Whether another tool embeds this click.
    const bool16 embedded = ReadBool(this, IID_IEMBEDDEDSELECTIONCLICK);

    // 19. The rollover branch.
    if (!sub && flags == 1 && handleUtils && view) {
        Utils<IEventValueUtils> eventValues;
        const uint16 value = eventValues ? static_cast<uint16>(eventValues->GetEventValue(event)) : uint16{0};
        if (embedded || handleUtils->IsRolloverToolActive(value)) {
            IGeometry* frameRaw = nullptr;
            IGeometry* contentRaw = nullptr;
            bool16 inGrabZone = 0;
            handleUtils->FindRolloverTarget(view, start, &frameRaw, &contentRaw, &inGrabZone);
            InterfacePtr<IGeometry> frame(frameRaw), content(contentRaw);
            const UIDRef frameRef = frame ? ::GetUIDRef(frame.get()) : UIDRef::gNull;
            if (frame) {
                if (lockHit.GetUID() != kInvalidUID && (lockHit == frameRef || tools::LiesBelow(frameRef, lockHit))) {
                    tools::SelectClickedItem(suite, lockHit, shift);
                    return nullptr;
                }
                if (altHit.GetUID() != kInvalidUID && (altHit == frameRef || tools::LiesBelow(frameRef, altHit))) {
                    tools::ActivateAltTextIcon(suite, altHit, shift, option);
                    return nullptr;
                }
            }
            // The press takes the target's spread, frame or content alike:
            // what it moves or selects belongs to the view's current spread.
            if (frame || content)
                tools::MakeClickedSpreadCurrent(this, view, event,
                                                frame ? frameRef : ::GetUIDRef(content.get()), start);
            if (frame || content) {
                if (inGrabZone) {
                    InterfacePtr<IGeometry> grabbed(handleUtils->QueryRolloverContent(content ? content.get()
                                                                                              : frame.get()));
                    const bool selectedOk = !embedded || (suite && grabbed && suite->IsItemSelected(::GetUID(grabbed.get())));
                    if (grabbed && selectedOk) {
                        UIDList* second = nullptr;
                        InterfacePtr<ISelectionDataSuite> data(
                            context.manager ? static_cast<ISelectionDataSuite*>(
                                                  context.manager->QuerySuite(IID_ISELECTIONDATASUITE))
                                            : nullptr);
                        if (data && data->HasSelection()) {
                            auto selected = std::make_unique<UIDList>(::GetUIDRef(grabbed.get()).GetDataBase());
                            data->GetSelectedItems(*selected);
                            // The content moves with the rest of the selection
                            // when the selection holds more than the content.
                            UIDList others(selected->GetDataBase());
                            for (int32 i = 0; i < selected->Length(); ++i)
                                if (selected->At(i) != ::GetUID(grabbed.get())) others.Append(selected->At(i));
                            if (!others.IsEmpty()) second = selected.release();
                        }
                        sub.reset(CreateMoveTracker(grabbed.get(), start, flags,
                                                    !IsDifferentSelection(grabbed.get(), suite), second));
                    }
                } else if (frame) {
                    // A frame inside a container: the container settles what
                    // the press takes.
                    Utils<IContainerUtils> containers;
                    InterfacePtr<IHierarchy> frameNode(frame.get(), IID_IHIERARCHY);
                    InterfacePtr<IHierarchy> container(containers && frameNode
                                                           ? containers->QueryContainer(frameNode.get())
                                                           : nullptr);
                    Utils<IFrameContentUtils> frameContent;
                    if (container && frameContent) {
                        UIDList selected(frameRef.GetDataBase());
                        if (context.trackerAccess) context.trackerAccess->GetUIDList(selected, this, nullptr, nullptr);
                        if (drag) {
                            InterfacePtr<IGeometry> dragged(frameContent->QueryItemToDrag(
                                frameNode.get(), view, start, selected, context.hitTest.get()));
                            if (dragged)
                                sub.reset(CreateMoveTracker(dragged.get(), start, flags,
                                                            !IsDifferentSelection(dragged.get(), suite), nullptr));
                        } else {
                            InterfacePtr<IGeometry> holder(container.get(), IID_IGEOMETRY);
                            frameContent->HandleContainerClick(holder.get(), event, view, start, suite, selected);
                            return nullptr;
                        }
                    } else if (embedded && suite && !suite->IsItemSelected(frameRef.GetUID())) {
                        if (!drag) {
                            suite->SelectPageItems(UIDList(frameRef), Selection::kReplace, Selection::kDontScroll);
                            return nullptr;
                        }
                    } else {
                        sub.reset(CreateMoveTracker(frame.get(), start, flags,
                                                    !IsDifferentSelection(frame.get(), suite), nullptr));
                    }
                }
            }
        }
    }

    // 20. The item branch.
    if (!sub) {
        // 1. The frame of the selection box.
        if (context.selectionBox && view) {
            uint32 handle = 0;
            if (context.selectionBox->HitTestFrame(view, start, &handle, 4))
                sub.reset(context.selectionBox->QueryTracker(view, start, &selector, &handle, nullptr));
        }
        // 2. A selected item under the press moves with the selection.
        if (!sub && context.hitTest && view) {
            InterfacePtr<IGeometry> selected(context.hitTest->HitTestSelectionAtPoint(view, start, 4));
            if (selected) sub.reset(CreateMoveTracker(selected.get(), start, flags, 1, nullptr));
        }
        if (!sub && !embedded) {
            // 4. The spread under the press becomes current.
            tools::MakeClickedSpreadCurrent(this, view, event, UIDRef::gNull, start);
            // 5. The item under the press.
            InterfacePtr<ILayoutViewHitTest> hitTest(view, IID_ILAYOUTVIEWHITTEST);
            const ClassID itemClass =
                (flags & kSelectThroughBit) ? kPtrSelectThroughHitTestHandlerBoss : kPtrHitTestHandlerBoss;
            InterfacePtr<IGeometry> item(
                hitTest ? static_cast<IGeometry*>(hitTest->QueryHitItem(start, itemClass, IID_IGEOMETRY, 2)) : nullptr);
            const bool commandNoOption = command && !option;
            if (!item) {
                // 6. Nothing: a rollover tracker, in rollover-tool mode.
                if (rolloverMode && commandNoOption && handleUtils) {
                    UIDRef none = UIDRef::gNull;
                    sub.reset(handleUtils->QueryRolloverTracker(event, view, none, UIDRef::gNull, kRolloverContext,
                                                                kRolloverTrackerType));
                }
            } else {
                const UIDRef itemRef = ::GetUIDRef(item.get());
                // 7. A lock or alt-text icon in front of the item wins.
                if (tools::LiesBelow(itemRef, lockHit)) {
                    tools::SelectClickedItem(suite, lockHit, shift);
                    return nullptr;
                }
                if (tools::LiesBelow(itemRef, altHit)) {
                    tools::ActivateAltTextIcon(suite, altHit, shift, option);
                    return nullptr;
                }
                // 8. Shift on an item inside another (a group member, a placed
                // image) adds the item that holds it, unless the selection is
                // one such inner item already: then the press stays inside.
                if (shift && !command) {
                    InterfacePtr<IGeometry> outer(tools::QueryOuterItemToMove(this, context.manager.get(), item.get()));
                    if (outer) sub.reset(CreateMoveTracker(outer.get(), start, flags, 0, nullptr));
                }
                // 9. A rollover tracker for the item, in rollover-tool mode.
                if (!sub && rolloverMode && commandNoOption && handleUtils) {
                    UIDRef rolled = itemRef;
                    sub.reset(handleUtils->QueryRolloverTracker(event, view, rolled, UIDRef::gNull, kRolloverContext,
                                                                kRolloverTrackerType));
                }
                // 10. The handle that carries a story on, on the frame where
                // the story's text runs out.
                if (!sub) sub.reset(QueryStoryEndHandleTracker(view, item.get(), start, flags));
                // 11. The move tracker for the item.
                if (!sub)
                    sub.reset(CreateMoveTracker(item.get(), start, flags, !IsDifferentSelection(item.get(), suite),
                                                nullptr));
            }
        }
    }

    if (sub) return sub.forget();
    // 21. Nothing took the press.
    if (lockHit.GetUID() != kInvalidUID) {
        tools::SelectClickedItem(suite, lockHit, shift);
        return nullptr;
    }
    if (altHit.GetUID() != kInvalidUID) {
        tools::ActivateAltTextIcon(suite, altHit, shift, option);
        return MarkCoveredItemMoveTracker(altHit, start, flags);
    }
    if (!embedded) {
        result = CSelectionTracker::BeginTracking(event);
        return nullptr;
    }
    if (!drag) {
        if (suite && !suite->IsSelectionEmpty()) suite->DeselectAll();
    } else {
        WriteBool(this, IID_IEMPTYAREADRAG, 1);
    }
    return nullptr;
}
