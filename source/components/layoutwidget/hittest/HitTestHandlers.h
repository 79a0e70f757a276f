#pragma once
// The layout's hit-test handlers: what each decides when the host's walk
// hands it a node. One handler class does the deciding; a small policy value
// says how a handler differs from the host's base, and each registered
// handler is that class with its policy. The parts of a handler's name say
// what its policy holds:
//
// Ptr       the selection tool: a group is hit as a whole, a frame with
//           content through its content, a spline stroke first
// DirSel    the direct selection: the host's walk down to the leaf items
// Solid     a spline is hit on its filled area; groups and frames as page items
// TOP       text on path is hit (TOPOnlyPath: only its path, never its text)
// MP        master items shown on pages are hit
// OMP       master items are hit only on master spreads
// LL        items on locked layers and locked items are hit
// NoGuides  guides are never hit
// DD        every hit is collected: the walk never stops
#include "hittest/HitTestHandlerCommon.h"

// How a spline item is tested.
enum class SplineHitTest : uint8_t {
    kBase,           // the host's base test
    kPointer,        // the stroke first; a container stands in for its children
    kFilledArea,     // the stroke, the children inside the fill, then the fill
    kOutlineOnly,    // only the outline (and the children of a content-hit item)
    kExceptSplines,  // the base test without special treatment of containers
};

// How a group is tested.
enum class GroupHitTest : uint8_t {
    kPageItem,  // as any page item
    kPointer,   // a hit on any member hits the group
    kSolid,     // the group's painted bounds, else as kPointer
};

// How a text on path is tested.
enum class TextOnPathHitTest : uint8_t {
    kNone,         // never hit
    kWhenPresent,  // walked and tested when the shape carries one
    kAlways,       // walked and tested whatever the shape carries
    kPathOnly,     // only its path is stroke-tested
};

// How owned items (and anchored elements) are tested.
enum class OwnedItemHitTest : uint8_t {
    kNone,      // never hit
    kNarrowed,  // the owner, the hit rectangle narrowed to a small square
    kWhole,     // the owner, with the whole hit rectangle
};

// What sets a handler apart from the host's base handler.
struct HitTestPolicy {
    SplineHitTest spline = SplineHitTest::kBase;
    GroupHitTest group = GroupHitTest::kPageItem;
    TextOnPathHitTest textOnPath = TextOnPathHitTest::kNone;
    OwnedItemHitTest ownedItems = OwnedItemHitTest::kNone;
    // Anchored elements are tested as owned items with the whole rectangle.
    bool anchoredElements = false;
    MasterPageHandlerTreatment masterItems = kMasterItemsNotHit;
    LockedLayerTreatment lockedLayers = kLockedLayersSkipped;
    bool lockedItemsHit = false;
    // A spread walks its master items only when it is a master spread.
    bool spreadOfMastersOnly = false;
    bool guidesHit = true;
    // Every hit is recorded and no operation stops the walk.
    bool collectAll = false;
};

class PolicyHitTestHandler : public HitTestHandlerCommon {
public:
    PolicyHitTestHandler(IZQUnknown* boss, const HitTestPolicy& policy)
        : HitTestHandlerCommon(boss), fPolicy(policy) {}

    bool16 HandleSpread(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleSpreadLayer(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleInlineItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleSplineItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleMultiColumnFrameItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleFrameItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleGroupItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleGuideItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandlePage(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleImageItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleHTMLItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleEPSTextItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleEPSItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandlePICTItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleWMFItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandlePDFItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleTOPItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleOwnedItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleWaxAnchoredElementItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleParcelItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleUnknownItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 DoHandleSplineItem(IVisitorHelper* helper, IBaseVisitor* visitor, int32 lockedItemTreatment) override;

protected:
    // A click inside any member of a group hits the group.
    bool16 PointerGroupTest(IVisitorHelper* helper, IBaseVisitor* visitor);
    // The text on path walked and tested; `always` also when the walk
    // collects every hit or the shape has none; with `recordTOP` a hit
    // records the text on path.
    bool16 PointerTOPTest(IVisitorHelper* helper, IBaseVisitor* visitor, bool recordTOP, bool always = false);

private:
    // What the walk is told: the answer, or never stop when collecting all.
    bool16 Answer(bool16 hit) const { return fPolicy.collectAll ? bool16{0} : hit; }

    bool16 PointerSplineTest(IVisitorHelper* helper, IBaseVisitor* visitor);
    bool16 FilledAreaTest(IVisitorHelper* helper, IBaseVisitor* visitor);
    bool16 OutlineOnlyTest(IVisitorHelper* helper, IBaseVisitor* visitor);
    bool16 ExceptSplinesTest(IVisitorHelper* helper, IBaseVisitor* visitor, int32 lockedItemTreatment);
    bool16 SolidGroupTest(IVisitorHelper* helper, IBaseVisitor* visitor);
    bool16 PathOnlyTOPTest();
    bool16 CollectTOPTest(IVisitorHelper* helper, IBaseVisitor* visitor);
    // Owned items and anchored elements: their owner is hit unless one of
    // the candidates inside decides. The host's items have neither
    // interface, so no node reaches this test yet.
    bool16 OwnedItemTest(IVisitorHelper* helper, ZQIID ownerIID, bool narrowed);

    const HitTestPolicy& fPolicy;
};

// One registered handler: the handler class with its policy.
template <const HitTestPolicy& kPolicy>
class HitTestHandlerWith : public PolicyHitTestHandler {
public:
    explicit HitTestHandlerWith(IZQUnknown* boss) : PolicyHitTestHandler(boss, kPolicy) {}
};

// --- the policies of the registered handlers ---------------------------------

namespace hittestpolicy {
using S = SplineHitTest;
using T = TextOnPathHitTest;

inline constexpr HitTestPolicy kPtr{
    .spline = S::kPointer, .group = GroupHitTest::kPointer, .textOnPath = T::kWhenPresent};
inline constexpr HitTestPolicy kPtrOMP{.spline = S::kPointer,
                                       .group = GroupHitTest::kPointer,
                                       .textOnPath = T::kWhenPresent,
                                       .masterItems = kMasterItemsOnMastersOnlyAlt,
                                       .spreadOfMastersOnly = true};
inline constexpr HitTestPolicy kSolidGroup{
    .spline = S::kPointer, .group = GroupHitTest::kSolid, .textOnPath = T::kWhenPresent};

inline constexpr HitTestPolicy kDirSel{.textOnPath = T::kWhenPresent};
inline constexpr HitTestPolicy kDirSelOMP{
    .textOnPath = T::kWhenPresent, .masterItems = kMasterItemsOnMastersOnlyAlt, .spreadOfMastersOnly = true};
inline constexpr HitTestPolicy kDirSelMP{.textOnPath = T::kWhenPresent, .masterItems = kMasterItemsHit};
inline constexpr HitTestPolicy kDirSelMPLL{.textOnPath = T::kWhenPresent,
                                           .masterItems = kMasterItemsHit,
                                           .lockedLayers = kLockedLayersHit,
                                           .lockedItemsHit = true};
inline constexpr HitTestPolicy kDirSelNoGuides{.textOnPath = T::kWhenPresent, .guidesHit = false};
inline constexpr HitTestPolicy kDirSelGroup{.textOnPath = T::kWhenPresent};
inline constexpr HitTestPolicy kGroup{.textOnPath = T::kWhenPresent};
inline constexpr HitTestPolicy kDirSelExceptSplines{.spline = S::kExceptSplines, .textOnPath = T::kWhenPresent};
inline constexpr HitTestPolicy kDirSelExceptSplinesLL{.spline = S::kExceptSplines,
                                                      .textOnPath = T::kWhenPresent,
                                                      .lockedLayers = kLockedLayersHit,
                                                      .lockedItemsHit = true};

inline constexpr HitTestPolicy kSolid{.spline = S::kFilledArea, .textOnPath = T::kWhenPresent};
inline constexpr HitTestPolicy kSolidLL{
    .spline = S::kFilledArea, .textOnPath = T::kWhenPresent, .lockedLayers = kLockedLayersHit, .lockedItemsHit = true};
inline constexpr HitTestPolicy kSolidTOP{.spline = S::kFilledArea, .textOnPath = T::kWhenPresent};
inline constexpr HitTestPolicy kSolidTOPLL{
    .spline = S::kFilledArea, .textOnPath = T::kWhenPresent, .lockedLayers = kLockedLayersHit, .lockedItemsHit = true};
inline constexpr HitTestPolicy kSolidTOPMP{.spline = S::kFilledArea,
                                           .textOnPath = T::kWhenPresent,
                                           .ownedItems = OwnedItemHitTest::kNarrowed,
                                           .masterItems = kMasterItemsHit};
inline constexpr HitTestPolicy kSolidMP{.spline = S::kFilledArea,
                                        .textOnPath = T::kAlways,
                                        .ownedItems = OwnedItemHitTest::kWhole,
                                        .anchoredElements = true,
                                        .masterItems = kMasterItemsHit};
inline constexpr HitTestPolicy kSolidMPLL{.spline = S::kFilledArea,
                                          .textOnPath = T::kAlways,
                                          .ownedItems = OwnedItemHitTest::kWhole,
                                          .anchoredElements = true,
                                          .masterItems = kMasterItemsHit,
                                          .lockedLayers = kLockedLayersHit,
                                          .lockedItemsHit = true};
inline constexpr HitTestPolicy kSolidMPDD{.spline = S::kFilledArea,
                                          .textOnPath = T::kAlways,
                                          .ownedItems = OwnedItemHitTest::kWhole,
                                          .anchoredElements = true,
                                          .masterItems = kMasterItemsHit,
                                          .collectAll = true};
inline constexpr HitTestPolicy kPtrSolidTOPOMP{.spline = S::kFilledArea,
                                               .textOnPath = T::kWhenPresent,
                                               .masterItems = kMasterItemsOnMastersOnly,
                                               .spreadOfMastersOnly = true};
inline constexpr HitTestPolicy kSolidTOPOMP{.spline = S::kFilledArea,
                                            .textOnPath = T::kWhenPresent,
                                            .masterItems = kMasterItemsOnMastersOnly,
                                            .spreadOfMastersOnly = true};
inline constexpr HitTestPolicy kTOPOnlyPath{.spline = S::kOutlineOnly, .textOnPath = T::kPathOnly};
} // namespace hittestpolicy

using PtrHitTestHandlerImpl = HitTestHandlerWith<hittestpolicy::kPtr>;
using PtrOMPHitTestHandlerImpl = HitTestHandlerWith<hittestpolicy::kPtrOMP>;
using SolidGroupHitTestHandlerImpl = HitTestHandlerWith<hittestpolicy::kSolidGroup>;
using DirSelHitTestHandlerImpl = HitTestHandlerWith<hittestpolicy::kDirSel>;
using DirSelOMPHitTestHandlerImpl = HitTestHandlerWith<hittestpolicy::kDirSelOMP>;
using DirSelMPHitTestHandlerImpl = HitTestHandlerWith<hittestpolicy::kDirSelMP>;
using DirSelMPLLHitTestHandlerImpl = HitTestHandlerWith<hittestpolicy::kDirSelMPLL>;
using DirSelNoGuidesHitTestHandler = HitTestHandlerWith<hittestpolicy::kDirSelNoGuides>;
using DirSelGroupHitTestHandlerImpl = HitTestHandlerWith<hittestpolicy::kDirSelGroup>;
using GroupHitTestHandlerImpl = HitTestHandlerWith<hittestpolicy::kGroup>;
using DirSelExceptSplinesHitTestHandler = HitTestHandlerWith<hittestpolicy::kDirSelExceptSplines>;
using DirSelExceptSplinesLLHitTestHandler = HitTestHandlerWith<hittestpolicy::kDirSelExceptSplinesLL>;
using SolidHitTestHandlerImpl = HitTestHandlerWith<hittestpolicy::kSolid>;
using SolidLLHitTestHandlerImpl = HitTestHandlerWith<hittestpolicy::kSolidLL>;
using SolidTOPHitTestHandlerImpl = HitTestHandlerWith<hittestpolicy::kSolidTOP>;
using SolidTOPLLHitTestHandlerImpl = HitTestHandlerWith<hittestpolicy::kSolidTOPLL>;
using SolidTOPMPHitTestHandlerImpl = HitTestHandlerWith<hittestpolicy::kSolidTOPMP>;
using SolidMPHitTestHandlerImpl = HitTestHandlerWith<hittestpolicy::kSolidMP>;
using SolidMPLLHitTestHandlerImpl = HitTestHandlerWith<hittestpolicy::kSolidMPLL>;
using SolidMPDDHitTestHandlerImpl = HitTestHandlerWith<hittestpolicy::kSolidMPDD>;
using PtrSolidTOPOMPHitTestHandlerImpl = HitTestHandlerWith<hittestpolicy::kPtrSolidTOPOMP>;
using SolidTOPOMPHitTestHandlerImpl = HitTestHandlerWith<hittestpolicy::kSolidTOPOMP>;
using TOPOnlyPathHitTestHandlerImpl = HitTestHandlerWith<hittestpolicy::kTOPOnlyPath>;
