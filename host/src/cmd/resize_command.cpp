// The resize command (11304, data IID_IRESIZECMDDATA) and the compound command (kCompoundCmdBoss,
// list IID_ICOMMANDLISTDATA).
#include <cmath>
#include <set>
#include <vector>

#include "../doc/doc_objects.h"
#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "cmd/command.h"
#include "cmd/command_data.h"
#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/page_item.h"
#include "doc/page_item_notices.h"
#include "ids/host_class_ids.h"
#include "ids/host_impl_ids.h"
#include "om/utils.h"
#include "subj/subject.h"

namespace qvh::detail {
namespace {

// Carries the arguments of one resize from the caller to ResizeCmd, which reads them back through
// IResizeCmdData.
class ResizeCmdData final : public CZQUnknown<IResizeCmdData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // The unnamed integer is accepted for the interface's sake and not stored.
    void Set(const Transform::CoordinateSpace& space, int32_t, const Transform::TransformOrigin& origin,
             const Transform::ResizeValue& value, bool16 flag) override {
        fSpace = space;
        fOrigin = origin;
        fValue = value;
        fFlag = flag;
    }
    Transform::CoordinateSpace GetCoordinateSpace() const override { return fSpace; }
    Transform::TransformOrigin GetOrigin() const override { return fOrigin; }
    Transform::ResizeValue GetValue() const override { return fValue; }
    bool16 GetFlag() const override { return fFlag; }
    // Set does not touch this value, so the two may be called in either order. Left at 0, the new
    // size goes to the paths where that is possible.
    void SetScalesContent(bool16 scales) override { fScalesContent = scales; }
    bool16 ScalesContent() const override { return fScalesContent; }

private:
    Transform::CoordinateSpace fSpace{kInnerSpace, {}};
    Transform::TransformOrigin fOrigin;
    Transform::ResizeValue fValue;
    bool16 fFlag = 1;
    bool16 fScalesContent = 0;
};

// Returns void so that Do can report and leave in one statement, as in "return Fail(...)".
void Fail(const std::string& why) { ErrorUtils::ZQSetGlobalErrorCode(kFailure, "Resize: " + why); }

// Smaller than this is no size at all.
constexpr ZQReal kLeast = 1e-6;

bool Finite(const ZQMatrix& m) {
    for (ZQReal v : {m.a, m.b, m.c, m.d, m.tx, m.ty})
        if (!std::isfinite(v)) return false;
    return true;
}

// A point's coordinates in an object's inner space, from the origin's space.
ZQPoint OriginInner(const Transform::TransformOrigin& origin, const ITransform* transform) {
    // Only the inner kind is treated apart; any other kind of origin space is read as the
    // pasteboard.
    ZQMatrix toOrigin = origin.space.matrix;
    if (origin.space.kind == kInnerSpace) return toOrigin.Inverse().Transform(origin.point);
    const ZQMatrix innerToPasteboard = InnerToPasteboardMatrix(transform);
    // The bracket leads from inner coordinates through the pasteboard to the origin's space. Its
    // inverse brings the point back the other way.
    return (innerToPasteboard * toOrigin).Inverse().Transform(origin.point);
}

// Every point of the paths, anchors and direction points, moved by `m`.
void ReshapePaths(IPathGeometry* geometry, const ZQMatrix& m) {
    // New paths are gathered in full and set in one call, so the geometry is not altered while it
    // is still being read. Each path keeps its open or closed state.
    std::vector<std::vector<ZQPathPoint>> paths;
    std::vector<bool16> open;
    for (int32_t p = 0; p < geometry->GetNumPaths(); ++p) {
        std::vector<ZQPathPoint> points;
        for (int32_t i = 0; i < geometry->GetNumPoints(p); ++i) {
            ZQPathPoint point = geometry->GetPathPoint(p, i);
            point.anchor = m.Transform(point.anchor);
            point.left = m.Transform(point.left);
            point.right = m.Transform(point.right);
            points.push_back(point);
        }
        paths.push_back(std::move(points));
        open.push_back(geometry->IsPathOpen(p));
    }
    geometry->SetPaths(paths, open);
}

class ResizeCmd final : public Command {
public:
    using Command::Command;

protected:
    // Works in two passes. The first computes a Change for each item and holds every return on
    // failure; the second writes them. Keep new checks in the first pass, or a failure could leave
    // some items resized and others not.
    void Do() override {
        InterfacePtr<IResizeCmdData> data(this, IID_IRESIZECMDDATA);
        if (!data) return Fail("no size given");
        IDataBase* db = GetItemList()->GetDataBase();
        if (!db || GetItemList()->IsEmpty()) return Fail("no items given");
        const auto space = data->GetCoordinateSpace();
        const auto origin = data->GetOrigin();
        const auto value = data->GetValue();
        // Signs are dropped, so a size of -50 resizes to 50 and does not mirror the item.
        const ZQReal w = std::fabs(value.value1), h = std::fabs(value.value2);
        // The finiteness test is needed besides the lower bound, because NaN compares false with
        // everything and would slip past it.
        if (!std::isfinite(w) || !std::isfinite(h) || w < kLeast || h < kLeast)
            return Fail("the new size is not a size");
        if (!Finite(space.matrix) || !Finite(origin.space.matrix) || !std::isfinite(origin.point.x) ||
            !std::isfinite(origin.point.y))
            return Fail("the resize holds a value that is not a finite number");
        if (space.kind != kInnerSpace && space.kind != kPasteboardSpace)
            return Fail("unknown coordinate space kind " + std::to_string(space.kind));

        // An item resizes in one of two ways. Its paths take the new size
        // (each point moved in the item's own coordinates) and its transform
        // stays: a frame's content keeps its size and place, a stroke its
        // weight. Or, when the content is to scale with it (and for a
        // group, which has no paths of its own, or an item the change
        // would slant in its own coordinates), its transform takes the
        // change, and what lies inside follows.
        struct Change {
            InterfacePtr<ITransform> transform;
            // Written to the transform for every item, so it must be filled in even when only the
            // paths change.
            ZQMatrix matrix;
            // Set only for a page, and so marks in the second pass which changes carry a page
            // size.
            IZQUnknown* page = nullptr;
            ZQPoint pageSize;
            // Non-null exactly when the paths take the size; the range check and the second pass
            // both branch on it.
            InterfacePtr<IPathGeometry> paths;
            ZQMatrix pointsChange;
        };
        const bool scalesContent = data->ScalesContent() != 0;
        // The change in the item's own coordinates goes to its paths when
        // it keeps the box a box there.
        auto reshape = [&](Change& change, UID uid, const ZQMatrix& inner) {
            // Off-diagonal terms mean the change would slant the item in its own coordinates.
            // Doubling the pasteboard width of an item turned by 45 degrees gives terms of size
            // 0.5, so the transform takes it. Turned by 90 degrees they come out zero but for
            // rounding, which the tolerance absorbs, and the paths take it as a change of height.
            if (scalesContent || std::fabs(inner.b) > 1e-12 || std::fabs(inner.c) > 1e-12) return false;
            change.paths.reset(static_cast<IPathGeometry*>(db->Instantiate(uid, IID_IPATHGEOMETRY)));
            if (!change.paths || change.paths->GetNumPaths() == 0) {
                // The pointer must be cleared, since a non-null one would send this item down the
                // path branch later.
                change.paths.reset();
                return false;
            }
            change.pointsChange = inner;
            // The present matrix is kept as the one to write, so the second pass leaves the
            // transform's value as it was.
            change.matrix = change.transform->GetInnerToParentMatrix();
            return true;
        };
        std::vector<Change> changes;
        // Duplicates are dropped and the first order is kept. ReshapePaths reads the geometry at
        // the time of writing, so an item listed twice would otherwise be doubled twice and end up
        // four times as large.
        std::set<UID> seen;
        std::vector<UID> uids;
        for (UID uid : GetItemList()->Items())
            if (seen.insert(uid).second) uids.push_back(uid);

        // The pasteboard space resizes the items' common bounds about a
        // pasteboard point; the inner space each item's own box about the
        // point in its own coordinates.
        ZQRect common;
        if (space.kind == kPasteboardSpace) {
            for (UID uid : uids) {
                InterfacePtr<IGeometry> geometry(static_cast<IGeometry*>(db->Instantiate(uid, IID_IGEOMETRY)));
                InterfacePtr<ITransform> transform(static_cast<ITransform*>(db->Instantiate(uid, IID_ITRANSFORM)));
                if (!geometry || !transform) return Fail("UID " + std::to_string(uid.Get()) + " has no bounds");
                // Each box is measured in the space of the resize, that is on the pasteboard and
                // then through the space's matrix, so that boxes of items with different parents
                // can be joined.
                common = common.Union(
                    geometry->GetPathBoundingBox(InnerToPasteboardMatrix(transform.get()) * space.matrix));
            }
            // The width and height are divisors below. The limit applies to the joined box, so a
            // single item may be flat, such as a horizontal line, as long as the others give the
            // whole some height.
            if (common.Width() < kLeast || common.Height() < kLeast) return Fail("the items' bounds have no size");
        }
        for (UID uid : uids) {
            InterfacePtr<IGeometry> geometry(static_cast<IGeometry*>(db->Instantiate(uid, IID_IGEOMETRY)));
            InterfacePtr<ITransform> transform(static_cast<ITransform*>(db->Instantiate(uid, IID_ITRANSFORM)));
            if (!geometry || !transform) return Fail("UID " + std::to_string(uid.Get()) + " has no bounds");
            const bool page = db->GetClass(uid) == kPageBoss;
            // Has to be computed here, because the next statement moves the transform into the
            // Change and leaves the local pointer empty.
            const ZQMatrix innerToPasteboard = InnerToPasteboardMatrix(transform.get());
            Change change{std::move(transform), {}, nullptr, {}};
            if (space.kind == kInnerSpace) {
                // The box is this item's own, so with several items each one reaches the requested
                // size by its own factor.
                const ZQRect box = geometry->GetPathBoundingBox(space.matrix);
                if (box.Width() < kLeast || box.Height() < kLeast)
                    return Fail("UID " + std::to_string(uid.Get()) + " has bounds of no size");
                // OriginInner gives the point in inner coordinates; the space's matrix then takes
                // it to where the box was measured.
                const ZQPoint o = space.matrix.Transform(OriginInner(origin, change.transform.get()));
                // Shift the origin to zero, scale, shift back. With a box 100 wide, a new width of
                // 50 and the origin at x = 100, the factor is 0.5 and x = 80 goes to -20, then
                // -10, then 90.
                const ZQMatrix scale = ZQMatrix::Translation(-o.x, -o.y) *
                                       ZQMatrix::Scaling(w / box.Width(), h / box.Height()) *
                                       ZQMatrix::Translation(o.x, o.y);
                // Wraps the scale so that it can be applied to inner coordinates: into the space,
                // scale, and out again.
                const ZQMatrix inner = space.matrix * scale * space.matrix.Inverse();
                if (page) {
                    // A page's box is its size: it grows from the origin and
                    // moves so that the origin stays.
                    const ZQPoint size = GetPageSize(geometry.get());
                    // Shows where the page's corner lands, which becomes the page's shift. For a
                    // page 600 wide resized to 300 about x = 600, the corner moves to 300 and the
                    // size becomes 300, so the right edge is still at 600.
                    const ZQPoint lt = inner.Transform(ZQPoint{0, 0});
                    change.page = geometry.get();
                    change.pageSize = ZQPoint{size.x * inner.a, size.y * inner.d};
                    change.matrix = ZQMatrix::Translation(lt.x, lt.y) * change.transform->GetInnerToParentMatrix();
                } else if (!reshape(change, uid, inner)) {
                    // The change stands on the left, so it acts in the item's own coordinates
                    // before the existing placement in the parent.
                    change.matrix = inner * change.transform->GetInnerToParentMatrix();
                }
            } else {
                // The spread layout that follows a page resize is handled after the second pass,
                // and pages get there only through the inner space branch.
                if (page) return Fail("a page is resized in its own coordinates");
                // A pasteboard origin is taken out of its own matrix and into that of the resize.
                // Any other kind is used as it stands, as a point already in the space of the
                // resize.
                const ZQPoint o = origin.space.kind == kPasteboardSpace
                                      ? (origin.space.matrix.Inverse() * space.matrix).Transform(origin.point)
                                      : origin.point;
                // One scale serves all the items, so the distances between them change too. With
                // common bounds 200 wide, a new width of 400 and the origin at x = 0, an edge at
                // 150 moves to 300.
                const ZQMatrix scale = ZQMatrix::Translation(-o.x, -o.y) *
                                       ZQMatrix::Scaling(w / common.Width(), h / common.Height()) *
                                       ZQMatrix::Translation(o.x, o.y);
                const ZQMatrix toSpace = innerToPasteboard * space.matrix;
                // The shared scale, expressed in this item's inner coordinates. It differs from
                // item to item with their rotation and scale, and reshape decides from it which
                // way the item resizes.
                const ZQMatrix inner = toSpace * scale * toSpace.Inverse();
                if (!reshape(change, uid, inner))
                    change.matrix = inner * change.transform->GetInnerToParentMatrix();
            }
            // Finite inputs can still give an overflowing or collapsed matrix. The points' matrix
            // is only looked at when there are paths to apply it to.
            if (!Finite(change.matrix) || std::fabs(change.matrix.Determinant()) < 1e-12 ||
                (change.paths && (!Finite(change.pointsChange) || std::fabs(change.pointsChange.Determinant()) < 1e-12)))
                return Fail("the resize takes UID " + std::to_string(uid.Get()) + " out of range");
            changes.push_back(std::move(change));
        }
        // Sent when nothing can fail any more but nothing has changed yet, so listeners still see
        // the old places. DoNotify sends the same notice for the new ones.
        qvh::TellPageItemChange(this, kResizeCmdBoss, kPageItemTransformProtocol);
        bool pages = false;
        for (Change& change : changes) {
            change.transform->SetInnerToParentMatrix(change.matrix);
            if (change.paths) ReshapePaths(change.paths.get(), change.pointsChange);
            if (change.page) {
                SetPageSize(change.page, change.pageSize);
                pages = true;
            }
        }
        // Done once after the loop, so that the spreads are laid out from the final sizes of all
        // the pages.
        if (pages) {
            InterfacePtr<IDocument> doc(static_cast<IDocument*>(db->Instantiate(db->GetRootUID(), IID_IDOCUMENT)));
            if (doc) model::StackSpreads(doc.get());
        }
    }
    void DoNotify() override {
        qvh::TellDocumentChange(GetTargetDataBase(), kResizeCmdBoss, IID_ITRANSFORM, this);
        qvh::TellPageItemChange(this, kResizeCmdBoss, kPageItemTransformProtocol);
    }
    std::string CreateName() override { return "Resize"; }
};

// Keeps the commands in the order they were appended, which is the order CompoundCmd runs them in.
class CommandListData final : public CZQUnknown<ICommandListData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // Gives back the one reference that Append took for each entry.
    ~CommandListData() override {
        for (ICommand* command : fCommands) command->Release();
    }
    void Append(ICommand* command) override {
        // Null is never stored, so each index within Length yields a command and callers need not
        // test for it.
        if (!command) return;
        command->AddRef();
        fCommands.push_back(command);
    }
    int32_t Length() const override { return static_cast<int32_t>(fCommands.size()); }
    ICommand* GetCommand(int32_t index) const override {
        // An index out of range gives null instead of reading past the vector.
        return index >= 0 && index < Length() ? fCommands[static_cast<size_t>(index)] : nullptr;
    }

private:
    std::vector<ICommand*> fCommands;
};

class CompoundCmd final : public Command {
public:
    using Command::Command;

protected:
    // A failing command stops the loop, so those after it are not run. An empty list does nothing
    // and raises no error.
    void Do() override {
        InterfacePtr<ICommandListData> list(this, IID_ICOMMANDLISTDATA);
        if (!list) return;
        // Each runs as part of this command's step; the first failure leaves
        // the error set, and the processor undoes this command's changes.
        for (int32_t i = 0; i < list->Length(); ++i)
            if (CmdUtils::ProcessCommand(list->GetCommand(i)) != kSuccess) return;
    }
    // Searches the list in order for the first command that knows its database. A compound command
    // within the list answers through its own list in turn. The const_cast is there because the
    // interface query starts from a non-const object.
    IDataBase* Target() const {
        InterfacePtr<ICommandListData> list(const_cast<CompoundCmd*>(this), IID_ICOMMANDLISTDATA);
        for (int32_t i = 0; list && i < list->Length(); ++i)
            if (IDataBase* db = list->GetCommand(i)->GetTargetDataBase()) return db;
        return nullptr;
    }
    // The compound takes the name of its first command, so the order of the list also decides the
    // name shown.
    std::string CreateName() override {
        InterfacePtr<ICommandListData> list(this, IID_ICOMMANDLISTDATA);
        return list && list->Length() > 0 ? list->GetCommand(0)->GetName() : std::string();
    }

public:
    // A database set on the compound itself wins; only without one are the listed commands asked.
    IDataBase* GetTargetDataBase() const override {
        IDataBase* own = Command::GetTargetDataBase();
        return own ? own : Target();
    }
};

void Contribute(HostBossContribution& all) {
    RegisterHostImplementation<ResizeCmdData>(kResizeCmdDataImpl);
    RegisterHostImplementation<ResizeCmd>(kResizeCmdImpl);
    RegisterHostImplementation<CommandListData>(kCommandListDataImpl);
    RegisterHostImplementation<CompoundCmd>(kCompoundCmdImpl);
    all.bosses.push_back({kResizeCmdBoss,
                          std::nullopt,
                          {{IID_ICOMMAND, kResizeCmdImpl},
                           {IID_IRESIZECMDDATA, kResizeCmdDataImpl},
                           {IID_IBOUNDSCONSTRAINTCMDDATA, kBoundsConstraintCmdDataImpl}}});
    all.bosses.push_back(
        {kCompoundCmdBoss, std::nullopt, {{IID_ICOMMAND, kCompoundCmdImpl}, {IID_ICOMMANDLISTDATA, kCommandListDataImpl}}});
}

// Constructing this object during static initialisation is what hands Contribute over, so nothing
// else in the code has to call it by name.
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail
