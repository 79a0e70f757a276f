// The reference-point state of a layout view and the utilities that read,
// change, place and draw it (see sel/reference_point.h).
#include "sel/reference_point.h"

#include <cmath>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "cmd/command.h"
#include "doc/doc_utils.h"
#include "gfx/graphics_data.h"
#include "gfx/graphics_port.h"
#include "ids/host_class_ids.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/alloc.h"
#include "sel/layout_target.h"
#include "sel/selection.h"
#include "session/default_ref_point.h"
#include "session/workspace.h"
#include "widgets/control_view.h"

// Positions are numbered row by row from the top left, so the remainder by 3 picks the column and
// the quotient the row. With bounds 0, 0, 100, 40, position 5 gives column 2 and row 1, the point
// (100, 20) in the middle of the right edge. The test comes first because it keeps both indexes
// inside the three-entry tables; a position that is no handle falls back to the centre.
ZQPoint PointOfPosition(const ZQRect& b, uint32 position) {
    if (!IsHandlePosition(position)) return ZQPoint{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
    const ZQReal xs[3] = {b.left, (b.left + b.right) / 2, b.right};
    const ZQReal ys[3] = {b.top, (b.top + b.bottom) / 2, b.bottom};
    return ZQPoint{xs[position % 3], ys[position / 3]};
}

// The table must stay in the same row-by-row order that PointOfPosition uses, since the position
// is the index. The result points to a string literal, so it is not null and the caller must not
// free it.
const char* ReferencePositionScriptName(uint32 position) {
    static const char* const kNames[9] = {"ANtl", "ANtc", "ANtr", "ANlc", "ANct", "ANrc", "ANbl", "ANbc", "ANbr"};
    return IsHandlePosition(position) ? kNames[position] : "";
}

namespace {
// Extents are computed in floating point, so a side that should be zero may come out slightly off.
// This is an absolute tolerance in the units of the bounds, not one relative to their size.
constexpr ZQReal kFlat = 1e-8;
} // namespace

bool BoundsArePoint(const ZQRect& b) { return std::abs(b.Width()) < kFlat && std::abs(b.Height()) < kFlat; }
// Exactly one side may be flat: a width of 50 with a height of 0 is a line, while 0 by 0 is a
// point and is ruled out first.
bool BoundsAreLine(const ZQRect& b) {
    return !BoundsArePoint(b) && (std::abs(b.Width()) < kFlat || std::abs(b.Height()) < kFlat);
}
ZQLine LineOfBounds(const ZQRect& b) {
    // Height is tested before width, so bounds that are a point also end here, as a line of almost
    // no length. Using the top for both ends makes the line exactly level even when the height is
    // a tiny nonzero value. Bounds with neither side flat fall through to the diagonal from top
    // left to bottom right.
    if (std::abs(b.Height()) < kFlat) return ZQLine{{b.left, b.top}, {b.right, b.top}};
    if (std::abs(b.Width()) < kFlat) return ZQLine{{b.left, b.top}, {b.left, b.bottom}};
    return ZQLine{{b.left, b.top}, {b.right, b.bottom}};
}

namespace qvh::detail {
namespace {

// The symbol's reach around its point, in window pixels: the arms end six
// pixels out; one pixel more keeps antialiased edges inside.
constexpr ZQReal kSymbolReach = 7.0;

// A plain store for one view's state. The setters neither check their values nor redraw or keep
// the fields consistent with each other; ReferencePointUtils does that work around them.
class HostReferencePointData final : public CZQUnknown<IReferencePointData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void SetPositionAndPoint(uint32 position, const ZQPoint& point) override {
        fPosition = position;
        fPoint = point;
    }
    ZQPoint GetPoint() const override { return fPoint; }
    void SetCustomOffset(const ZQPoint& offset) override { fOffset = offset; }
    uint32 GetPosition() const override { return fPosition; }
    ZQPoint GetCustomOffset() const override { return fOffset; }
    void SetBounds(const ZQRect& bounds) override { fBounds = bounds; }
    ZQRect GetBounds() const override { return fBounds; }
    void SetShown(bool16 shown) override { fShown = shown != 0; }
    bool16 GetShown() const override { return fShown ? 1 : 0; }
    void SetItems(const UIDList& items) override { fItems = items; }
    UIDList GetItems() const override { return fItems; }

private:
    // Nothing selected yet: no point to stand on.
    uint32 fPosition = kRefNone;
    ZQPoint fPoint{};
    ZQPoint fOffset{};
    ZQRect fBounds{};
    bool fShown = false;
    // The items the stored point was computed for, which IsUpToDate compares with the current
    // selection.
    UIDList fItems;
};

// The session's default position, the centre when it names no handle.
uint32 SessionDefaultPosition() {
    ISession* session = GetExecutionContextSession();
    // Each step accepts a null from the one before, so a missing session, workspace or preference
    // ends in the centre and not in a failure.
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<IDefaultRefPointPosition> preference(workspace.get(), IID_IDEFAULTREFPOINTPOSITION);
    const uint32 position = preference ? preference->GetPosition() : kRefCenter;
    return IsHandlePosition(position) ? position : kRefCenter;
}

// The page items the view selects, in selection order.
UIDList SelectedItems(ILayoutCmdTarget* view) {
    Utils<ISelectionUtils> selection;
    InterfacePtr<ISelectionManager> manager(selection && view ? selection->QueryViewSelectionManager(view) : nullptr);
    InterfacePtr<ILayoutTarget> target(manager ? static_cast<ILayoutTarget*>(manager->QuerySuite(IID_ILAYOUTTARGET))
                                               : nullptr);
    // With a manager but no layout target, the empty list still carries the manager's database,
    // because IsUpToDate compares databases as well as items.
    return target ? target->GetItemList() : UIDList(manager ? manager->GetDataBase() : nullptr);
}

class ItemReferencePointUtils final : public CZQUnknown<IItemReferencePointUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // Measures in pasteboard space whatever the caller passes, as the last two parameters are
    // ignored. The bounds are written even for an empty list, as a zero rectangle, so the caller's
    // variable is set in every case. A position that is no handle yields the centre, which
    // ChangePosition relies on for custom points.
    ZQPoint GetReferencePoint(uint32 position, const UIDList& items, ZQRect* bounds, int32*,
                              const Transform::CoordinateSpace*) override {
        ZQRect box{};
        Utils<IBoundsUtils> boundsUtils;
        if (!items.IsEmpty() && boundsUtils) box = boundsUtils->GetBounds(items, kPasteboardSpace, ZQMatrix{}, 1);
        if (bounds) *bounds = box;
        if (items.IsEmpty()) return ZQPoint{};
        return PointOfPosition(box, position);
    }
    // Handles and positions share the same numbers, so a valid handle passes through unchanged and
    // anything else counts as custom. The way back has no handle for a custom position and answers
    // -1.
    uint32 GetPositionOfHandle(uint32 handle) override { return IsHandlePosition(handle) ? handle : kRefCustom; }
    int32 GetHandleOfPosition(uint32 position) override {
        return IsHandlePosition(position) ? static_cast<int32>(position) : -1;
    }
};

class ReferencePointUtils final : public CZQUnknown<IReferencePointUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    // Returns a counted reference that the caller must release; the methods here hand it to an
    // InterfacePtr. A null view gives null, which lets the other methods check only the result.
    IReferencePointData* QueryReferencePointData(ILayoutCmdTarget* view) override {
        return view ? static_cast<IReferencePointData*>(view->QueryInterface(IID_IREFERENCEPOINTDATA)) : nullptr;
    }
    void ShowReferencePoint(ILayoutCmdTarget* view) override { SetShown(view, true); }
    void HideReferencePoint(ILayoutCmdTarget* view) override { SetShown(view, false); }
    bool16 IsReferencePointShown(ILayoutCmdTarget* view) override {
        InterfacePtr<IReferencePointData> data(QueryReferencePointData(view));
        // The flag alone is not enough: it may be set while there is no position or no items, and
        // then nothing is on screen.
        return data && data->GetShown() && data->GetPosition() != kRefNone && !data->GetItems().IsEmpty() ? 1 : 0;
    }
    bool16 IsUpToDate(ILayoutCmdTarget* view) override {
        InterfacePtr<IReferencePointData> data(QueryReferencePointData(view));
        // A view without this state has nothing to refresh, so it counts as current.
        if (!data) return 1;
        const UIDList stored = data->GetItems(), now = SelectedItems(view);
        // The item lists are compared as they stand, order included, so the same items selected in
        // another order call for a refresh.
        return stored.GetDataBase() == now.GetDataBase() && stored.Items() == now.Items() ? 1 : 0;
    }
    ErrorCode Refresh(ILayoutCmdTarget* view) override {
        InterfacePtr<IReferencePointData> data(QueryReferencePointData(view));
        if (!data) return kFailure;
        const UIDList items = SelectedItems(view);
        uint32 position = data->GetPosition();
        // Only a handle position survives a change of selection. The initial kRefNone, and any
        // other position that is no handle, gives way to the session default before the point is
        // recomputed.
        if (!IsHandlePosition(position)) position = SessionDefaultPosition();
        return ChangePosition(view, position, items);
    }
    ErrorCode ChangePosition(ILayoutCmdTarget* view, uint32 position, const UIDList& items) override {
        InterfacePtr<IReferencePointData> data(QueryReferencePointData(view));
        if (!data) return kFailure;
        Utils<IItemReferencePointUtils> itemPoints;
        ZQRect bounds{};
        ZQPoint point = itemPoints ? itemPoints->GetReferencePoint(position, items, &bounds) : ZQPoint{};
        // A custom point keeps its offset from the centre of the items.
        if (position == kRefCustom && !items.IsEmpty()) point = point + data->GetCustomOffset();
        return Process(view, position, point, bounds, items);
    }
    ErrorCode ApplyPosition(ILayoutCmdTarget* view, uint32 position, const ZQPoint& point, const ZQRect* bounds) override {
        InterfacePtr<IReferencePointData> data(QueryReferencePointData(view));
        if (!data) return kFailure;
        // Null bounds mean that the stored ones stay. The items come from the current selection,
        // not from the stored list, so a successful call also brings the state up to date.
        return Process(view, position, point, bounds ? *bounds : data->GetBounds(), SelectedItems(view));
    }
    void SetPositionAndPoint(ILayoutCmdTarget* view, uint32 position, const ZQPoint& point) override {
        // Writes the data directly without going through Process: items, bounds and offset keep
        // their values and no area is invalidated.
        if (InterfacePtr<IReferencePointData> data{QueryReferencePointData(view)}) data->SetPositionAndPoint(position, point);
    }
    ZQPoint GetPoint(ILayoutCmdTarget* view) override {
        InterfacePtr<IReferencePointData> data(QueryReferencePointData(view));
        return data ? data->GetPoint() : ZQPoint{};
    }
    void SetCustomOffset(ILayoutCmdTarget* view, const ZQPoint& offset) override {
        if (InterfacePtr<IReferencePointData> data{QueryReferencePointData(view)}) data->SetCustomOffset(offset);
    }
    void SetBounds(ILayoutCmdTarget* view, const ZQRect& bounds) override {
        if (InterfacePtr<IReferencePointData> data{QueryReferencePointData(view)}) data->SetBounds(bounds);
    }
    ZQRect GetBounds(ILayoutCmdTarget* view) override {
        InterfacePtr<IReferencePointData> data(QueryReferencePointData(view));
        return data ? data->GetBounds() : ZQRect{};
    }
    Transform::TransformOrigin GetTransformOrigin(ILayoutCmdTarget* view) override {
        // The origin is declared in pasteboard coordinates because GetReferencePoint measures the
        // items in that space; the two must change together.
        return Transform::TransformOrigin{Transform::PasteboardCoordinates(), GetPoint(view)};
    }

private:
    void SetShown(ILayoutCmdTarget* view, bool shown) {
        InterfacePtr<IReferencePointData> data(QueryReferencePointData(view));
        // Repeating the current state returns early and so causes no needless redraw.
        if (!data || (data->GetShown() != 0) == shown) return;
        data->SetShown(shown ? 1 : 0);
        // The symbol appears or goes: its area is drawn again.
        InterfacePtr<IControlView> controlView(view, IID_ICONTROLVIEW);
        // The flag is already stored at this point; these tests only skip the invalidation when no
        // symbol would be visible.
        if (!controlView || data->GetPosition() == kRefNone || data->GetItems().IsEmpty()) return;
        Utils<IReferencePointDrawUtils> draw;
        if (!draw) return;
        ZQPoint at = data->GetPoint();
        controlView->ContentToWindowTransform(at);
        const ZQRect area = draw->GetWindowBounds(at);
        const RECT r{static_cast<LONG>(area.left), static_cast<LONG>(area.top), static_cast<LONG>(area.right),
                     static_cast<LONG>(area.bottom)};
        controlView->InvalidateRect(&r);
    }

    // The view's state changes only through the command.
    ErrorCode Process(ILayoutCmdTarget* view, uint32 position, const ZQPoint& point, const ZQRect& bounds,
                      const UIDList& items) {
        InterfacePtr<IReferencePointData> data(QueryReferencePointData(view));
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kMoveReferencePointCmdBoss));
        InterfacePtr<IMoveReferencePointCmdData> cmdData(command.get(), IID_IMOVEREFERENCEPOINTCMDDATA);
        // The command is used only after this check, since a null command leaves cmdData null too.
        if (!data || !cmdData) return kFailure;
        cmdData->Set(view, position, point, bounds);
        command->SetItemList(items);
        const ErrorCode result = CmdUtils::ProcessCommand(command.get());
        // The items are recorded only after success. If the command fails, the old list stays, and
        // IsUpToDate goes on reporting a selection that differs from it.
        if (result == kSuccess) data->SetItems(items);
        return result;
    }
};

class ReferencePointDrawUtils final : public CZQUnknown<IReferencePointDrawUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    void DrawReferencePoint(GraphicsData* gd, const ZQPoint& point) override {
        IGraphicsPort* port = gd ? gd->graphicsPort : nullptr;
        if (!port) return;
        const ZQPoint c = gd->contentToWindow.Transform(point);
        // Moves the centre to the middle of a pixel, so the one-pixel strokes of the cross fill
        // whole pixels: 10.3 becomes 10.5, and the vertical arm covers 10 to 11.
        const ZQReal x = std::floor(c.x) + 0.5, y = std::floor(c.y) + 0.5;
        port->Save();
        // The point is already in window pixels, so drawing goes through an identity matrix. This
        // keeps the symbol the same size at every zoom; Save and Restore shield the caller's
        // matrix and pen.
        port->SetCurrentMatrix(ZQMatrix{});
        // A dark ring and cross with a light halo, readable on any page.
        for (int pass = 0; pass < 2; ++pass) {
            port->NewPath();
            port->MoveTo(x + 3.5, y);
            for (int i = 1; i <= 16; ++i) {
                // Sixteen steps of an eighth of pi make a full turn, so the last segment ends
                // where the path started and closes the ring.
                const ZQReal a = i * 3.14159265358979323846 / 8;
                port->LineTo(x + 3.5 * std::cos(a), y + 3.5 * std::sin(a));
            }
            port->MoveTo(x - 6, y);
            port->LineTo(x + 6, y);
            port->MoveTo(x, y - 6);
            port->LineTo(x, y + 6);
            // The wide white pass must come first: the thin black one then covers its middle and
            // leaves one pixel of white on either side.
            if (pass == 0) {
                port->SetLineWidth(3.0);
                port->SetRGBColor(1, 1, 1);
            } else {
                port->SetLineWidth(1.0);
                port->SetRGBColor(0, 0, 0);
            }
            port->Stroke();
        }
        port->Restore();
    }

    void InvalidateReferencePoint(GraphicsData* gd, const ZQPoint& point, bool16 redraw) override {
        if (!gd) return;
        const ZQRect area = GetWindowBounds(gd->contentToWindow.Transform(point));
        // The invalidation target takes precedence over the control view, and only it receives the
        // redraw flag.
        if (gd->invalidationTarget) {
            gd->invalidationTarget->InvalidateRect(&area, redraw != 0);
        } else if (gd->controlView) {
            // The edges are whole numbers, because GetWindowBounds rounds down and adds whole
            // pixels, so the casts lose nothing.
            const RECT r{static_cast<LONG>(area.left), static_cast<LONG>(area.top), static_cast<LONG>(area.right),
                         static_cast<LONG>(area.bottom)};
            gd->controlView->InvalidateRect(&r);
        }
    }

    ZQRect GetReferencePointBounds(GraphicsData* gd, const ZQPoint& point) override {
        if (!gd) return {};
        const ZQRect window = GetWindowBounds(gd->contentToWindow.Transform(point));
        // The symbol has a fixed size in pixels, so its size in content units depends on the zoom:
        // at a scale of 2, the 15 pixels become 7.5 units.
        return gd->contentToWindow.Inverse().Transform(window);
    }

    ZQRect GetWindowBounds(const ZQPoint& c) override {
        const ZQReal x = std::floor(c.x), y = std::floor(c.y);
        // The extra 1 on the right and bottom counts the centre pixel itself. For 10.3 the area
        // runs from 3 to 18, centred on the 10.5 where DrawReferencePoint puts the symbol. If the
        // symbol grows, kSymbolReach must grow too, or parts of it stay behind after a redraw.
        return ZQRect{x - kSymbolReach, y - kSymbolReach, x + kSymbolReach + 1, y + kSymbolReach + 1};
    }
};

// The ids registered here must match those in the table below. The three utility classes join
// kUtilsBoss, while the data class is only registered, because it is queried from a view and not
// from the utilities.
void Contribute(HostBossContribution& all) {
    RegisterHostImplementation<HostReferencePointData>(kHostReferencePointDataImpl);
    RegisterHostImplementation<ReferencePointUtils>(kReferencePointUtilsImpl);
    RegisterHostImplementation<ItemReferencePointUtils>(kItemReferencePointUtilsImpl);
    RegisterHostImplementation<ReferencePointDrawUtils>(kReferencePointDrawUtilsImpl);
    all.addIns.push_back({kUtilsBoss,
                          {{IID_IREFERENCEPOINTUTILS, kReferencePointUtilsImpl},
                           {IID_IITEMREFERENCEPOINTUTILS, kItemReferencePointUtilsImpl},
                           {IID_IREFERENCEPOINTDRAWUTILS, kReferencePointDrawUtilsImpl}}});
}

// Constructed during static initialisation, so Contribute is handed over without any explicit
// call.
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail
