// The commands of ruler guides (cmd/guide_commands.h).
#include "cmd/guide_commands.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "cmd/command_data.h"
#include "doc/database.h"
#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/page_item.h"
#include "doc/page_item_notices.h"
#include "doc/spread.h"
#include "files/document_file.h"
#include "ids/host_class_ids.h"
#include "ids/host_impl_ids.h"
#include "runtime/assert.h"

namespace qvh::detail {
namespace {

// Makes and moves ruler guides as undoable commands, whose parameters travel in data interfaces on
// the same boss. NewGuideCmd checks its data in full before it adds the guide and puts the new UID
// in the item list for DoNotify. The two move commands share one loop and differ only in how they
// turn the given point into a position. Failures go through the global error code, which makes
// ProcessCommand roll back a recorded command.
void Fail(const std::string& name, const std::string& why) {
    ErrorUtils::ZQSetGlobalErrorCode(kFailure, name + ": " + why);
}

// Gives an empty pointer for a null database or kInvalidUID instead of calling Instantiate, so
// lookups can be chained and tested once.
template <class T>
InterfacePtr<T> Get(IDataBase* db, UID uid, const ZQIID& iid) {
    return InterfacePtr<T>(static_cast<T*>(db && uid != kInvalidUID ? db->Instantiate(uid, iid) : nullptr));
}

// A position the document file can hold again.
ZQReal WithinFormat(ZQReal position) {
    // A NaN would pass through clamp unchanged, so the caller tests isfinite first.
    return std::clamp(position, -kMaxDocumentCoordinate, kMaxDocumentCoordinate);
}

// Carries the parameters of NewGuideCmd. Set leaves the pairing flag and the midpoint alone; they
// have setters of their own and keep their defaults otherwise.
class NewGuideCmdData : public CZQUnknown<INewGuideCmdData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Set(const UIDRef& layer, bool16 horizontal, ZQReal position, UID owner, bool16 ownerIsPage,
             ZQReal viewThreshold, UID color, bool16 byPageTool) override {
        fLayer = layer;
        fHorizontal = horizontal;
        fPosition = position;
        fOwner = owner;
        fOwnerIsPage = ownerIsPage;
        fThreshold = viewThreshold;
        fColor = color;
        fByPageTool = byPageTool;
    }
    void SetPairedWithNext(bool16 paired) override { fPaired = paired; }
    void SetMidpoint(ZQReal midpoint) override { fMidpoint = midpoint; }
    UIDRef GetLayer() const override { return fLayer; }
    bool16 IsHorizontal() const override { return fHorizontal; }
    ZQReal GetPosition() const override { return fPosition; }
    UID GetOwner() const override { return fOwner; }
    bool16 IsOwnerPage() const override { return fOwnerIsPage; }
    ZQReal GetViewThreshold() const override { return fThreshold; }
    UID GetColor() const override { return fColor; }
    bool16 IsByPageTool() const override { return fByPageTool; }
    bool16 IsPairedWithNext() const override { return fPaired; }
    ZQReal GetMidpoint() const override { return fMidpoint; }

private:
    UIDRef fLayer;
    bool16 fHorizontal = 1;
    ZQReal fPosition = 0;
    UID fOwner{0};
    bool16 fOwnerIsPage = 0;
    ZQReal fThreshold = 0;
    UID fColor{0};
    bool16 fByPageTool = 0;
    bool16 fPaired = 0;
    ZQReal fMidpoint = 0;
};

class GuideOffsetData : public CZQUnknown<IGuideOffsetData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Set(const ZQPoint& offset) override { fOffset = offset; }
    ZQPoint GetOffset() const override { return fOffset; }

private:
    ZQPoint fOffset{0, 0};
};

class MoveGuidesCmdData : public CZQUnknown<IMoveGuidesCmdData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Set(const ZQPoint& start) override { fStart = start; }
    ZQPoint GetStart() const override { return fStart; }

private:
    ZQPoint fStart{0, 0};
};

// Adds one guide to a guide layer. The caller names the layer, and Do finds the spread from it.
class NewGuideCmd : public Command {
public:
    using Command::Command;
    // ProcessCommand asks for the database before Do has put a guide in the item list, so the
    // answer comes from the layer; the base class is asked only if no layer is set.
    IDataBase* GetTargetDataBase() const override {
        InterfacePtr<INewGuideCmdData> data(fBoss, IID_INEWGUIDECMDDATA);
        IDataBase* db = data ? data->GetLayer().GetDataBase() : nullptr;
        return db ? db : Command::GetTargetDataBase();
    }

protected:
    void Do() override {
        const std::string name = "Add New Guide";
        InterfacePtr<INewGuideCmdData> data(this, IID_INEWGUIDECMDDATA);
        if (!data) return Fail(name, "no guide given");
        const UIDRef layerRef = data->GetLayer();
        IDataBase* db = layerRef.GetDataBase();
        auto layer = Get<ISpreadLayer>(db, layerRef.GetUID(), IID_ISPREADLAYER);
        // An unknown UID gives an empty pointer and fails here along with a layer of the wrong
        // sort.
        if (!layer || !layer->IsGuideLayer()) return Fail(name, "the layer is not a guide layer");
        auto layerTree = Get<IHierarchy>(db, layerRef.GetUID(), IID_IHIERARCHY);
        const UID spreadUID = layerTree ? layerTree->GetSpreadUID() : kInvalidUID;
        auto spread = Get<ISpread>(db, spreadUID, IID_ISPREAD);
        if (!spread) return Fail(name, "the layer lies on no spread");
        const ZQReal position = data->GetPosition();
        // NaN compares false with everything, so the range test alone would let it in. A position
        // out of range is refused here, whereas a move clamps it.
        if (!std::isfinite(position) || std::abs(position) > kMaxDocumentCoordinate)
            return Fail(name, "the position lies beyond the document's reach");
        const ZQReal threshold = data->GetViewThreshold();
        // Zero and kMaxGuideViewThreshold itself are both accepted.
        if (!std::isfinite(threshold) || threshold < 0 || threshold > model::kMaxGuideViewThreshold)
            return Fail(name, "the view threshold is out of range");
        // Stays 0 when the owner is not a page.
        UID page{0};
        if (data->IsOwnerPage()) {
            // A negative index means the page is not on the layer's spread, even if it exists
            // elsewhere in the document.
            if (spread->GetPageIndex(data->GetOwner()) < 0) return Fail(name, "the owner is not a page of the spread");
            page = data->GetOwner();
        }
        UID color = data->GetColor();
        // A colour whose UID has no class in this database does not fail the command; the guide is
        // made with kInvidUID instead.
        if (color != kInvalidUID && db->GetClass(color) == ClassID{0}) color = kInvalidUID;
        InterfacePtr<IDocument> document(static_cast<IDocument*>(db->Instantiate(db->GetRootUID(), IID_IDOCUMENT)));
        model::ItemSpec spec;
        spec.kind = "guide";
        spec.horizontal = data->IsHorizontal() != 0;
        spec.position = position;
        spec.ownerPage = page;
        spec.viewThreshold = threshold;
        spec.guideColor = color;
        const UID guide = model::AddItem(document.get(), layerRef.GetUID(), spec);
        if (guide == kInvalidUID) return Fail(name, "the host could not make the guide");
        // DoNotify announces the items of this list, so it must name the new guide by then.
        SetItemList(UIDList(db, guide));
    }
    void DoNotify() override {
        SetCommandState(kDone);
        qvh::TellPageItemChange(this, kItemsAddedMsg, kPageItemHierarchyProtocol);
    }
    std::string CreateName() override { return "Add New Guide"; }
};

