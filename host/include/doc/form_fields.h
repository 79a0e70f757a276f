#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Form fields and the fonts of a document.
//
// - A page item is a form field when its form-field data (IID_IFORMFIELDDATA) says so;
//   a field names the font family (a document object, kFontFamilyBoss) and
//   the style its text is set in.
// - The form-field attribute utility (IID_IFORMFIELDATTRIBUTEUTILS) answers a field's font
//   attributes as interfaces of the item: the family (its UID) and the style
//   (its name).
// - A font family knows its styles and what the machine has of
//   each: installed, missing (no face at all) or unusable (a face that
//   cannot be used to set text). The document records this as it was
//   found when the document was opened ("fonts"); faces are made on demand
//   and are not saved.
//
// Saved with the document ("fonts", and "formField" on items), undone with
// it. Main thread only.
#include <string>
#include <vector>

#include "doc/uid.h"
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"
#include "runtime/zq_string.h"

class IDocument;
class IItemGraphicAttrs;

constexpr ZQIID IID_IFORMFIELDDATA{83210};
constexpr ZQIID IID_IFORMFIELDATTRIBUTEUTILS{83252};
constexpr ZQIID IID_IFONTFAMILYATTR{6913};
constexpr ZQIID IID_IFONTSTYLEATTR{6925};
constexpr ZQIID IID_IFONTFAMILY{15875};
// The attribute classes of a field's font family and style.
constexpr ClassID kFormFieldFontFamilyAttr{83265};
constexpr ClassID kFormFieldFontStyleAttr{83266};
// Host-chosen.
constexpr ZQIID IID_IPMFONT{211230};
constexpr ClassID kFontFamilyBoss{211201};
constexpr ClassID kHostFontBoss{211202};
constexpr ImplementationID kFormFieldDataImpl{211216};
constexpr ImplementationID kFontFamilyAttrImpl{211217};
constexpr ImplementationID kFontStyleAttrImpl{211218};
constexpr ImplementationID kFormFieldAttributeUtilsImpl{211219};
constexpr ImplementationID kFontFamilyImpl{211220};
constexpr ImplementationID kHostFontImpl{211221};

// IID_IFORMFIELDDATA on every page item.
class IFormFieldData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IFORMFIELDDATA;
    virtual bool16 IsFormField() const = 0;
    // The family (kInvalidUID: none named) and style of the field's text.
    virtual UID GetFontFamilyUID() const = 0;
    virtual std::string GetFontStyle() const = 0;
    virtual void Set(bool16 formField, UID family, const std::string& style) = 0;
};

// IID_IFONTFAMILYATTR on page items: the field's font family.
class IFontFamilyAttr : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IFONTFAMILYATTR;
    virtual UID GetFontFamilyUID() const = 0;
};

// IID_IFONTSTYLEATTR on page items: the field's font style.
class IFontStyleAttr : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IFONTSTYLEATTR;
    virtual ZQString GetStyleName() const = 0;
};

// IID_IFORMFIELDATTRIBUTEUTILS on the utilities boss.
class IFormFieldAttributeUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IFORMFIELDATTRIBUTEUTILS;
    // Attribute `attribute` of the field whose graphic attributes are
    // `attributes`, as interface `iid` (a reference added): the family
    // (kFormFieldFontFamilyAttr, IID_IFONTFAMILYATTR) or the style
    // (kFormFieldFontStyleAttr, IID_IFONTSTYLEATTR); nil for an item that is
    // no form field, names no font, or another pair.
    virtual IZQUnknown* QueryFontAttribute(IItemGraphicAttrs* attributes, ClassID attribute, ZQIID iid) = 0;
};

// A face of a family (kHostFontBoss).
class IPMFont : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPMFONT;
    // 1 when the face can set text; 0 when it cannot.
    virtual int32 GetUsability() const = 0;
    virtual void SetUsability(int32 usability) = 0;
};

// What the machine has of a style.
enum class FontStyleState : int32 { kInstalled = 0, kMissing = 1, kUnusable = 2 };
struct FontStyleRecord {
    std::string name;
    FontStyleState state = FontStyleState::kInstalled;
    friend bool operator==(const FontStyleRecord&, const FontStyleRecord&) = default;
};

// IID_IFONTFAMILY on a font family (kFontFamilyBoss).
class IFontFamily : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IFONTFAMILY;
    // A face of `style` (a reference added), nil when the machine has
    // none; the size arguments are accepted as callers pass them.
    virtual IPMFont* QueryFace(const ZQString& style, int32 options, ZQReal size) = 0;
    // Whether the style is installed and ready (the further arguments
    // are accepted as callers pass them).
    virtual bool16 HasFace(const ZQString& style, int32 options, ZQReal size, void*, void*, bool16) = 0;
    virtual std::string GetFamilyName() const = 0;
    virtual std::vector<FontStyleRecord> GetStyles() const = 0;
    virtual void Set(const std::string& family, const std::vector<FontStyleRecord>& styles) = 0;
};

namespace qvh::model {
// A font family of `document`, listed in its fonts.
UID AddFontFamily(IDocument* document, const std::string& family, const std::vector<FontStyleRecord>& styles,
                  UID uid = UID{0});
// The document's font families in the order they were added.
std::vector<UID> FontFamilies(IDocument* document);
} // namespace qvh::model
QVHOST_PUBLIC_END
