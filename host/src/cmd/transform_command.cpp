// The transform command (kTransformPageItemsCmdBoss) and its data (11304 the transform, IID_IBOUNDSCONSTRAINTCMDDATA the
// bounds constraint).
#include <atomic>
#include <cmath>
#include <set>
#include <vector>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "move_within_format.h"
#include "cmd/command.h"
#include "cmd/command_checker.h"
#include "doc/doc_utils.h"
#include "om/utils.h"
#include "doc/page_item_notices.h"
#include "cmd/command_data.h"
#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "ids/host_class_ids.h"
#include "ids/host_impl_ids.h"
#include "subj/subject.h"

namespace qvh::detail {
namespace {

class TransformCmdData : public CZQUnknown<ITransformCmdData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Set(const Transform::CoordinateSpace& space, const Transform::TransformOrigin& origin,
             const Transform::TransformValue& value, int32_t mode) override {
        fSpace = space;
        fOrigin = origin;
        fValue = value;
        fMode = mode;
    }
    Transform::CoordinateSpace GetCoordinateSpace() const override { return fSpace; }
    Transform::TransformOrigin GetOrigin() const override { return fOrigin; }
    Transform::TransformValue GetValue() const override { return fValue; }
    int32_t GetMode() const override { return fMode; }

private:
    Transform::CoordinateSpace fSpace;
    Transform::TransformOrigin fOrigin;
    Transform::TransformValue fValue;
    int32_t fMode = 2;
};

class BoundsConstraintCmdData : public CZQUnknown<IBoundsConstraintCmdData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Set(int32_t kind, const UIDRef* owner, const Transform::CoordinateSpace& space) override {
        fKind = kind;
        fOwner = owner ? *owner : UIDRef::gNull;
        fSpace = space;
    }
    int32_t GetKind() const override { return fKind; }
    UIDRef GetOwner() const override { return fOwner; }
    Transform::CoordinateSpace GetCoordinateSpace() const override { return fSpace; }
    int32_t GetConstraint(const UIDRef& item, ZQRect& rect, UIDRef& owner) const override {
        rect = ZQRect{};
        owner = UIDRef::gNull;
        if (fKind != 3) return 0;
        InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
        if (!hierarchy || hierarchy->GetSpreadUID() == kInvalidUID) return 0;
        owner = UIDRef(item.GetDataBase(), hierarchy->GetSpreadUID());
        rect = SpreadPasteboardBounds(owner);
        return rect.IsEmpty() ? 0 : 2;
    }

private:
    int32_t fKind = 0;
    UIDRef fOwner;
    Transform::CoordinateSpace fSpace;
};

// ---- the command

void Fail(const std::string& why) { ErrorUtils::ZQSetGlobalErrorCode(kFailure, "Transform: " + why); }

std::string UIDText(UID uid) { return "UID " + std::to_string(uid.Get()); }

bool IsKnownSpace(int32_t kind) { return kind >= kPasteboardSpace && kind <= kSpreadSpace; }

bool IsFinite(const ZQMatrix& m) {
    for (ZQReal v : {m.a, m.b, m.c, m.d, m.tx, m.ty})
        if (!std::isfinite(v)) return false;
    return true;
}

// A matrix whose determinant is this small flattens what it maps
// and cannot be taken back; it is refused.
constexpr ZQReal kSingular = 1e-12;
bool IsInvertible(const ZQMatrix& m) { return IsFinite(m) && std::fabs(m.Determinant()) > kSingular; }

// A page keeps a plain translation as its transform: its linear part within
// this of the identity counts as the identity.
constexpr ZQReal kTolerance = 1e-9;
bool IsTranslation(const ZQMatrix& m) {
    return std::fabs(m.a - 1) < kTolerance && std::fabs(m.b) < kTolerance && std::fabs(m.c) < kTolerance &&
           std::fabs(m.d - 1) < kTolerance;
}

// The quarter turns (0 to 3, counter-clockwise as seen on the y-down
// pasteboard) of a matrix whose linear part is one; -1 for any other.
int32_t QuarterTurns(const ZQMatrix& m) {
    const ZQMatrix turns[4] = {{1, 0, 0, 1, 0, 0}, {0, -1, 1, 0, 0, 0}, {-1, 0, 0, -1, 0, 0}, {0, 1, -1, 0, 0, 0}};
    for (int32_t i = 0; i < 4; ++i)
        if (std::fabs(m.a - turns[i].a) < kTolerance && std::fabs(m.b - turns[i].b) < kTolerance &&
            std::fabs(m.c - turns[i].c) < kTolerance && std::fabs(m.d - turns[i].d) < kTolerance)
            return i;
    return -1;
}

// An item's inner coordinates to the coordinates of `kind`.
ZQMatrix InnerTo(const ITransform* transform, int32_t kind) {
    switch (kind) {
    case kPasteboardSpace: return InnerToPasteboardMatrix(transform);
    case kParentSpace: return InnerToParentMatrix(transform);
    case kSpreadSpace: return InnerToSpreadMatrix(transform);
    default: return {};
    }
}

// What the command would do to its items: each item's new inner-to-parent
// matrix, the spreads it turns, and whether spreads are to be stacked again.
// Every item is checked and its new transform worked out before any
// change, so a refused item leaves all of them as they were.
struct TransformPlan {
    struct Change {
        InterfacePtr<ITransform> transform;
        ZQMatrix matrix;
        UID uid;
        bool page = false;
    };
    std::vector<Change> changes;
    std::vector<std::pair<InterfacePtr<ISpreadViewRotation>, int32_t>> turns;
    bool restack = false;
    Transform::TransformValue value;
};

// Empty `why`: the plan holds. Host choice: an item listed twice is
// transformed once.
std::string PlanTransform(ICommand* command, TransformPlan& plan) {
    InterfacePtr<ITransformCmdData> data(command, IID_ITRANSFORMCMDDATA);
    if (!data) return "no transform given";
    const UIDList* items = command->GetItemList();
    IDataBase* db = items ? items->GetDataBase() : nullptr;
    if (!db || items->IsEmpty()) return "no items given";
    const Transform::CoordinateSpace space = data->GetCoordinateSpace();
    const Transform::TransformOrigin origin = data->GetOrigin();
    const Transform::TransformValue value = data->GetValue();
    plan.value = value;
    if (!IsKnownSpace(space.kind)) return "unknown coordinate space kind " + std::to_string(space.kind);
    if (!IsKnownSpace(origin.space.kind))
        return "unknown coordinate space kind " + std::to_string(origin.space.kind) + " of the origin";
    if (data->GetMode() != 0 && data->GetMode() != 2) return "unknown transform mode " + std::to_string(data->GetMode());
    if (!IsFinite(space.matrix) || !IsFinite(origin.space.matrix) || !IsFinite(value.matrix) ||
        !std::isfinite(origin.point.x) || !std::isfinite(origin.point.y))
        return "the transform holds a value that is not a finite number";
    if (!IsInvertible(space.matrix) || !IsInvertible(origin.space.matrix) || !IsInvertible(value.matrix))
        return "the transform holds a matrix that cannot be inverted";
    std::set<UID> seen;
    for (UID uid : items->Items()) {
        if (!seen.insert(uid).second) continue;
        // A spread is not moved or reshaped: it is shown turned by the
        // quarter turns of the value, about the centre of its pages.
        InterfacePtr<ISpreadViewRotation> rotation(
            static_cast<ISpreadViewRotation*>(db->Instantiate(uid, IID_ISPREADVIEWROTATION)));
        if (rotation) {
            const int32_t quarters = QuarterTurns(value.matrix);
            if (quarters <= 0) return UIDText(uid) + " is a spread, and a spread can only be turned by quarter turns";
            plan.turns.emplace_back(std::move(rotation), quarters);
            continue;
        }
        const bool page = db->GetClass(uid) == kPageBoss;
        // A placed picture moves and scales within its frame.
        const bool content = db->GetClass(uid) == kImageItemBoss;
        InterfacePtr<IPageItemData> item(static_cast<IPageItemData*>(db->Instantiate(uid, IID_IPAGEITEMDATA)));
        InterfacePtr<ITransform> transform(static_cast<ITransform*>(db->Instantiate(uid, IID_ITRANSFORM)));
        if (!transform || (!page && !content && !item)) return UIDText(uid) + " is not a page or a page item";
        const ZQMatrix toSpace = InnerTo(transform.get(), space.kind) * space.matrix;
        const ZQMatrix toOriginSpace = InnerTo(transform.get(), origin.space.kind) * origin.space.matrix;
        if (!IsInvertible(toSpace) || !IsInvertible(toOriginSpace))
            return UIDText(uid) + " has no coordinates in the space of the transform";
        // The origin in the transform's space, then the value about it.
        const ZQPoint o = (toOriginSpace.Inverse() * toSpace).Transform(origin.point);
        const ZQMatrix inSpace = ZQMatrix::Translation(-o.x, -o.y) * value.matrix * ZQMatrix::Translation(o.x, o.y);
        // Inner -> space, transform there, back to inner, then on to the parent.
        ZQMatrix m = toSpace * inSpace * toSpace.Inverse() * transform->GetInnerToParentMatrix();
        if (!IsFinite(m)) return "the transform takes " + UIDText(uid) + " out of range";
        if (page) {
            // Pages are moved, never turned, scaled or skewed
            // (a page's size is its own; resizing is another command's).
            if (!IsTranslation(m)) return UIDText(uid) + " is a page, and a page can only be moved";
            m = ZQMatrix::Translation(m.tx, m.ty);
            plan.restack = true;
        }
        plan.changes.push_back({std::move(transform), m, uid, page});
    }
    if (!plan.turns.empty()) plan.restack = true;
    return {};
}

// Whether each changed page item would still lie on its spread's pasteboard
// (its path bounds within the pages' box grown by the pasteboard margins);
// empty when they all would. Pages and spreads are placed by the document
// and are not checked.
std::string CheckPlanOnPasteboard(IDataBase* db, const TransformPlan& plan) {
    Utils<IBoundsUtils> bounds;
    if (!bounds) return {};
    for (const auto& change : plan.changes) {
        if (change.page) continue;
        InterfacePtr<IHierarchy> hierarchy(static_cast<IHierarchy*>(db->Instantiate(change.uid, IID_IHIERARCHY)));
        if (!hierarchy || hierarchy->GetSpreadUID() == kInvalidUID) continue;
        const UIDRef spread(db, hierarchy->GetSpreadUID());
        const ZQRect pasteboard = SpreadPasteboardBounds(spread);
        if (pasteboard.IsEmpty()) continue;
        // The item's new inner-to-spread matrix: the new inner-to-parent,
        // then the parent's own way to the spread.
        const ZQMatrix parentToSpread =
            change.transform->GetInnerToParentMatrix().Inverse() * InnerToSpreadMatrix(change.transform.get());
        const ZQRect inner = bounds->GetBounds(UIDRef(db, change.uid), kInnerSpace, ZQMatrix{}, 1);
        if (inner == ZQRect{}) continue;  // no bounds of its own
        const ZQRect after = (change.matrix * parentToSpread).Transform(inner);
        if (!pasteboard.ContainsRect(after)) return UIDText(change.uid) + " would leave its spread's pasteboard";
    }
    return {};
}

std::atomic<int64_t> gCheckCount{0};

class TransformPageItemsCmd : public Command {
public:
    using Command::Command;

protected:
    void Do() override {
        TransformPlan plan;
        if (std::string why = PlanTransform(this, plan); !why.empty()) return Fail(why);
        IDataBase* db = GetItemList()->GetDataBase();
        auto& changes = plan.changes;
        const Transform::TransformValue& value = plan.value;
        bool restack = plan.restack;
        // A move stops, for all its items together, where a file stops
        // holding them; other transforms are checked when they are done.
        if (IsTranslation(value.matrix)) {
            std::vector<ZQMatrix> before;
            std::vector<ZQMatrix*> after;
            for (auto& change : changes) {
                before.push_back(change.transform->GetInnerToParentMatrix());
                after.push_back(&change.matrix);
            }
            KeepMoveWithinFormat(before, after);
        }
        qvh::TellPageItemChange(this, kTransformPageItemsCmdBoss, kPageItemTransformProtocol);  // where they were
        for (auto& change : changes) change.transform->SetInnerToParentMatrix(change.matrix);
        // A turned spread is drawn, hit and placed through its transform: a
        // spread that keeps its own transform turns it about its pages'
        // centre; the others are stacked again below, turned.
        for (auto& [rotation, quarters] : plan.turns) {
            rotation->SetQuarterTurns(rotation->GetQuarterTurns() + quarters);
            const UID spread = ::GetUID(rotation.get());
            if (!model::HasOwnTransform(db, spread)) continue;
            InterfacePtr<ITransform> transform(static_cast<ITransform*>(db->Instantiate(spread, IID_ITRANSFORM)));
            if (transform)
                transform->SetInnerToParentMatrix(model::SpreadTurnMatrix(db, spread, quarters) *
                                                  transform->GetInnerToParentMatrix());
        }
        // A moved page leaves the spread's items where they are
        // (callers move those with the page themselves); the spreads are placed
        // again, since the pages' bounds decide where each spread lies.
        if (restack) {
            InterfacePtr<IDocument> doc(static_cast<IDocument*>(db->Instantiate(db->GetRootUID(), IID_IDOCUMENT)));
            if (doc) model::StackSpreads(doc.get());
        }
    }
    void DoNotify() override {
        qvh::TellDocumentChange(GetTargetDataBase(), kTransformPageItemsCmdBoss, IID_ITRANSFORM, this);
        qvh::TellPageItemChange(this, kTransformPageItemsCmdBoss, kPageItemTransformProtocol);
    }
    std::string CreateName() override { return "Transform"; }
};

// The transform command's checker: the command may run when its data holds
// and every page item it changes stays on its spread's pasteboard.
class TransformCmdChecker : public CZQUnknown<ICommandChecker>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ErrorCode CheckCommand(bool16 quiet) override {
        ++gCheckCount;
        InterfacePtr<ICommand> command(this, IID_ICOMMAND);
        if (!command) return kFailure;
        TransformPlan plan;
        std::string why = PlanTransform(command.get(), plan);
        if (why.empty()) why = CheckPlanOnPasteboard(command->GetItemList()->GetDataBase(), plan);
        if (why.empty()) return kSuccess;
        if (!quiet) Fail(why);
        return kFailure;
    }
};

void Contribute(HostBossContribution& all) {
    RegisterHostImplementation<TransformCmdData>(kTransformCmdDataImpl);
    RegisterHostImplementation<BoundsConstraintCmdData>(kBoundsConstraintCmdDataImpl);
    RegisterHostImplementation<TransformPageItemsCmd>(kTransformPageItemsCmdImpl);
    RegisterHostImplementation<TransformCmdChecker>(kTransformCmdCheckerImpl);
    all.bosses.push_back({kTransformPageItemsCmdBoss,
                          std::nullopt,
                          {{IID_ICOMMAND, kTransformPageItemsCmdImpl},
                           {IID_ITRANSFORMCMDDATA, kTransformCmdDataImpl},
                           {IID_IBOUNDSCONSTRAINTCMDDATA, kBoundsConstraintCmdDataImpl},
                           {IID_ICOMMANDCHECKER, kTransformCmdCheckerImpl}}});
}

HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail

namespace qvh {
int64_t TransformCheckCount() { return detail::gCheckCount.load(); }
void ResetTransformCheckCount() { detail::gCheckCount = 0; }
} // namespace qvh