// The move of guides: each guide of the item list to the position
// `NewPosition` gives it.
class MoveGuidesBase : public Command {
public:
    using Command::Command;

protected:
    // What `point` means is up to the subclass: a place on the pasteboard or an offset.
    virtual ZQReal NewPosition(IGuideData* guide, const ZQPoint& point, const ZQMatrix& pasteboardToSpread) const = 0;
    void Do() override {
        const std::string name = "Move Guide";
        InterfacePtr<IPointData> point(this, IID_IPOINTDATA);
        IDataBase* db = GetItemList()->GetDataBase();
        if (!point || !db) return Fail(name, "no guides or point given");
        // Sent before any guide moves, so listeners can still read the old positions; DoNotify
        // sends it again for the new ones.
        qvh::TellPageItemChange(this, kMoveGuideCmdBoss, kPageItemTransformProtocol);  // where the guides were
        // Guides are checked one by one, so a bad UID can fail the command after earlier guides
        // have moved. The rollback of the command's segment in ProcessCommand puts those back.
        for (UID uid : GetItemList()->Items()) {
            auto guide = Get<IGuideData>(db, uid, IID_IGUIDEDATA);
            auto tree = Get<IHierarchy>(db, uid, IID_IHIERARCHY);
            if (!guide || !tree) return Fail(name, "UID " + std::to_string(uid.Get()) + " is not a guide");
            auto spread = Get<ITransform>(db, tree->GetSpreadUID(), IID_ITRANSFORM);
            // Worked out anew for each guide, since the list may hold guides of several spreads.
            const ZQMatrix toSpread = spread ? spread->GetInnerToPasteboardMatrix().Inverse() : ZQMatrix{};
            const ZQReal position = NewPosition(guide.get(), point->GetPoint(), toSpread);
            // Must come before WithinFormat, which cannot catch a NaN.
            if (!std::isfinite(position)) return Fail(name, "the guide's new position is not a number");
            // Direction is passed back unchanged; only the position moves, held to the format's
            // limits.
            guide->Set(guide->IsHorizontal(), WithinFormat(position));
        }
    }
    void DoNotify() override {
        qvh::TellDocumentChange(GetTargetDataBase(), kMoveGuideCmdBoss, IID_IGUIDEDATA, this);
        qvh::TellPageItemChange(this, kMoveGuideCmdBoss, kPageItemTransformProtocol);
    }
    std::string CreateName() override { return "Move Guide"; }
};

// Takes the point as a pasteboard place and sets each guide there in its spread's coordinates. If
// the spread's origin lies at (0, 500) with no scaling, the point (30, 620) becomes (30, 120): a
// horizontal guide goes to 120, a vertical one to 30.
class MoveGuideCmd : public MoveGuidesBase {
public:
    using MoveGuidesBase::MoveGuidesBase;

protected:
    ZQReal NewPosition(IGuideData* guide, const ZQPoint& point, const ZQMatrix& toSpread) const override {
        const ZQPoint p = toSpread.Transform(point);
        return guide->IsHorizontal() ? p.y : p.x;
    }
};

// Takes the point as an offset, so guides keep their distances from one another. From 100 with
// offset (5, -20), a horizontal guide goes to 80 and a vertical one to 105. The offset is used as
// it is, without the spread's matrix.
class MoveGuidesCmd : public MoveGuidesBase {
public:
    using MoveGuidesBase::MoveGuidesBase;

protected:
    ZQReal NewPosition(IGuideData* guide, const ZQPoint& offset, const ZQMatrix&) const override {
        return guide->GetPosition() + (guide->IsHorizontal() ? offset.y : offset.x);
    }
};

// Ties each implementation to its ID and then lists the bosses that use those IDs.
void Contribute(HostBossContribution& all) {
    RegisterHostImplementation<NewGuideCmdData>(kNewGuideCmdDataImpl);
    RegisterHostImplementation<GuideOffsetData>(kGuideOffsetDataImpl);
    RegisterHostImplementation<MoveGuidesCmdData>(kMoveGuidesCmdDataImpl);
    RegisterHostImplementation<NewGuideCmd>(kNewGuideCmdImpl);
    RegisterHostImplementation<MoveGuideCmd>(kMoveGuideCmdImpl);
    RegisterHostImplementation<MoveGuidesCmd>(kMoveGuidesCmdImpl);
    auto& b = all.bosses;
    b.push_back({kNewGuideCmdBoss,
                 std::nullopt,
                 {{IID_ICOMMAND, kNewGuideCmdImpl}, {IID_INEWGUIDECMDDATA, kNewGuideCmdDataImpl}}});
    // IID_IPOINTDATA is required on both move bosses, as the shared Do fails without it.
    b.push_back({kMoveGuideCmdBoss,
                 std::nullopt,
                 {{IID_ICOMMAND, kMoveGuideCmdImpl},
                  {IID_IPOINTDATA, kPointDataImpl},
                  {IID_IINTDATA, kIntDataImpl},
                  {IID_IGUIDEOFFSETDATA, kGuideOffsetDataImpl}}});
    b.push_back({kMoveGuidesCmdBoss,
                 std::nullopt,
                 {{IID_ICOMMAND, kMoveGuidesCmdImpl},
                  {IID_IPOINTDATA, kPointDataImpl},
                  {IID_IINTDATA, kIntDataImpl},
                  {IID_IGUIDEOFFSETDATA, kGuideOffsetDataImpl},
                  {IID_IMOVEGUIDESCMDDATA, kMoveGuidesCmdDataImpl}}});
}

HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail
