// The tints of page items, the command that sets their paint, the swatch
// lookups and the copy of a colour into another document (doc/item_paint.h).
#include "doc/item_paint.h"

#include <cmath>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "doc_registration.h"
#include "cmd/command.h"
#include "doc/database.h"
#include "doc/document.h"
#include "doc/page_item_notices.h"
#include "doc/swatches.h"
#include "ids/host_class_ids.h"
#include "ids/host_iids.h"
#include "runtime/alloc.h"

namespace qvh::model {

// Moves each channel towards white by shrinking its distance from 255 to the tint's share. Black
// at 50 gives 255 - 255 * 0.5 = 127.5 per channel, which lround takes to 128, so 0x000000 becomes
// 0x808080.
uint32_t TintedRGB(uint32_t rgb, ZQReal tint) {
    // Written as a negated test so that NaN, which compares false with everything, also returns
    // the colour unchanged, as 100 and more do.
    if (!(tint < 100)) return rgb;
    // Zero and negative tints both end at 0 and give white; this keeps `mix` within 0 to 255, so a
    // channel cannot spill into its neighbour.
    const ZQReal t = tint > 0 ? tint / 100.0 : 0.0;
    auto mix = [t](uint32_t c) { return static_cast<uint32_t>(std::lround(255.0 - (255.0 - c) * t)); };
    return (mix((rgb >> 16) & 0xFF) << 16) | (mix((rgb >> 8) & 0xFF) << 8) | mix(rgb & 0xFF);
}

namespace {
// Null for a null database or an invalid UID as well as for an object without tints, so callers
// have one test to make.
InterfacePtr<IItemTints> TintsOf(IDataBase* database, UID item) {
    return InterfacePtr<IItemTints>(
        static_cast<IItemTints*>(database && item != kInvalidUID ? database->Instantiate(item, IID_IITEMTINTS) : nullptr));
}
// The list belongs to the document's workspace, so the way there is root UID, document, workspace,
// list. A null database or a root that is no document ends in a null pointer.
InterfacePtr<ISwatchList> SwatchListOf(IDataBase* database) {
    if (!database) return InterfacePtr<ISwatchList>();
    InterfacePtr<IDocument> document(static_cast<IDocument*>(database->Instantiate(database->GetRootUID(), IID_IDOCUMENT)));
    if (!document) return InterfacePtr<ISwatchList>();
    const UIDRef workspace = document->GetDocWorkSpace();
    return InterfacePtr<ISwatchList>(static_cast<ISwatchList*>(database->Instantiate(workspace.GetUID(), IID_ISWATCHLIST)));
}
} // namespace

// An item that keeps no tints counts as 100, the value a new ItemTints starts with and TintedRGB
// leaves alone.
ZQReal FillTintOf(IDataBase* database, UID item) {
    auto tints = TintsOf(database, item);
    return tints ? tints->GetFillTint() : 100.0;
}

ZQReal StrokeTintOf(IDataBase* database, UID item) {
    auto tints = TintsOf(database, item);
    return tints ? tints->GetStrokeTint() : 100.0;
}

// Gives kInvalidUID when the document has no swatch list; the commands below also read that value
// as "no such name" and go on to AddSwatch.
UID SwatchNamed(IDataBase* database, const std::string& name) {
    auto list = SwatchListOf(database);
    return list ? list->FindSwatch(name) : kInvalidUID;
}

UID DefaultSwatch(IDataBase* database) { return SwatchNamed(database, "Paper"); }

// Returns the reason the values cannot be used, or an empty string when they can. It changes
// nothing, so commands call it before they touch the first item. Values that are not set are
// skipped. `db` is dereferenced as soon as a colour is a swatch and must not be null.
std::string CheckGraphicAttributes(IDataBase* db, const GraphicAttributeValues& v) {
    for (const std::optional<ItemColor>* color : {&v.fill, &v.stroke})
        if (*color && (*color)->kind == ItemColor::kSwatch) {
            // A swatch UID has meaning only inside its own database, so it is looked up in that of
            // the items; a colour from another document has to be carried over first.
            InterfacePtr<ISwatch> swatch(static_cast<ISwatch*>(db->Instantiate((*color)->swatch, IID_ISWATCH)));
            if (!swatch) return "UID " + std::to_string((*color)->swatch.Get()) + " is not a swatch of the items' document";
        }
    auto isTint = [](ZQReal t) { return std::isfinite(t) && t >= 0 && t <= 100; };
    if ((v.fillTint && !isTint(*v.fillTint)) || (v.strokeTint && !isTint(*v.strokeTint)))
        return "a tint lies from 0 to 100 percent";
    // Both ends pass: 0 and 1000 are accepted, 1000.5 is not.
    if (v.strokeWeight && !(std::isfinite(*v.strokeWeight) && *v.strokeWeight >= 0 && *v.strokeWeight <= 1000))
        return "a stroke weight lies from 0 to 1000 points";
    for (int32 k = 0; k < kTransparencyKindCount; ++k) {
        if (v.basics[k])
            if (std::string why = CheckBasics(*v.basics[k]); !why.empty()) return why;
        if (v.shadows[k])
            if (std::string why = CheckShadow(db, *v.shadows[k]); !why.empty()) return why;
    }
    return {};
}

// Writes just the values that are set and leaves the rest of the item alone. Ranges and swatches
// are not checked here, so CheckGraphicAttributes has to pass first. False means that `uid` is no
// page item and nothing was written.
bool SetGraphicAttributes(IDataBase* db, UID uid, const GraphicAttributeValues& v) {
    InterfacePtr<IPageItemData> item(static_cast<IPageItemData*>(db->Instantiate(uid, IID_IPAGEITEMDATA)));
    if (!item) return false;
    // Tints and transparency are optional parts of the item: where one is absent its values are
    // passed over and the call still returns true.
    InterfacePtr<IItemTints> tints(item.get(), IID_IITEMTINTS);
    InterfacePtr<IItemTransparency> transparency(item.get(), IID_IITEMTRANSPARENCY);
    if (v.fill) item->SetFillColor(*v.fill);
    // Colour and weight are set by one call, so the one not given is read back from the item. With
    // only a weight of 2 set, the item keeps its stroke colour and gets weight 2.
    if (v.stroke || v.strokeWeight)
        item->SetStroke(v.stroke ? *v.stroke : item->GetStrokeColor(),
                        v.strokeWeight ? *v.strokeWeight : item->GetStrokeWeight());
    if (tints && v.fillTint) tints->SetFillTint(*v.fillTint);
    if (tints && v.strokeTint) tints->SetStrokeTint(*v.strokeTint);
    for (int32 k = 0; transparency && k < kTransparencyKindCount; ++k) {
        // Transparency kinds count from 1 while the arrays count from 0, hence k + 1.
        if (v.basics[k]) transparency->SetBasics(k + 1, *v.basics[k]);
        if (v.shadows[k]) transparency->SetShadow(k + 1, *v.shadows[k]);
    }
    return true;
}

// Does not look whether the name is taken: callers try SwatchNamed first, or the list would get
// two swatches of one name.
UID AddSwatch(IDataBase* database, const std::string& name, uint32_t rgb) {
    auto list = SwatchListOf(database);
    // Tested before NewObject, so that a document without a list does not end up with a swatch
    // that nothing refers to.
    if (!list) return kInvalidUID;
    InterfacePtr<ISwatch> swatch(static_cast<ISwatch*>(database->NewObject(kSwatchBoss, IID_ISWATCH)));
    if (!swatch) return kInvalidUID;
    swatch->Set(name, rgb);
    const UID uid = ::GetUID(swatch.get());
    list->AddSwatch(uid);
    return uid;
}

} // namespace qvh::model

namespace qvh::detail {
namespace {

// The tints kept with an item in the document, in percent. The setters store what they get; the
// range is checked by CheckGraphicAttributes beforehand.
class ItemTints final : public CPersistent<IItemTints>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    ZQReal GetFillTint() const override { return fFill; }
    ZQReal GetStrokeTint() const override { return fStroke; }
    void SetFillTint(ZQReal tint) override {
        // Setting the same tint again leaves the object undirtied.
        if (tint == fFill) return;
        // Has to come before the assignment, while the object still holds its old value.
        PreDirty();
        fFill = tint;
    }
    void SetStrokeTint(ZQReal tint) override {
        if (tint == fStroke) return;
        PreDirty();
        fStroke = tint;
    }
    void ReadWrite(IZQStream* s) {
        // The order is the stored layout: swapping the two lines would exchange fill and stroke
        // tints in documents already saved.
        s->XferReal(fFill);
        s->XferReal(fStroke);
    }

private:
    ZQReal fFill = 100;
    ZQReal fStroke = 100;
};

// Keeps its own copy of the values, so the caller's struct may go once Set returns.
class GraphicAttributesCmdData final : public CZQUnknown<IGraphicAttributesCmdData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Set(const GraphicAttributeValues& values) override { fValues = values; }
    const GraphicAttributeValues& Get() const override { return fValues; }

private:
    GraphicAttributeValues fValues;
};

class CopyColorCmdData final : public CZQUnknown<ICopyColorCmdData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // The databases are held as plain pointers and not owned, so they must outlive the command.
    // The integer is ignored.
    void Set(IDataBase* source, int32, IDataBase* target) override {
        fSource = source;
        fTarget = target;
    }
    IDataBase* GetSource() const override { return fSource; }
    IDataBase* GetTarget() const override { return fTarget; }

private:
    IDataBase* fSource = nullptr;
    IDataBase* fTarget = nullptr;
};

class NewColorCmdData final : public CZQUnknown<INewColorCmdData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Set(const std::string& name, uint32_t rgb) override {
        fName = name;
        fRGB = rgb;
    }
    std::string GetName() const override { return fName; }
    uint32_t GetRGB() const override { return fRGB; }

private:
    std::string fName;
    uint32_t fRGB = 0;
};

// Do returns nothing, so a command reports failure through the global error code; the command's
// name is put in front of the reason.
void Fail(const std::string& name, const std::string& why) {
    ErrorUtils::ZQSetGlobalErrorCode(kFailure, name + ": " + why);
}

class ApplyGraphicAttributesCmd final : public Command {
public:
    using Command::Command;

protected:
    void Do() override {
        static const std::string kName = "Apply Graphic Attributes";
        InterfacePtr<IGraphicAttributesCmdData> data(this, IID_IGRAPHICATTRIBUTESCMDDATA);
        IDataBase* db = GetItemList()->GetDataBase();
        if (!data || !db) return Fail(kName, "no attributes or items given");
        const GraphicAttributeValues& v = data->Get();
        // All values are checked before the first item changes, so a bad tint or swatch leaves
        // every item as it was.
        if (const std::string why = qvh::model::CheckGraphicAttributes(db, v); !why.empty()) return Fail(kName, why);
        // Must precede the loop: once the attributes are set, the old look, such as a shadow about
        // to be switched off, can no longer be measured.
        qvh::TellPageItemChange(this, kApplyGraphicAttributesCmdBoss, kPageItemGraphicsProtocol);  // as they looked
        for (UID uid : GetItemList()->Items())
            if (!qvh::model::SetGraphicAttributes(db, uid, v))
                return Fail(kName, "UID " + std::to_string(uid.Get()) + " is not a page item");
    }
    // The second half of the notice begun in Do: the page item change is told again now that the
    // items have their new look.
    void DoNotify() override {
        qvh::TellDocumentChange(GetTargetDataBase(), kApplyGraphicAttributesCmdBoss, IID_IPAGEITEMDATA, this);
        qvh::TellPageItemChange(this, kApplyGraphicAttributesCmdBoss, kPageItemGraphicsProtocol);
    }
    std::string CreateName() override { return "Apply Graphic Attributes"; }
};

// Finds or makes a swatch in the target document for the single swatch in the item list, then
// replaces that list with the result. Callers read the new UID from the item list after
// processing.
class CopyColorToDocumentCmd final : public Command {
public:
    using Command::Command;

protected:
    void Do() override {
        static const std::string kName = "Copy Colour";
        InterfacePtr<ICopyColorCmdData> data(this, IID_ICOPYCOLORCMDDATA);
        const UIDList* items = GetItemList();
        if (!data || !data->GetTarget() || !items || items->Length() != 1 || !items->GetDataBase())
            return Fail(kName, "no colour or target document given");
        IDataBase* from = items->GetDataBase();
        IDataBase* to = data->GetTarget();
        InterfacePtr<ISwatch> swatch(static_cast<ISwatch*>(from->Instantiate(items->At(0), IID_ISWATCH)));
        if (!swatch) return Fail(kName, "UID " + std::to_string(items->At(0).Get()) + " is not a swatch");
        // Within one document the swatch is its own copy. Otherwise the name alone decides: a
        // target swatch of that name is taken even when its RGB differs.
        UID copy = from == to ? items->At(0) : qvh::model::SwatchNamed(to, swatch->GetName());
        if (copy == kInvalidUID) copy = qvh::model::AddSwatch(to, swatch->GetName(), swatch->GetRGB());
        if (copy == kInvalidUID) return Fail(kName, "the target document keeps no swatches");
        // Comes last because `items` points at the command's list, which this overwrites.
        GetItemListReference() = UIDList(to, copy);
    }
    // The swatch it may make lies in the target document.
    IDataBase* GetTargetDataBase() const override {
        // The const_cast is there because the query needs a non-const object; nothing is changed
        // through it. Without data or a target the base class decides.
        InterfacePtr<ICopyColorCmdData> data(const_cast<CopyColorToDocumentCmd*>(this), IID_ICOPYCOLORCMDDATA);
        return data && data->GetTarget() ? data->GetTarget() : Command::GetTargetDataBase();
    }
    std::string CreateName() override { return "Copy Colour"; }
};

// Asking for a name the document already has is no error: the existing swatch is returned with its
// own colour and the given RGB is ignored. The result is left in the item list.
class NewColorCmd final : public Command {
public:
    using Command::Command;

protected:
    void Do() override {
        static const std::string kName = "New Colour";
        InterfacePtr<INewColorCmdData> data(this, IID_INEWCOLORCMDDATA);
        IDataBase* db = GetTargetDataBase();
        if (!data || !db || data->GetName().empty()) return Fail(kName, "no colour or document given");
        UID uid = qvh::model::SwatchNamed(db, data->GetName());
        // The mask keeps the three colour bytes, so 0x12FF8000 is stored as 0xFF8000.
        if (uid == kInvalidUID) uid = qvh::model::AddSwatch(db, data->GetName(), data->GetRGB() & 0xFFFFFF);
        if (uid == kInvalidUID) return Fail(kName, "the document keeps no swatches");
        GetItemListReference() = UIDList(db, uid);
    }
    std::string CreateName() override { return "New Colour"; }
};

void Contribute(HostBossContribution& all) {
    RegisterHostImplementation<NewColorCmdData>(kNewColorCmdDataImpl);
    RegisterHostImplementation<NewColorCmd>(kNewColorCmdImpl);
    all.bosses.push_back({kNewColorCmdBoss, std::nullopt,
                          {{IID_ICOMMAND, kNewColorCmdImpl}, {IID_INEWCOLORCMDDATA, kNewColorCmdDataImpl}}});
    // Registered as persistent because the tints are saved through ReadWrite; command and data
    // classes live only as long as their command.
    RegisterPersistentHostImplementation<ItemTints>(kItemTintsImpl);
    RegisterHostImplementation<GraphicAttributesCmdData>(kGraphicAttributesCmdDataImpl);
    RegisterHostImplementation<ApplyGraphicAttributesCmd>(kApplyGraphicAttributesCmdImpl);
    RegisterHostImplementation<CopyColorCmdData>(kCopyColorCmdDataImpl);
    RegisterHostImplementation<CopyColorToDocumentCmd>(kCopyColorToDocumentCmdImpl);
    // Only these classes get tints. For an object of another class FillTintOf and StrokeTintOf
    // answer 100, and setting a tint has no effect.
    for (ClassID item : {kRectangleItemBoss, kOvalItemBoss, kPolygonItemBoss, kPathItemBoss, kImageFrameBoss,
                         kTextFrameBoss, kGroupItemBoss})
        all.addIns.push_back({item, {{IID_IITEMTINTS, kItemTintsImpl}}});
    all.bosses.push_back({kApplyGraphicAttributesCmdBoss,
                          std::nullopt,
                          {{IID_ICOMMAND, kApplyGraphicAttributesCmdImpl},
                           {IID_IGRAPHICATTRIBUTESCMDDATA, kGraphicAttributesCmdDataImpl}}});
    all.bosses.push_back({kCopyColorToDocumentCmdBoss,
                          std::nullopt,
                          {{IID_ICOMMAND, kCopyColorToDocumentCmdImpl}, {IID_ICOPYCOLORCMDDATA, kCopyColorCmdDataImpl}}});
}
// Its constructor hands over Contribute during static initialization, so no other code has to name
// this function.
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail
