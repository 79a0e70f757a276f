// The transform of selected path points (cmd/path_point_transform.h).
#include "cmd/path_point_transform.h"

#include <atomic>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "cmd/command_checker.h"
#include "cmd/command_data.h"
#include "cmd/path_commands.h"
#include "doc/database.h"
#include "doc/doc_utils.h"
#include "doc/document.h"
#include "doc/page_item.h"
#include "doc/page_item_notices.h"
#include "ids/host_iids.h"
#include "ids/host_impl_ids.h"
#include "runtime/alloc.h"

namespace qvh::detail {
namespace {

// A matrix counts as invertible only when its determinant is above this in size. A scale of 1e-7
// on both axes has a determinant of 1e-14 and is refused.
constexpr double kSingular = 1e-12;

// Process-wide tally of CheckCommand calls. It is atomic so that checks on different threads do
// not lose counts.
std::atomic<int64_t> gChecks{0};

class PathPointListCmdData final : public CZQUnknown<IPathPointListCmdData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // The list is copied in and replaces any earlier one. Get returns a reference into this
    // object, so it lasts no longer than the command's data does.
    void Set(const PathSelectionList& points) override { fPoints = points; }
    const PathSelectionList& Get() const override { return fPoints; }

private:
    PathSelectionList fPoints;
};

bool Finite(const ZQMatrix& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}
// Finite has to come first: an infinite determinant would pass the size test by itself.
bool Invertible(const ZQMatrix& m) { return Finite(m) && std::fabs(m.Determinant()) > kSingular; }
bool Finite(const ZQPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// An item's inner coordinates to the space of the transform.
ZQMatrix InnerToSpace(const ITransform* transform, const Transform::CoordinateSpace& space) {
    ZQMatrix m;
    // The matrix stays as constructed for inner space. The default branch serves the pasteboard
    // and also any kind not named above it.
    switch (space.kind) {
        case kInnerSpace: break;
        case kParentSpace: m = transform->GetInnerToParentMatrix(); break;
        case kSpreadSpace: m = InnerToSpreadMatrix(transform); break;
        default: m = InnerToPasteboardMatrix(transform); break;
    }
    // Matrices apply left to right, so the item's coordinates reach the space first and the
    // space's own matrix acts after that. The result may be singular; Plan tests it before
    // inverting.
    return m * space.matrix;
}

using Paths = std::vector<std::vector<ZQPathPoint>>;
using Opens = std::vector<bool16>;

// One item's paths after the transform.
struct ItemEdit {
    UIDRef item;
    // Holds all the item's paths, unselected points included, because SetPaths is given the whole
    // set at once.
    Paths paths;
    // Runs parallel to the paths: entry p says whether path p is open.
    Opens open;
};

// The paths of each item with its selected points transformed; empty (and
// why) when the data does not hold.
std::string Plan(ICommand* command, std::vector<ItemEdit>& edits) {
    // Reads the document but never writes to it, which lets the checker and Do share it. An empty
    // string means success. After a failure the edits may already hold earlier items, so callers
    // use them only when the string is empty.
    InterfacePtr<ITransformCmdData> data(command, IID_ITRANSFORMCMDDATA);
    InterfacePtr<IPathPointListCmdData> points(command, IID_IPATHPOINTLISTCMDDATA);
    const UIDList* items = command->GetItemList();
    if (!data || !points || !items || items->IsEmpty()) return "no points given";
    const Transform::CoordinateSpace space = data->GetCoordinateSpace();
    const Transform::TransformOrigin origin = data->GetOrigin();
    const ZQMatrix value = data->GetValue().matrix;
    if (!Invertible(value) || !Invertible(space.matrix) || !Finite(origin.point))
        return "the transform holds a value that is not a finite number or cannot be inverted";
    // Each edit is worked out from the geometry as it stands, so an item listed twice yields two
    // equal edits and is not transformed twice.
    for (int32_t i = 0; i < items->Length(); ++i) {
        const UIDRef item = items->GetRef(i);
        InterfacePtr<IPathGeometry> geometry(item, IID_IPATHGEOMETRY);
        InterfacePtr<ITransform> transform(item, IID_ITRANSFORM);
        if (!geometry || !transform) return "an item of the list has no paths";
        const ZQMatrix toSpace = InnerToSpace(transform.get(), space);
        const ZQMatrix toOrigin = InnerToSpace(transform.get(), origin.space);
        // Both matrices are inverted below. This also covers the origin's own matrix, which the
        // test before the loop leaves out.
        if (!Invertible(toSpace) || !Invertible(toOrigin)) return "an item has no coordinates in the transform's space";
        // Takes the origin from its own space back to the item's inner coordinates and on into the
        // transform's space, so the two spaces may differ.
        const ZQPoint o = (toOrigin.Inverse() * toSpace).Transform(origin.point);
        // Inner -> space, the value about the origin there, back to inner.
        const ZQMatrix m = toSpace * ZQMatrix::Translation(-o.x, -o.y) * value * ZQMatrix::Translation(o.x, o.y) *
                           toSpace.Inverse();
        // Starts as a plain copy of the geometry. Points that no selector names are written back
        // with the values read here.
        ItemEdit edit{item, {}, {}};
        for (int32_t p = 0; p < geometry->GetNumPaths(); ++p) {
            std::vector<ZQPathPoint> path;
            for (int32_t k = 0; k < geometry->GetNumPoints(p); ++k) path.push_back(geometry->GetPathPoint(p, k));
            edit.paths.push_back(std::move(path));
            edit.open.push_back(geometry->IsPathOpen(p));
        }
        // The anchors the selectors name, each once.
        std::set<std::pair<int32_t, int32_t>> anchors;
        // Selectors are checked against the paths as they are now, so one that refers to a point
        // since removed fails the whole command instead of indexing past the end.
        for (const PointSelector& s : points->Get().GetSelectors(item.GetUID())) {
            if (s.path < 0 || s.path >= static_cast<int32_t>(edit.paths.size())) return "a selected path is not there";
            const int32_t count = static_cast<int32_t>(edit.paths[static_cast<size_t>(s.path)].size());
            if (s.point < 0 || s.point >= count) return "a selected point is not there";
            // Neighbouring segments share an anchor: segments 0 and 1 both name anchor 1. Without
            // the set, a scale of 2 would reach that anchor twice and act as 4.
            anchors.insert({s.path, s.point});
            // A segment runs from its point to the next one, so both ends move. On a closed path
            // of 4 points, segment 1 adds anchors 1 and 2, while segment 3 wraps round and adds 3
            // and 0. An open path has no segment after its last point.
            if (s.kind == PointSelector::kSegment) {
                const bool closes = s.point + 1 == count;
                if (closes && edit.open[static_cast<size_t>(s.path)]) return "a selected segment is not there";
                anchors.insert({s.path, closes ? 0 : s.point + 1});
            }
        }
        for (const auto& [p, k] : anchors) {
            ZQPathPoint& point = edit.paths[static_cast<size_t>(p)][static_cast<size_t>(k)];
            // The direction points go through the same matrix as their anchor, so the handles turn
            // and scale with it.
            point.anchor = m.Transform(point.anchor);
            point.left = m.Transform(point.left);
            point.right = m.Transform(point.right);
            // Finite input can still overflow when multiplied, so the results are tested again.
            if (!Finite(point.anchor) || !Finite(point.left) || !Finite(point.right))
                return "the transform takes a point out of range";
        }
        edits.push_back(std::move(edit));
    }
    return {};
}

// Edges count as inside, so a point exactly on the border of the pasteboard is accepted.
bool Within(const ZQRect& r, const ZQPoint& p) {
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

// Whether each item's transformed paths stay on its spread's pasteboard.
std::string CheckOnPasteboard(const std::vector<ItemEdit>& edits) {
    for (const ItemEdit& edit : edits) {
        InterfacePtr<IHierarchy> hierarchy(edit.item, IID_IHIERARCHY);
        InterfacePtr<ITransform> transform(edit.item, IID_ITRANSFORM);
        // An item without a spread has no pasteboard to be measured against, so it passes.
        if (!hierarchy || !transform || hierarchy->GetSpreadUID() == kInvalidUID) continue;
        const ZQRect pasteboard = SpreadPasteboardBounds(UIDRef(edit.item.GetDataBase(), hierarchy->GetSpreadUID()));
        if (pasteboard.IsEmpty()) continue;
        const ZQMatrix toSpread = InnerToSpreadMatrix(transform.get());
        // Every point of the item is tested, not just the moved ones. A Bézier segment lies within
        // the hull of its anchors and direction points, so when these are inside the rectangle the
        // curve is too.
        for (const auto& path : edit.paths)
            for (const ZQPathPoint& point : path)
                for (const ZQPoint& p : {point.anchor, point.left, point.right})
                    if (!Within(pasteboard, toSpread.Transform(p))) return "a point would leave its spread's pasteboard";
    }
    return {};
}

class TransformPathPointsCmd : public Command {
public:
    using Command::Command;

protected:
    // The plan for all items is complete before the first write, so a failure on the last item
    // leaves the earlier ones untouched.
    void Do() override {
        std::vector<ItemEdit> edits;
        if (std::string why = Plan(this, edits); !why.empty()) {
            ErrorUtils::ZQSetGlobalErrorCode(kFailure, why);
            return;
        }
        // Told before the edit too: a view marks where the paths were painted.
        qvh::TellPageItemChange(this, ::GetClass(this), kPathGeometryProtocol);
        for (const ItemEdit& edit : edits) {
            InterfacePtr<IPathGeometry> geometry(edit.item, IID_IPATHGEOMETRY);
            if (geometry) geometry->SetPaths(edit.paths, edit.open);
        }
    }
    void DoNotify() override {
        // Set ahead of the notice, so that whoever receives it finds the command already marked as
        // done.
        SetCommandState(kDone);
        qvh::TellPageItemChange(this, ::GetClass(this), kPathGeometryProtocol);
    }
    std::string CreateName() override { return "Transform Points"; }
};

class TransformPathPointsCmdChecker final : public CZQUnknown<ICommandChecker>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // Makes the same plan as Do, adds the pasteboard test, and discards the edits; Do plans
    // afresh. The quiet flag only holds back the global error, the result is the same either way.
    ErrorCode CheckCommand(bool16 quiet) override {
        ++gChecks;
        // The checker sits on the same boss as the command, so the command is found by querying
        // from here.
        InterfacePtr<ICommand> command(this, IID_ICOMMAND);
        if (!command) return kFailure;
        std::vector<ItemEdit> edits;
        std::string why = Plan(command.get(), edits);
        if (why.empty()) why = CheckOnPasteboard(edits);
        if (why.empty()) return kSuccess;
        if (!quiet) ErrorUtils::ZQSetGlobalErrorCode(kFailure, why);
        return kFailure;
    }
};

void Contribute(HostBossContribution& all) {
    RegisterHostImplementation<PathPointListCmdData>(kPathPointListCmdDataImpl);
    RegisterHostImplementation<TransformPathPointsCmd>(kTransformPathPointsCmdImpl);
    RegisterHostImplementation<TransformPathPointsCmdChecker>(kTransformPathPointsCmdCheckerImpl);
    // Putting the command, its two data interfaces and the checker on one boss is what lets Plan
    // and CheckCommand find them by interface ID.
    all.bosses.push_back({kTransformPathPointsCmdBoss,
                          std::nullopt,
                          {{IID_ICOMMAND, kTransformPathPointsCmdImpl},
                           {IID_ITRANSFORMCMDDATA, kTransformCmdDataImpl},
                           {IID_IPATHPOINTLISTCMDDATA, kPathPointListCmdDataImpl},
                           {IID_ICOMMANDCHECKER, kTransformPathPointsCmdCheckerImpl}},
                          "TransformPathPointsCmd"});
}
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail

namespace qvh {
// The count is not reset in this code, so a caller interested in one operation compares readings
// from before and after it.
int64_t PathPointTransformCheckCount() { return detail::gChecks.load(); }
} // namespace qvh
