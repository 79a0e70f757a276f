// Object styles, their application and import, and frame fitting
// (doc/item_styles.h).
#include "doc/item_styles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "doc_registration.h"
#include "cmd/command.h"
#include "cmd/command_data.h"
#include "doc/database.h"
#include "doc/document.h"
#include "doc/page_item.h"
#include "doc/page_item_notices.h"
#include "doc/swatches.h"
#include "ids/host_class_ids.h"
#include "ids/host_impl_ids.h"
#include "om/session.h"
#include "runtime/alloc.h"

namespace {
// The position in the table is the fitting kind, so the names must stay in the order of the kind
// constants.
const char* const kFittingNames[kFittingKindCount] = {"none", "content-to-frame", "proportionally", "fill", "center"};
} // namespace

const char* FittingKindName(int32 kind) { return kind >= 0 && kind < kFittingKindCount ? kFittingNames[kind] : nullptr; }

// Needs an exact match, case included. A null or unknown name gives -1, which FittingKindName in
// turn rejects.
int32 FittingKindNamed(const char* name) {
    for (int32 k = 0; name && k < kFittingKindCount; ++k)
        if (std::strcmp(kFittingNames[k], name) == 0) return k;
    return -1;
}

namespace qvh::model {

namespace {
// Instantiates `uid` as a T, with a null pointer for a null database or an invalid UID. The
// interface ID can be left out where T names its default.
template <typename T>
InterfacePtr<T> In(IDataBase* db, UID uid, ZQIID id = T::kDefaultIID) {
    return InterfacePtr<T>(static_cast<T*>(db && uid != kInvalidUID ? db->Instantiate(uid, id) : nullptr));
}
} // namespace

// Returns a plain pointer that the caller must put into an InterfacePtr, as the commands below do.
// Null when there is no database or its root is no document.
IItemStyleList* QueryItemStyleList(IDataBase* db) {
    if (!db) return nullptr;
    auto document = In<IDocument>(db, db->GetRootUID(), IID_IDOCUMENT);
    if (!document) return nullptr;
    return static_cast<IItemStyleList*>(db->Instantiate(document->GetDocWorkSpace().GetUID(), IID_IITEMSTYLELIST));
}

UID AppliedStyleOf(IDataBase* db, UID item) {
    auto applied = In<IAppliedItemStyle>(db, item);
    return applied ? applied->GetStyleUID() : kInvalidUID;
}

// Objects that keep no fitting answer kFitNone, so PlaceContentByFitting leaves their content
// where it is.
int32 FittingOf(IDataBase* db, UID item) {
    auto fitting = In<IFrameFitting>(db, item);
    return fitting ? fitting->GetFittingKind() : kFitNone;
}

// Places the frame's first child, which must be an image, by the frame's fitting kind. False means
// there is no image to place; true with kFitNone means there is one and it was left alone. The
// matrix is replaced as a whole, so an earlier turn, scale or shift of the image is lost.
bool PlaceContentByFitting(IDataBase* db, UID frame) {
    const int32 kind = FittingOf(db, frame);
    auto hierarchy = In<IHierarchy>(db, frame);
    auto geometry = In<IGeometry>(db, frame);
    if (!hierarchy || !geometry || hierarchy->GetChildCount() == 0) return false;
    const UID child = hierarchy->GetChildUID(0);
    auto image = In<IPlacedImage>(db, child);
    auto transform = In<ITransform>(db, child);
    // The sizes are divisors further down, so an image with no width or height is turned away
    // here.
    if (!image || !transform || image->GetPixelWidth() <= 0 || image->GetPixelHeight() <= 0) return false;
    if (kind == kFitNone) return true;
    const ZQRect box = geometry->GetPathBoundingBox();
    const ZQReal w = image->GetPixelWidth(), h = image->GetPixelHeight();
    ZQReal sx = 1, sy = 1;
    // For a frame of 200 by 100 and an image of 400 by 400 the ratios are 0.5 and 0.25.
    // Content-to-frame uses both and distorts the image, proportionally takes 0.25 and shows it
    // whole at 100 by 100, fill takes 0.5 and covers the frame at 200 by 200.
    switch (kind) {
    case kFitContentToFrame:
        sx = box.Width() / w;
        sy = box.Height() / h;
        break;
    case kFitContentProportionally: sx = sy = std::min(box.Width() / w, box.Height() / h); break;
    case kFillFrameProportionally: sx = sy = std::max(box.Width() / w, box.Height() / h); break;
    // Centring keeps the scale at 1, so one image pixel measures one unit of the frame's space.
    default: break;
    }
    // Centred in the frame (exactly filling it for content-to-frame).
    const ZQReal left = box.left + (box.Width() - w * sx) / 2, top = box.top + (box.Height() - h * sy) / 2;
    transform->SetInnerToParentMatrix(ZQMatrix{sx, 0, 0, sy, left, top});
    return true;
}

} // namespace qvh::model

namespace qvh::detail {
namespace {

// Serves reading and writing alike. The enum goes through an int32 and is assigned back, which
// changes nothing on writing. All three fields are transferred whatever the kind, so a colour has
// one fixed layout.
void XferItemColor(IZQStream* s, ItemColor& color) {
    int32_t kind = color.kind;
    s->XferInt32(kind);
    color.kind = static_cast<ItemColor::Kind>(kind);
    s->XferUInt32(color.rgb);
    s->XferReference(color.swatch);
}

// An optional value: a flag, then the value when there is one.
template <typename T, typename Xfer>
void XferOptional(IZQStream* s, std::optional<T>& value, Xfer xfer) {
    // On writing, the flag keeps the value set here; on reading, the stream overwrites it. The
    // steps after it then fit both directions.
    bool16 has = value.has_value();
    s->XferBool(has);
    // Reading needs an object to read into, so one is made before `xfer` runs; a stored "no"
    // clears whatever the value held. On writing, flag and value agree and neither line acts.
    if (has && !value) value.emplace();
    if (!has) value.reset();
    if (has) xfer(*value);
}

// The sequence of calls is the stored layout of a style. Moving a line, adding one in between or
// changing kTransparencyKindCount would make saved styles read back wrongly.
void XferValues(IZQStream* s, ItemStyleValues& v) {
    GraphicAttributeValues& p = v.paint;
    XferOptional(s, p.fill, [s](ItemColor& c) { XferItemColor(s, c); });
    XferOptional(s, p.stroke, [s](ItemColor& c) { XferItemColor(s, c); });
    XferOptional(s, p.fillTint, [s](ZQReal& r) { s->XferReal(r); });
    XferOptional(s, p.strokeTint, [s](ZQReal& r) { s->XferReal(r); });
    XferOptional(s, p.strokeWeight, [s](ZQReal& r) { s->XferReal(r); });
    for (int32 k = 0; k < kTransparencyKindCount; ++k) {
        XferOptional(s, p.basics[k], [s](TransparencyBasics& b) {
            s->XferReal(b.opacity);
            s->XferInt32(b.blend);
        });
        XferOptional(s, p.shadows[k], [s](ShadowEffect& e) {
            s->XferBool(e.on);
            s->XferReal(e.x);
            s->XferReal(e.y);
            s->XferReal(e.opacity);
            XferItemColor(s, e.color);
        });
    }
    XferOptional(s, v.fitting, [s](int32& f) { s->XferInt32(f); });
}

// A named set of optional values; those not set are left alone on the items the style is applied
// to.
class ItemStyle final : public CPersistent<IItemStyle>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    std::string GetName() const override { return fName; }
    const ItemStyleValues& GetValues() const override { return fValues; }
    void Set(const std::string& name, const ItemStyleValues& values) override {
        PreDirty();
        fName = name;
        fValues = values;
    }
    void ReadWrite(IZQStream* s) {
        s->XferString(fName);
        XferValues(s, fValues);
    }

private:
    std::string fName;
    ItemStyleValues fValues;
};

// Holds the UIDs of the document's styles in the order they were added; the names stay in the
// styles themselves.
class ItemStyleList final : public CPersistent<IItemStyleList>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    int32 GetCount() const override { return static_cast<int32>(fStyles.size()); }
    UID GetNthStyleUID(int32 index) const override {
        return index >= 0 && index < GetCount() ? fStyles[static_cast<size_t>(index)] : kInvalidUID;
    }
    // Instantiates one style after another until a name matches, so the cost grows with the list.
    // UIDs that do not resolve to a style are passed over.
    UID FindStyle(const std::string& name) const override {
        IDataBase* db = ::GetDataBase(fBoss);
        for (UID uid : fStyles) {
            InterfacePtr<IItemStyle> style(static_cast<IItemStyle*>(db ? db->Instantiate(uid, IID_IITEMSTYLE) : nullptr));
            if (style && style->GetName() == name) return uid;
        }
        return kInvalidUID;
    }
    // Does not check for a duplicate name; AddItemStyleCmd calls FindStyle first to keep names
    // unique.
    void AddStyle(UID style) override {
        PreDirty();
        fStyles.push_back(style);
    }
    void ReadWrite(IZQStream* s) { s->XferReferences(fStyles); }

private:
    std::vector<UID> fStyles;
};

// Remembers only which style was applied. The style's values are written into the item itself by
// ApplyItemStyleCmd.
class AppliedItemStyle final : public CPersistent<IAppliedItemStyle>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    UID GetStyleUID() const override { return fStyle; }
    void SetStyleUID(UID style) override {
        if (style == fStyle) return;
        PreDirty();
        fStyle = style;
    }
    void ReadWrite(IZQStream* s) { s->XferReference(fStyle); }

private:
    UID fStyle{0};
};

class FrameFitting final : public CPersistent<IFrameFitting>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    int32 GetFittingKind() const override { return fKind; }
    // An unknown kind is dropped silently and the old one stays. Setting a kind does not move the
    // content; that is left to PlaceContentByFitting.
    void SetFittingKind(int32 kind) override {
        if (kind == fKind || !FittingKindName(kind)) return;
        PreDirty();
        fKind = kind;
    }
    void ReadWrite(IZQStream* s) { s->XferInt32(fKind); }

private:
    int32 fKind = kFitNone;
};

class ItemStyleCmdData final : public CZQUnknown<IItemStyleCmdData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Set(const std::string& name, const ItemStyleValues& values) override {
        fName = name;
        fValues = values;
    }
    std::string GetName() const override { return fName; }
    const ItemStyleValues& GetValues() const override { return fValues; }

private:
    std::string fName;
    ItemStyleValues fValues;
};

void Fail(const std::string& name, const std::string& why) { ErrorUtils::ZQSetGlobalErrorCode(kFailure, name + ": " + why); }

// The fitting is checked here because CheckGraphicAttributes sees only the paint part. An empty
// string means that all is well.
std::string CheckStyleValues(IDataBase* db, const ItemStyleValues& values) {
    if (values.fitting && !FittingKindName(*values.fitting)) return "fitting kind " + std::to_string(*values.fitting) + " is none the host knows";
    return qvh::model::CheckGraphicAttributes(db, values.paint);
}

class ApplyItemStyleCmd final : public Command {
public:
    using Command::Command;

protected:
    void Do() override {
        static const std::string kName = "Apply Object Style";
        InterfacePtr<IUIDData> data(this, IID_IUIDDATA);
        IDataBase* db = GetItemList()->GetDataBase();
        if (!data || !db) return Fail(kName, "no style or items given");
        // A UID is a number that may also exist in the items' document and mean something else
        // there, so the databases are compared before it is looked up.
        if (data->GetRef().GetDataBase() != db) return Fail(kName, "the style lies in another document");
        InterfacePtr<IItemStyle> style(static_cast<IItemStyle*>(db->Instantiate(data->GetUID(), IID_IITEMSTYLE)));
        if (!style) return Fail(kName, "UID " + std::to_string(data->GetUID().Get()) + " is not an object style");
        // Refers into the style object, so `style` has to stay alive until the loop is done.
        const ItemStyleValues& v = style->GetValues();
        // Checked before the notice and the loop, so unusable values leave all items untouched.
        if (const std::string why = CheckStyleValues(db, v); !why.empty()) return Fail(kName, why);
        qvh::TellPageItemChange(this, kApplyItemStyleCmdBoss, kPageItemGraphicsProtocol);
        for (UID uid : GetItemList()->Items()) {
            InterfacePtr<IAppliedItemStyle> applied(static_cast<IAppliedItemStyle*>(db->Instantiate(uid, IID_IAPPLIEDITEMSTYLE)));
            // `applied` is tested first, so an object that cannot remember a style is not painted
            // either.
            if (!applied || !qvh::model::SetGraphicAttributes(db, uid, v.paint))
                return Fail(kName, "UID " + std::to_string(uid.Get()) + " is not a page item");
            applied->SetStyleUID(data->GetUID());
            // In this setup only image frames carry a fitting; for other items the style's fitting
            // is passed over without an error.
            if (v.fitting)
                if (InterfacePtr<IFrameFitting> fitting(static_cast<IFrameFitting*>(db->Instantiate(uid, IID_IFRAMEFITTING))); fitting)
                    fitting->SetFittingKind(*v.fitting);
        }
    }
    void DoNotify() override {
        qvh::TellDocumentChange(GetTargetDataBase(), kApplyItemStyleCmdBoss, IID_IPAGEITEMDATA, this);
        qvh::TellPageItemChange(this, kApplyItemStyleCmdBoss, kPageItemGraphicsProtocol);
    }
    std::string CreateName() override { return "Apply Object Style"; }
};

// Adds a style to the target document and leaves its UID in the item list, where ImportStyle picks
// it up. Name, list and values are all checked before NewObject, so a refused style leaves no
// object behind.
class AddItemStyleCmd final : public Command {
public:
    using Command::Command;

protected:
    void Do() override {
        static const std::string kName = "New Object Style";
        InterfacePtr<IItemStyleCmdData> data(this, IID_IITEMSTYLECMDDATA);
        IDataBase* db = GetTargetDataBase();
        InterfacePtr<IItemStyleList> list(qvh::model::QueryItemStyleList(db));
        if (!data || !db || data->GetName().empty()) return Fail(kName, "no style or document given");
        if (!list) return Fail(kName, "the document keeps no object styles");
        if (list->FindStyle(data->GetName()) != kInvalidUID) return Fail(kName, "the document has a style named \"" + data->GetName() + "\"");
        if (const std::string why = CheckStyleValues(db, data->GetValues()); !why.empty()) return Fail(kName, why);
        InterfacePtr<IItemStyle> style(static_cast<IItemStyle*>(db->NewObject(kItemStyleBoss, IID_IITEMSTYLE)));
        if (!style) return Fail(kName, "the host could not make a style");
        style->Set(data->GetName(), data->GetValues());
        // The style already has its name by now, so FindStyle can match it from the moment it is
        // listed.
        list->AddStyle(::GetUID(style.get()));
        GetItemListReference() = UIDList(db, ::GetUID(style.get()));
    }
    std::string CreateName() override { return "New Object Style"; }
};

class ReapplyFrameFittingCmd final : public Command {
public:
    using Command::Command;

protected:
    void Do() override {
        IDataBase* db = GetItemList()->GetDataBase();
        if (!db) return Fail("Fit Content", "no frames given");
        qvh::TellPageItemChange(this, kReapplyFrameFittingCmdBoss, kPageItemTransformProtocol);
        // The result is ignored on purpose of the loop: frames without an image are skipped and
        // the others are still fitted.
        for (UID uid : GetItemList()->Items()) qvh::model::PlaceContentByFitting(db, uid);
    }
    void DoNotify() override {
        qvh::TellDocumentChange(GetTargetDataBase(), kReapplyFrameFittingCmdBoss, IID_ITRANSFORM, this);
        qvh::TellPageItemChange(this, kReapplyFrameFittingCmdBoss, kPageItemTransformProtocol);
    }
    std::string CreateName() override { return "Fit Content"; }
};

// A swatch colour of `from` as `to` has it (carried over by the copy
// command); nothing when it cannot be.
std::optional<ItemColor> CarryColor(const ItemColor& color, IDataBase* from, IDataBase* to) {
    // Colours that are not swatches hold their own RGB and mean the same in any document, so they
    // pass through unchanged.
    if (color.kind != ItemColor::kSwatch || from == to) return color;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kCopyColorToDocumentCmdBoss));
    InterfacePtr<ICopyColorCmdData> data(command.get(), IID_ICOPYCOLORCMDDATA);
    if (!command || !data) return std::nullopt;
    data->Set(from, 0, to);
    command->SetItemList(UIDList(from, color.swatch));
    if (CmdUtils::ProcessCommand(command.get()) != kSuccess) return std::nullopt;
    // The copy command has replaced the list given above with the swatch in the target document,
    // so this UID belongs to `to`.
    const UIDList* copied = command->GetItemList();
    if (!copied || copied->Length() != 1) return std::nullopt;
    return ItemColor::Swatch(copied->At(0));
}

// Brings a style into another document together with the swatches it uses. `out` holds kInvalidUID
// on each failure once it is given.
class StyleImport final : public CZQUnknown<IStyleImport>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ErrorCode ImportStyle(UID* out, IDataBase* source, UID uid, IDataBase* target, int32) override {
        if (out) *out = kInvalidUID;
        if (!out || !source || !target) return kFailure;
        InterfacePtr<IItemStyle> style(static_cast<IItemStyle*>(source->Instantiate(uid, IID_IITEMSTYLE)));
        if (!style) return kFailure;
        if (source == target) {
            *out = uid;
            return kSuccess;
        }
        InterfacePtr<IItemStyleList> list(qvh::model::QueryItemStyleList(target));
        if (!list) return kFailure;
        // A target style of the same name is used as it stands, even if its values differ. Looking
        // before the colours are carried over keeps unneeded swatches out of the target.
        if (UID found = list->FindStyle(style->GetName()); found != kInvalidUID) {
            *out = found;
            return kSuccess;
        }
        // A copy, so that the colours replaced below do not alter the source style.
        ItemStyleValues values = style->GetValues();
        // Assigns the carried colour and tests it in one go: an empty result fails the import.
        // Colours go first because AddItemStyleCmd checks swatch UIDs against the target document.
        for (std::optional<ItemColor>* color : {&values.paint.fill, &values.paint.stroke})
            if (*color && !(*color = CarryColor(**color, source, target))) return kFailure;
        for (std::optional<ShadowEffect>& shadow : values.paint.shadows)
            if (shadow) {
                // Shadow colours are carried over even when the shadow is off, since the colour is
                // stored in the style either way.
                std::optional<ItemColor> carried = CarryColor(shadow->color, source, target);
                if (!carried) return kFailure;
                shadow->color = *carried;
            }
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kAddItemStyleCmdBoss));
        InterfacePtr<IItemStyleCmdData> data(command.get(), IID_IITEMSTYLECMDDATA);
        if (!command || !data) return kFailure;
        // The command has no items to tell its document from, so the target must be set before it
        // is processed.
        command->SetTarget(target);
        data->Set(style->GetName(), values);
        if (CmdUtils::ProcessCommand(command.get()) != kSuccess) return kFailure;
        const UIDList* made = command->GetItemList();
        if (!made || made->Length() != 1) return kFailure;
        *out = made->At(0);
        return kSuccess;
    }
};

void Contribute(HostBossContribution& all) {
    RegisterPersistentHostImplementation<ItemStyle>(kItemStyleImpl);
    RegisterPersistentHostImplementation<ItemStyleList>(kItemStyleListImpl);
    RegisterPersistentHostImplementation<AppliedItemStyle>(kAppliedItemStyleImpl);
    RegisterPersistentHostImplementation<FrameFitting>(kFrameFittingImpl);
    RegisterHostImplementation<ItemStyleCmdData>(kItemStyleCmdDataImpl);
    RegisterHostImplementation<ApplyItemStyleCmd>(kApplyItemStyleCmdImpl);
    RegisterHostImplementation<AddItemStyleCmd>(kAddItemStyleCmdImpl);
    RegisterHostImplementation<ReapplyFrameFittingCmd>(kReapplyFrameFittingCmdImpl);
    RegisterHostImplementation<StyleImport>(kStyleImportImpl);
    all.bosses.push_back({kItemStyleBoss, std::nullopt, {{IID_IITEMSTYLE, kItemStyleImpl}}});
    all.bosses.push_back({kApplyItemStyleCmdBoss, std::nullopt,
                          {{IID_ICOMMAND, kApplyItemStyleCmdImpl}, {IID_IUIDDATA, kUIDDataImpl}}});
    all.bosses.push_back({kAddItemStyleCmdBoss, std::nullopt,
                          {{IID_ICOMMAND, kAddItemStyleCmdImpl}, {IID_IITEMSTYLECMDDATA, kItemStyleCmdDataImpl}}});
    all.bosses.push_back({kReapplyFrameFittingCmdBoss, std::nullopt, {{IID_ICOMMAND, kReapplyFrameFittingCmdImpl}}});
    // The style list sits on the document workspace, where QueryItemStyleList looks for it, while
    // the import serves all documents and sits on the session.
    all.addIns.push_back({kDocWorkspaceBoss, {{IID_IITEMSTYLELIST, kItemStyleListImpl}}});
    all.addIns.push_back({kSessionBoss, {{IID_ISTYLEIMPORT, kStyleImportImpl}}});
    all.addIns.push_back({kImageFrameBoss, {{IID_IFRAMEFITTING, kFrameFittingImpl}}});
    // ApplyItemStyleCmd refuses an object without this interface, so a new item class that should
    // take styles has to be added here.
    for (ClassID item : {kRectangleItemBoss, kOvalItemBoss, kPolygonItemBoss, kPathItemBoss, kImageFrameBoss,
                         kTextFrameBoss, kGroupItemBoss})
        all.addIns.push_back({item, {{IID_IAPPLIEDITEMSTYLE, kAppliedItemStyleImpl}}});
}
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail
