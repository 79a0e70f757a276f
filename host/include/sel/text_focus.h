#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Text focuses: a range of one story that a selection offers to the text
// suites. A story's focus manager (517 on the story) makes and deletes its
// focuses; each focus is a boss of kTextFocusBoss with ITextFocus, the
// object reference of whoever asked for it (IObjectRefData) and a text
// selection target (557). A text frame offers its story through its text
// container (IMainItemTOPData, IID_IMAINITEMTOPDATA, and ITextContainer).
//
// Main thread only.
#include <cstdint>

#include "doc/main_item_top_data.h"
#include "doc/uid.h"
#include "om/unknown.h"
#include "runtime/geometry.h"
#include "sel/selection_ids.h"

constexpr ZQIID IID_ITEXTFOCUS{534};
constexpr ZQIID IID_ITEXTFOCUSMANAGER{517};
constexpr ZQIID IID_ITEXTSELECTIONTARGET{557};
constexpr ZQIID IID_IOBJECTREFDATA{4120};
// Host-chosen.
constexpr ZQIID IID_ITEXTCONTAINER{0xF05016};
constexpr ZQIID IID_ITEXTFOCUSLIST{0xF05015};
// What the document's subject broadcasts when a story's text model is
// replaced: message 513 on protocol 568, the story's ITextStory as data.
constexpr ZQIID kTextModelProtocol{568};
constexpr ClassID kTextModelReplacedMessage{513};

// A range [start, end) of text positions and the side an insertion point leans to.
struct RangeData {
    int32_t start = 0;
    int32_t end = 0;
    int32_t lean = 0;
    friend constexpr bool operator==(const RangeData&, const RangeData&) = default;
};

class ITextFocus : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITEXTFOCUS;
    // The story's boss (its IZQUnknown), a reference added; nil once the
    // focus was deleted.
    virtual IZQUnknown* QueryTextModel() const = 0;
    virtual void GetRange(RangeData* range) const = 0;
};

class ITextFocusManager : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITEXTFOCUSMANAGER;
    // A new focus over `range` (its ITextFocus, one reference for the
    // caller; the manager keeps its own until DeleteFocus).
    virtual ITextFocus* NewFocus(const RangeData& range, int32_t kind) = 0;
    // The manager lets the focus go; it no longer names the story.
    virtual void DeleteFocus(ITextFocus* focus) = 0;
    // The focuses made and not deleted.
    virtual int32_t CountFocuses() const = 0;
};

// 557 on a concrete selection (and on each focus boss): the text of a
// selection.
class ITextSelectionTarget : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITEXTSELECTIONTARGET;
    // The set of focuses changed; the change count goes up by one.
    virtual void FocusesChanged() = 0;
    // The text of the focuses changed (attributes, contents); the change
    // count goes up by one.
    virtual void TextChanged() = 0;
    virtual uint32_t GetChangeCount() const = 0;
    virtual int32_t CountFocusChanges() const = 0;
};

// IID_IOBJECTREFDATA: one object reference.
class IObjectRefData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IOBJECTREFDATA;
    virtual void Set(IZQUnknown* object) = 0;  // kept without a reference
    virtual IZQUnknown* Get() const = 0;
};

// The host's text focus list: the focuses a selection offers.
class ITextFocusList : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITEXTFOCUSLIST;
    // The outputs may be nil; false (outputs untouched) when there is
    // no further focus.
    virtual bool16 GetFirstFocus(UIDRef* model, int32_t* start, int32_t* end, bool16* lean) = 0;
    virtual bool16 GetNextFocus(UIDRef* model, int32_t* start, int32_t* end, bool16* lean) = 0;
};

class ITextContainer : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITEXTCONTAINER;
    virtual bool16 HasTextToFocus() const = 0;   // the story has text
    // The story's ITextStory, a reference added; nil without a story.
    virtual IZQUnknown* QueryTextModel() const = 0;
    virtual int32_t GetTextLength() const = 0;    // the model's text length
};

QVHOST_PUBLIC_END
