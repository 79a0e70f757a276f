// Form fields, their font attributes and the document's font families.
#include "doc/form_fields.h"

#include <algorithm>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "database_internal.h"
#include "doc/database.h"
#include "doc/document.h"
#include "doc/graphic_attributes.h"
#include "doc_registration.h"
#include "ids/host_class_ids.h"
#include "om/object_model.h"
#include "runtime/alloc.h"
#include "runtime/assert.h"

namespace qvh::detail {
namespace {

// Host-chosen: the document's list of font families.
constexpr ZQIID IID_IDOCUMENTFONTLIST{211231};
constexpr ImplementationID kDocumentFontListImpl{211222};

// Private to this code: other code reaches the list through model::AddFontFamily and
// model::FontFamilies.
class IDocumentFontList : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IDOCUMENTFONTLIST;
    virtual std::vector<UID> GetFamilies() const = 0;
    virtual void AddFamily(UID family) = 0;
};

// Holds the families by UID, in the order they were added and without duplicates.
class DocumentFontListImpl final : public CPersistent<IDocumentFontList>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    std::vector<UID> GetFamilies() const override { return fFamilies; }
    void AddFamily(UID family) override {
        // A family already listed returns before PreDirty, so adding it again does not count as a
        // change.
        if (std::find(fFamilies.begin(), fFamilies.end(), family) != fFamilies.end()) return;
        PreDirty();
        fFamilies.push_back(family);
    }
    // The UIDs go out as references and not as plain integers, which keeps them recognisable to
    // the stream as links to other objects.
    void ReadWrite(IZQStream* s) { s->XferReferences(fFamilies); }

private:
    std::vector<UID> fFamilies;
};

// The one place where a field's font is stored. The family and style attributes below read it from
// the same boss, so a Set here shows in both at once.
class FormFieldDataImpl final : public CPersistent<IFormFieldData>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    bool16 IsFormField() const override { return fFormField; }
    UID GetFontFamilyUID() const override { return fFamily; }
    std::string GetFontStyle() const override { return fStyle; }
    void Set(bool16 formField, UID family, const std::string& style) override {
        PreDirty();
        // Any nonzero flag is stored as 1.
        fFormField = formField ? 1 : 0;
        fFamily = family;
        fStyle = style;
    }
    // The transfer order is the stored format and must stay the same for reading and writing.
    void ReadWrite(IZQStream* s) {
        s->XferBool(fFormField);
        s->XferReference(fFamily);
        s->XferString(fStyle);
    }

private:
    bool16 fFormField = 0;
    UID fFamily{0};
    std::string fStyle;
};

// Has no state of its own: the family is looked up on each call, so an attribute pointer held by a
// caller keeps giving the current value.
class FontFamilyAttrImpl final : public CZQUnknown<IFontFamilyAttr>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    UID GetFontFamilyUID() const override {
        InterfacePtr<IFormFieldData> field(fBoss, IID_IFORMFIELDDATA);
        // A boss without form field data answers kInvalidUID, the same value QueryFontAttribute
        // treats as no family.
        return field ? field->GetFontFamilyUID() : kInvalidUID;
    }
};

class FontStyleAttrImpl final : public CZQUnknown<IFontStyleAttr>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ZQString GetStyleName() const override {
        InterfacePtr<IFormFieldData> field(fBoss, IID_IFORMFIELDDATA);
        // Without form field data the style name is empty.
        return ZQString(field ? field->GetFontStyle() : std::string());
    }
};

class FormFieldAttributeUtilsImpl final : public CZQUnknown<IFormFieldAttributeUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // Answers an attribute just when its class and interface belong together: the family class
    // with the family interface, or the style class with the style interface. A mixed pair gives
    // null.
    IZQUnknown* QueryFontAttribute(IItemGraphicAttrs* attributes, ClassID attribute, ZQIID iid) override {
        InterfacePtr<IFormFieldData> field(attributes, IID_IFORMFIELDDATA);
        // A field without a family has no font at all, so even its style is refused here.
        if (!field || !field->IsFormField() || field->GetFontFamilyUID() == kInvalidUID) return nullptr;
        const bool family = attribute == kFormFieldFontFamilyAttr && iid == IID_IFONTFAMILYATTR;
        const bool style = attribute == kFormFieldFontStyleAttr && iid == IID_IFONTSTYLEATTR;
        // The attribute interfaces live on the same boss as the attribute list, so a query on that
        // list finds them. The reference it returns passes to the caller.
        return family || style ? attributes->QueryInterface(iid) : nullptr;
    }
};

// A short-lived font face made by FontFamilyImpl::QueryFace, which sets the usability to suit the
// style's state.
class HostFontImpl final : public CZQUnknown<IPMFont>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    int32 GetUsability() const override { return fUsability; }
    void SetUsability(int32 usability) override { fUsability = usability; }

private:
    int32 fUsability = 1;
};

class FontFamilyImpl final : public CPersistent<IFontFamily>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    // A missing or unknown style gives null, an unusable one gives a face with usability 0, and an
    // installed one a face with usability 1. A face that is not null is therefore no proof that it
    // can be used.
    IPMFont* QueryFace(const ZQString& style, int32, ZQReal) override {
        const FontStyleRecord* record = Find(style);
        if (!record || record->state == FontStyleState::kMissing) return nullptr;
        // A new object is made for each request, so two callers asking for the same style do not
        // share a face.
        auto* face = static_cast<IPMFont*>(CreateObject(kHostFontBoss, IID_IPMFONT));
        if (face) face->SetUsability(record->state == FontStyleState::kInstalled ? 1 : 0);
        return face;
    }
    // Stricter than QueryFace: a style in the state kUnusable answers 0 here although QueryFace
    // still makes a face for it.
    bool16 HasFace(const ZQString& style, int32, ZQReal, void*, void*, bool16) override {
        const FontStyleRecord* record = Find(style);
        return record && record->state == FontStyleState::kInstalled ? 1 : 0;
    }
    std::string GetFamilyName() const override { return fFamily; }
    std::vector<FontStyleRecord> GetStyles() const override { return fStyles; }
    // Replaces the whole style list; nothing is merged with the earlier one.
    void Set(const std::string& family, const std::vector<FontStyleRecord>& styles) override {
        PreDirty();
        fFamily = family;
        fStyles = styles;
    }
    void ReadWrite(IZQStream* s) {
        s->XferString(fFamily);
        // When writing, this is the count that goes out; when reading, the transfer overwrites it
        // with the stored count.
        int32_t n = static_cast<int32_t>(fStyles.size());
        s->XferInt32(n);
        // A negative stored count would turn into a huge size in the cast below, so it is read as
        // no styles.
        if (n < 0) n = 0;
        // Changes nothing when writing; when reading it makes the records that the loop then
        // fills.
        fStyles.resize(static_cast<size_t>(n));
        for (FontStyleRecord& r : fStyles) {
            s->XferString(r.name);
            // The state travels as a number through a temporary, because the stream transfers
            // integers and not the enum.
            int32_t state = static_cast<int32_t>(r.state);
            s->XferInt32(state);
            // Numbers other than 1 and 2 are read as installed, for example 7. The cast above and
            // this mapping agree as long as kMissing is 1 and kUnusable is 2.
            r.state = state == 1 ? FontStyleState::kMissing
                      : state == 2 ? FontStyleState::kUnusable
                                   : FontStyleState::kInstalled;
        }
    }

private:
    // Compares the UTF-8 text exactly, including case. The pointer leads into fStyles, so it is
    // good until Set or ReadWrite changes the list.
    const FontStyleRecord* Find(const ZQString& style) const {
        const std::string name = style.GetUTF8String();
        for (const FontStyleRecord& r : fStyles)
            if (r.name == name) return &r;
        return nullptr;
    }
    std::string fFamily;
    std::vector<FontStyleRecord> fStyles;
};

void Contribute(HostBossContribution& all) {
    RegisterPersistentHostImplementation<DocumentFontListImpl>(kDocumentFontListImpl);
    RegisterPersistentHostImplementation<FormFieldDataImpl>(kFormFieldDataImpl);
    RegisterHostImplementation<FontFamilyAttrImpl>(kFontFamilyAttrImpl);
    RegisterHostImplementation<FontStyleAttrImpl>(kFontStyleAttrImpl);
    RegisterHostImplementation<FormFieldAttributeUtilsImpl>(kFormFieldAttributeUtilsImpl);
    RegisterHostImplementation<HostFontImpl>(kHostFontImpl);
    RegisterPersistentHostImplementation<FontFamilyImpl>(kFontFamilyImpl);
    all.bosses.push_back({kFontFamilyBoss, std::nullopt, {{IID_IFONTFAMILY, kFontFamilyImpl}}});
    all.bosses.push_back({kHostFontBoss, std::nullopt, {{IID_IPMFONT, kHostFontImpl}}});
    all.addIns.push_back({kDocBoss, {{IID_IDOCUMENTFONTLIST, kDocumentFontListImpl}}});
    all.addIns.push_back({kUtilsBoss, {{IID_IFORMFIELDATTRIBUTEUTILS, kFormFieldAttributeUtilsImpl}}});
    // The three interfaces are added together because both font attributes look for the form field
    // data on their own boss.
    for (ClassID c : {kRectangleItemBoss, kOvalItemBoss, kPolygonItemBoss, kPathItemBoss, kGroupItemBoss,
                      kImageFrameBoss, kTextFrameBoss})
        all.addIns.push_back({c,
                              {{IID_IFORMFIELDDATA, kFormFieldDataImpl},
                               {IID_IFONTFAMILYATTR, kFontFamilyAttrImpl},
                               {IID_IFONTSTYLEATTR, kFontStyleAttrImpl}}});
}
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail

namespace qvh::model {
// Makes the family object, fills it, and then lists it in the document, so a listed family already
// has its name and styles. Failure at any step gives kInvalidUID.
UID AddFontFamily(IDocument* document, const std::string& family, const std::vector<FontStyleRecord>& styles,
                  UID uid) {
    IDataBase* db = document ? document->GetDataBase() : nullptr;
    InterfacePtr<detail::IDocumentFontList> list(document, detail::IID_IDOCUMENTFONTLIST);
    if (!db || !list) return kInvalidUID;
    detail::PersistentBoss* boss = detail::Database::From(db)->CreateBoss(kFontFamilyBoss, uid);
    if (!boss) {
        QV_ASSERT_FAIL("could not make a font family (UID %u)", uid.Get());
        return kInvalidUID;
    }
    // From here on the UID is the one the new boss really has, whatever was asked for.
    uid = boss->fUID;
    InterfacePtr<IFontFamily> font(static_cast<IFontFamily*>(db->Instantiate(uid, IID_IFONTFAMILY)));
    if (!font) return kInvalidUID;
    font->Set(family, styles);
    // Listing comes last; a family that could not be filled has already returned and does not
    // appear in FontFamilies.
    list->AddFamily(uid);
    return uid;
}

// A document without the list answers an empty vector, just like one with no families.
std::vector<UID> FontFamilies(IDocument* document) {
    InterfacePtr<detail::IDocumentFontList> list(document, detail::IID_IDOCUMENTFONTLIST);
    return list ? list->GetFamilies() : std::vector<UID>{};
}
} // namespace qvh::model
