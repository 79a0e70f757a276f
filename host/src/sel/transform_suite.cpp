// The transform suite of the abstract selection (see sel/transform_suite.h).
#include "sel/transform_suite.h"

#include <cmath>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "doc/doc_utils.h"
#include "doc/page_item.h"
#include "ids/host_class_ids.h"
#include "ids/host_iids.h"
#include "om/utils.h"
#include "runtime/alloc.h"
#include "sel/layout_target.h"
#include "sel/selection.h"
#include "sel/scrap.h"

namespace qvh::detail {
namespace {

constexpr double kPi = 3.14159265358979323846;

class TransformSuite final : public CZQUnknown<ITransformSuite>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    int32_t GetSelectionKind() const override { return Items().IsEmpty() ? 0 : 1; }

    bool16 CanTransform(const Transform::CoordinateSpace&, int32_t) const override {
        const UIDList items = Items();
        if (items.IsEmpty()) return 0;
        for (UID uid : items.Items()) {
            InterfacePtr<IPageItemData> item(
                static_cast<IPageItemData*>(items.GetDataBase()->Instantiate(uid, IID_IPAGEITEMDATA)));
            if (!item || item->IsLocked()) return 0;
        }
        return 1;
    }

    void GetRotationAngles(const Transform::CoordinateSpace&, std::vector<double>& angles) const override {
        angles.clear();
        const UIDList items = Items();
        for (UID uid : items.Items()) {
            InterfacePtr<ITransform> transform(
                static_cast<ITransform*>(items.GetDataBase()->Instantiate(uid, IID_ITRANSFORM)));
            if (!transform) continue;
            const ZQMatrix m = transform->GetInnerToPasteboardMatrix();
            // The pasteboard's y runs down: a turn counter-clockwise as seen
            // lifts the x axis, which makes b negative.
            double degrees = std::atan2(-m.b, m.a) * 180.0 / kPi;
            if (degrees < 0) degrees += 360.0;
            // Within a rounding error of a whole turn is no turn.
            if (degrees > 360.0 - 1e-9) degrees = 0.0;
            angles.push_back(degrees);
        }
    }

    void GetScaleFactors(const Transform::CoordinateSpace&, std::vector<ZQPoint>& factors) const override {
        factors.clear();
        const UIDList items = Items();
        for (UID uid : items.Items()) {
            InterfacePtr<ITransform> transform(
                static_cast<ITransform*>(items.GetDataBase()->Instantiate(uid, IID_ITRANSFORM)));
            if (!transform) continue;
            const ZQMatrix m = transform->GetInnerToPasteboardMatrix();
            const double sx = std::hypot(m.a, m.b);
            // The determinant's sign says whether the item is mirrored.
            const double sy = sx > 0 ? (m.a * m.d - m.b * m.c) / sx : std::hypot(m.c, m.d);
            factors.push_back(ZQPoint{sx, sy});
        }
    }

    ErrorCode Transform(const Transform::CoordinateSpace& space, const Transform::ReferencePoint& reference,
                        const Transform::TransformValue& value, int32_t copy) override {
        UIDList items = Items();
        if (items.IsEmpty()) return kFailure;
        // A transformed copy: the copies are made where the items are, then
        // transformed; the items stay as they were.
        if (copy != 0 && !Duplicate(&items)) return kFailure;
        ZQPoint origin = reference.point;
        if (reference.kind == 2) {
            Utils<IBoundsUtils> bounds;
            const ZQRect box = bounds ? bounds->GetBounds(items, reference.space.kind, reference.space.matrix, 1) : ZQRect{};
            origin = ZQPoint{box.left + reference.point.x * box.Width(), box.top + reference.point.y * box.Height()};
        }
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTransformPageItemsCmdBoss));
        if (!command) return kFailure;
        command->SetItemList(items);
        InterfacePtr<ITransformCmdData> data(command.get(), IID_ITRANSFORMCMDDATA);
        InterfacePtr<IBoundsConstraintCmdData> constraint(command.get(), IID_IBOUNDSCONSTRAINTCMDDATA);
        if (!data) return kFailure;
        data->Set(space, Transform::TransformOrigin{reference.space, origin}, value, 2);
        if (constraint) constraint->Set(0, nullptr, space);
        return CmdUtils::ProcessCommand(command.get());
    }

private:
    // Replaces `items` by copies of them under their parents.
    static bool Duplicate(UIDList* items) {
        UIDList copies(items->GetDataBase());
        for (int32_t i = 0; i < items->Length(); ++i) {
            InterfacePtr<IHierarchy> hierarchy(items->GetRef(i), IID_IHIERARCHY);
            if (!hierarchy) return false;
            InterfacePtr<ICommand> duplicate(CmdUtils::CreateCommand(kDuplicateCmdBoss));
            InterfacePtr<ICopyToScrapCmdData> data(duplicate.get(), IID_ICOPYTOSCRAPCMDDATA);
            InterfacePtr<IDuplicateOffsetData> offset(duplicate.get(), IID_IDUPLICATEOFFSETDATA);
            if (!data) return false;
            // In place: the transform says where the copy goes.
            if (offset) offset->SetOffset(ZQPoint{0, 0});
            data->Set(duplicate.get(), new UIDList(items->GetRef(i)),
                      UIDRef(items->GetDataBase(), hierarchy->GetParentUID()), nullptr);
            if (CmdUtils::ProcessCommand(duplicate.get()) != kSuccess) return false;
            const UIDList* made = duplicate->GetItemList();
            for (int32_t k = 0; made && k < made->Length(); ++k) copies.Append(made->At(k));
        }
        *items = copies;
        return !copies.IsEmpty();
    }

    // The page items of the selection's layout target, in selection order.
    UIDList Items() const {
        InterfacePtr<ISelectionManager> manager(fBoss, IID_ISELECTIONMANAGER);
        InterfacePtr<ILayoutTarget> target(
            manager ? static_cast<ILayoutTarget*>(manager->QuerySuite(IID_ILAYOUTTARGET)) : nullptr);
        return target ? target->GetItemList() : UIDList();
    }
};

void Contribute(HostBossContribution& all) {
    RegisterHostImplementation<TransformSuite>(kTransformSuiteImpl);
    all.addIns.push_back({kAbstractSelectionBoss, {{IID_ITRANSFORMSUITE, kTransformSuiteImpl}}});
}

HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail
