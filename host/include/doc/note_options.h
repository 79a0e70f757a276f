#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Footnote and endnote options: document-wide settings kept in preferences
// of the document's workspace (IID_IFOOTNOTEOPTIONSPREFS, 579;
// IID_IENDNOTEOPTIONSPREFS, ; QueryPreferences with an object of the
// document), read and set through the options utilities (494, IID_IENDNOTEOPTIONSUTILS), and
// the suites through which clients reach them for a selection (496, IID_IENDNOTEOPTIONSSUITE).
// Host choice: the preferences keep each option as the value last set for
// its number (and selector), starting at zero (an empty text); a setter
// changes them through an undoable command (kSetNoteOptionCmdBoss).
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <variant>

#include "doc/uid.h"
#include "om/unknown.h"
#include "runtime/geometry.h"
#include "runtime/qvfile.h"
#include "sel/editing_suites.h"

constexpr ZQIID IID_IFOOTNOTEOPTIONSPREFS{579};
constexpr ZQIID IID_IENDNOTEOPTIONSPREFS{51787};
constexpr ZQIID IID_IFOOTNOTEOPTIONSUTILS{494};
constexpr ZQIID IID_IENDNOTEOPTIONSUTILS{67330};
// Host-chosen: the command that sets one option, and its data.
constexpr ClassID kSetNoteOptionCmdBoss{210566};
constexpr ZQIID IID_INOTEOPTIONCMDDATA{210567};

// One option's value: a number, a real or a text.
using NoteOptionValue = std::variant<int64_t, double, std::u16string>;
// An option's place in the preferences: the number it is stored under (see
// note_options.cpp; saved documents keep it) and the selector.
using NoteOptionKey = std::pair<int32, int32>;

// The preferences of one family (footnotes or endnotes).
class INoteOptionsPrefs : public IZQUnknown {
public:
    // The value of `key`; nil when it was never set.
    virtual const NoteOptionValue* Find(const NoteOptionKey& key) const = 0;
    virtual void Set(const NoteOptionKey& key, const NoteOptionValue& value) = 0;
    virtual std::map<NoteOptionKey, NoteOptionValue> All() const = 0;
};

// The data of kSetNoteOptionCmdBoss: which preferences, and the option.
class INoteOptionCmdData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_INOTEOPTIONCMDDATA;
    virtual void Set(INoteOptionsPrefs* prefs, const NoteOptionKey& key, const NoteOptionValue& value) = 0;
    virtual INoteOptionsPrefs* GetPrefs() const = 0;
    virtual NoteOptionKey GetKey() const = 0;
    virtual NoteOptionValue GetValue() const = 0;
};

class IFootnoteOptionsUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IFOOTNOTEOPTIONSUTILS;
    // Each option of the preferences, its getter and then its setter, in the
    // order callers rely on. Styles and colours are 32-bit IDs; the prefix,
    // suffix, separator and stroke type are references to the objects that
    // hold them. The rule options take a selector: which of the rules above
    // the notes (the first note of a column, a continued note) is meant.
    // The numbering range is set alone: its first, second and third values.
    virtual int32 GetNumberingStyle(INoteOptionsPrefs* prefs) = 0;
    virtual void SetNumberingStyle(INoteOptionsPrefs* prefs, int32 value) = 0;
    virtual int32 GetStartNumber(INoteOptionsPrefs* prefs) = 0;
    virtual void SetStartNumber(INoteOptionsPrefs* prefs, int32 value) = 0;
    virtual int32 GetRestartNumbering(INoteOptionsPrefs* prefs) = 0;
    virtual void SetRestartNumbering(INoteOptionsPrefs* prefs, int32 value) = 0;
    virtual uint32 GetReferenceCharacterStyle(INoteOptionsPrefs* prefs) = 0;
    virtual void SetReferenceCharacterStyle(INoteOptionsPrefs* prefs, uint32 value) = 0;
    virtual uint64_t GetPrefix(INoteOptionsPrefs* prefs) = 0;
    virtual void SetPrefix(INoteOptionsPrefs* prefs, uint64_t value) = 0;
    virtual uint64_t GetSuffix(INoteOptionsPrefs* prefs) = 0;
    virtual void SetSuffix(INoteOptionsPrefs* prefs, uint64_t value) = 0;
    virtual int32 GetReferencePosition(INoteOptionsPrefs* prefs) = 0;
    virtual void SetReferencePosition(INoteOptionsPrefs* prefs, int32 value) = 0;
    virtual uint32 GetNoteParagraphStyle(INoteOptionsPrefs* prefs) = 0;
    virtual void SetNoteParagraphStyle(INoteOptionsPrefs* prefs, uint32 value) = 0;
    virtual uint32 GetSeparatorCharacterStyle(INoteOptionsPrefs* prefs) = 0;
    virtual void SetSeparatorCharacterStyle(INoteOptionsPrefs* prefs, uint32 value) = 0;
    virtual uint64_t GetSeparator(INoteOptionsPrefs* prefs) = 0;
    virtual void SetSeparator(INoteOptionsPrefs* prefs, uint64_t value) = 0;
    virtual ZQReal GetSpaceBefore(INoteOptionsPrefs* prefs) = 0;
    virtual void SetSpaceBefore(INoteOptionsPrefs* prefs, ZQReal value) = 0;
    virtual ZQReal GetSpaceBetween(INoteOptionsPrefs* prefs) = 0;
    virtual void SetSpaceBetween(INoteOptionsPrefs* prefs, ZQReal value) = 0;
    virtual int32 GetFirstBaselineOffset(INoteOptionsPrefs* prefs) = 0;
    virtual void SetFirstBaselineOffset(INoteOptionsPrefs* prefs, int32 value) = 0;
    virtual ZQReal GetFirstBaselineMinimum(INoteOptionsPrefs* prefs) = 0;
    virtual void SetFirstBaselineMinimum(INoteOptionsPrefs* prefs, ZQReal value) = 0;
    virtual bool16 GetAllowSplitting(INoteOptionsPrefs* prefs) = 0;
    virtual void SetAllowSplitting(INoteOptionsPrefs* prefs, bool16 value) = 0;
    virtual bool16 GetPlaceAtStoryEnd(INoteOptionsPrefs* prefs) = 0;
    virtual void SetPlaceAtStoryEnd(INoteOptionsPrefs* prefs, bool16 value) = 0;
    virtual bool16 GetSpanColumns(INoteOptionsPrefs* prefs) = 0;
    virtual void SetSpanColumns(INoteOptionsPrefs* prefs, bool16 value) = 0;
    virtual bool16 GetRuleOn(INoteOptionsPrefs* prefs, int32 selector) = 0;
    virtual void SetRuleOn(INoteOptionsPrefs* prefs, int32 selector, bool16 value) = 0;
    virtual ZQReal GetRuleWeight(INoteOptionsPrefs* prefs, int32 selector) = 0;
    virtual void SetRuleWeight(INoteOptionsPrefs* prefs, int32 selector, ZQReal value) = 0;
    virtual uint64_t GetRuleStrokeType(INoteOptionsPrefs* prefs, int32 selector) = 0;
    virtual void SetRuleStrokeType(INoteOptionsPrefs* prefs, int32 selector, uint64_t value) = 0;
    virtual ZQReal GetRuleLeftIndent(INoteOptionsPrefs* prefs, int32 selector) = 0;
    virtual void SetRuleLeftIndent(INoteOptionsPrefs* prefs, int32 selector, ZQReal value) = 0;
    virtual ZQReal GetRuleWidth(INoteOptionsPrefs* prefs, int32 selector) = 0;
    virtual void SetRuleWidth(INoteOptionsPrefs* prefs, int32 selector, ZQReal value) = 0;
    virtual ZQReal GetRuleOffset(INoteOptionsPrefs* prefs, int32 selector) = 0;
    virtual void SetRuleOffset(INoteOptionsPrefs* prefs, int32 selector, ZQReal value) = 0;
    virtual uint32 GetRuleColor(INoteOptionsPrefs* prefs, int32 selector) = 0;
    virtual void SetRuleColor(INoteOptionsPrefs* prefs, int32 selector, uint32 value) = 0;
    virtual ZQReal GetRuleTint(INoteOptionsPrefs* prefs, int32 selector) = 0;
    virtual void SetRuleTint(INoteOptionsPrefs* prefs, int32 selector, ZQReal value) = 0;
    virtual bool16 GetRuleOverprint(INoteOptionsPrefs* prefs, int32 selector) = 0;
    virtual void SetRuleOverprint(INoteOptionsPrefs* prefs, int32 selector, bool16 value) = 0;
    virtual uint32 GetRuleGapColor(INoteOptionsPrefs* prefs, int32 selector) = 0;
    virtual void SetRuleGapColor(INoteOptionsPrefs* prefs, int32 selector, uint32 value) = 0;
    virtual ZQReal GetRuleGapTint(INoteOptionsPrefs* prefs, int32 selector) = 0;
    virtual void SetRuleGapTint(INoteOptionsPrefs* prefs, int32 selector, ZQReal value) = 0;
    virtual bool16 GetRuleGapOverprint(INoteOptionsPrefs* prefs, int32 selector) = 0;
    virtual void SetRuleGapOverprint(INoteOptionsPrefs* prefs, int32 selector, bool16 value) = 0;
    virtual void SetNumberingRange(INoteOptionsPrefs* prefs, uint64_t first, uint64_t second, uint64_t third) = 0;
};

class IEndnoteOptionsUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IENDNOTEOPTIONSUTILS;
    // Each option of the preferences, its getter and then its setter, in the
    // order callers rely on (value forms as for footnotes). The story the
    // endnotes flow into is set alone.
    virtual WideString GetTitle(INoteOptionsPrefs* prefs) = 0;
    virtual void SetTitle(INoteOptionsPrefs* prefs, WideString value) = 0;
    virtual uint32 GetTitleParagraphStyle(INoteOptionsPrefs* prefs) = 0;
    virtual void SetTitleParagraphStyle(INoteOptionsPrefs* prefs, uint32 value) = 0;
    virtual int32 GetNumberingStyle(INoteOptionsPrefs* prefs) = 0;
    virtual void SetNumberingStyle(INoteOptionsPrefs* prefs, int32 value) = 0;
    virtual int32 GetStartNumber(INoteOptionsPrefs* prefs) = 0;
    virtual void SetStartNumber(INoteOptionsPrefs* prefs, int32 value) = 0;
    virtual uint32 GetReferenceCharacterStyle(INoteOptionsPrefs* prefs) = 0;
    virtual void SetReferenceCharacterStyle(INoteOptionsPrefs* prefs, uint32 value) = 0;
    virtual int32 GetNumberingScope(INoteOptionsPrefs* prefs) = 0;
    virtual void SetNumberingScope(INoteOptionsPrefs* prefs, int32 value) = 0;
    virtual uint32 GetNoteParagraphStyle(INoteOptionsPrefs* prefs) = 0;
    virtual void SetNoteParagraphStyle(INoteOptionsPrefs* prefs, uint32 value) = 0;
    virtual uint32 GetSeparatorCharacterStyle(INoteOptionsPrefs* prefs) = 0;
    virtual void SetSeparatorCharacterStyle(INoteOptionsPrefs* prefs, uint32 value) = 0;
    virtual uint64_t GetPrefix(INoteOptionsPrefs* prefs) = 0;
    virtual void SetPrefix(INoteOptionsPrefs* prefs, uint64_t value) = 0;
    virtual int32 GetReferencePosition(INoteOptionsPrefs* prefs) = 0;
    virtual void SetReferencePosition(INoteOptionsPrefs* prefs, int32 value) = 0;
    virtual int32 GetRestartNumbering(INoteOptionsPrefs* prefs) = 0;
    virtual void SetRestartNumbering(INoteOptionsPrefs* prefs, int32 value) = 0;
    virtual uint64_t GetSuffix(INoteOptionsPrefs* prefs) = 0;
    virtual void SetSuffix(INoteOptionsPrefs* prefs, uint64_t value) = 0;
    virtual uint64_t GetSeparator(INoteOptionsPrefs* prefs) = 0;
    virtual void SetSeparator(INoteOptionsPrefs* prefs, uint64_t value) = 0;
    virtual int32 GetPlacement(INoteOptionsPrefs* prefs) = 0;
    virtual void SetPlacement(INoteOptionsPrefs* prefs, int32 value) = 0;
    virtual void SetStory(INoteOptionsPrefs* prefs, uint64_t value) = 0;
};

class IFootnoteOptionsSuite : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IFOOTNOTEOPTIONSSUITE;
    // Whether the options may be changed.
    virtual bool16 CanChangeOptions() = 0;
    // Then the options of the family's utility, each under the same name and
    // in the same order.
    virtual int32 GetNumberingStyle() = 0;
    virtual void SetNumberingStyle(int32 value) = 0;
    virtual int32 GetStartNumber() = 0;
    virtual void SetStartNumber(int32 value) = 0;
    virtual int32 GetRestartNumbering() = 0;
    virtual void SetRestartNumbering(int32 value) = 0;
    virtual uint32 GetReferenceCharacterStyle() = 0;
    virtual void SetReferenceCharacterStyle(uint32 value) = 0;
    virtual uint64_t GetPrefix() = 0;
    virtual void SetPrefix(uint64_t value) = 0;
    virtual uint64_t GetSuffix() = 0;
    virtual void SetSuffix(uint64_t value) = 0;
    virtual int32 GetReferencePosition() = 0;
    virtual void SetReferencePosition(int32 value) = 0;
    virtual uint32 GetNoteParagraphStyle() = 0;
    virtual void SetNoteParagraphStyle(uint32 value) = 0;
    virtual uint32 GetSeparatorCharacterStyle() = 0;
    virtual void SetSeparatorCharacterStyle(uint32 value) = 0;
    virtual uint64_t GetSeparator() = 0;
    virtual void SetSeparator(uint64_t value) = 0;
    virtual ZQReal GetSpaceBefore() = 0;
    virtual void SetSpaceBefore(ZQReal value) = 0;
    virtual ZQReal GetSpaceBetween() = 0;
    virtual void SetSpaceBetween(ZQReal value) = 0;
    virtual int32 GetFirstBaselineOffset() = 0;
    virtual void SetFirstBaselineOffset(int32 value) = 0;
    virtual ZQReal GetFirstBaselineMinimum() = 0;
    virtual void SetFirstBaselineMinimum(ZQReal value) = 0;
    virtual bool16 GetAllowSplitting() = 0;
    virtual void SetAllowSplitting(bool16 value) = 0;
    virtual bool16 GetPlaceAtStoryEnd() = 0;
    virtual void SetPlaceAtStoryEnd(bool16 value) = 0;
    virtual bool16 GetSpanColumns() = 0;
    virtual void SetSpanColumns(bool16 value) = 0;
    virtual bool16 GetRuleOn(int32 selector) = 0;
    virtual void SetRuleOn(int32 selector, bool16 value) = 0;
    virtual ZQReal GetRuleWeight(int32 selector) = 0;
    virtual void SetRuleWeight(int32 selector, ZQReal value) = 0;
    virtual uint64_t GetRuleStrokeType(int32 selector) = 0;
    virtual void SetRuleStrokeType(int32 selector, uint64_t value) = 0;
    virtual ZQReal GetRuleLeftIndent(int32 selector) = 0;
    virtual void SetRuleLeftIndent(int32 selector, ZQReal value) = 0;
    virtual ZQReal GetRuleWidth(int32 selector) = 0;
    virtual void SetRuleWidth(int32 selector, ZQReal value) = 0;
    virtual ZQReal GetRuleOffset(int32 selector) = 0;
    virtual void SetRuleOffset(int32 selector, ZQReal value) = 0;
    virtual uint32 GetRuleColor(int32 selector) = 0;
    virtual void SetRuleColor(int32 selector, uint32 value) = 0;
    virtual ZQReal GetRuleTint(int32 selector) = 0;
    virtual void SetRuleTint(int32 selector, ZQReal value) = 0;
    virtual bool16 GetRuleOverprint(int32 selector) = 0;
    virtual void SetRuleOverprint(int32 selector, bool16 value) = 0;
    virtual uint32 GetRuleGapColor(int32 selector) = 0;
    virtual void SetRuleGapColor(int32 selector, uint32 value) = 0;
    virtual ZQReal GetRuleGapTint(int32 selector) = 0;
    virtual void SetRuleGapTint(int32 selector, ZQReal value) = 0;
    virtual bool16 GetRuleGapOverprint(int32 selector) = 0;
    virtual void SetRuleGapOverprint(int32 selector, bool16 value) = 0;
    virtual void SetNumberingRange(uint64_t first, uint64_t second, uint64_t third) = 0;
};

class IEndnoteOptionsSuite : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IENDNOTEOPTIONSSUITE;
    // Whether the options may be changed.
    virtual bool16 CanChangeOptions() = 0;
    // Then the options of the family's utility, each under the same name and
    // in the same order.
    virtual WideString GetTitle() = 0;
    virtual void SetTitle(WideString value) = 0;
    virtual uint32 GetTitleParagraphStyle() = 0;
    virtual void SetTitleParagraphStyle(uint32 value) = 0;
    virtual int32 GetNumberingStyle() = 0;
    virtual void SetNumberingStyle(int32 value) = 0;
    virtual int32 GetStartNumber() = 0;
    virtual void SetStartNumber(int32 value) = 0;
    virtual uint32 GetReferenceCharacterStyle() = 0;
    virtual void SetReferenceCharacterStyle(uint32 value) = 0;
    virtual int32 GetNumberingScope() = 0;
    virtual void SetNumberingScope(int32 value) = 0;
    virtual uint32 GetNoteParagraphStyle() = 0;
    virtual void SetNoteParagraphStyle(uint32 value) = 0;
    virtual uint32 GetSeparatorCharacterStyle() = 0;
    virtual void SetSeparatorCharacterStyle(uint32 value) = 0;
    virtual uint64_t GetPrefix() = 0;
    virtual void SetPrefix(uint64_t value) = 0;
    virtual int32 GetReferencePosition() = 0;
    virtual void SetReferencePosition(int32 value) = 0;
    virtual int32 GetRestartNumbering() = 0;
    virtual void SetRestartNumbering(int32 value) = 0;
    virtual uint64_t GetSuffix() = 0;
    virtual void SetSuffix(uint64_t value) = 0;
    virtual uint64_t GetSeparator() = 0;
    virtual void SetSeparator(uint64_t value) = 0;
    virtual int32 GetPlacement() = 0;
    virtual void SetPlacement(int32 value) = 0;
    virtual void SetStory(uint64_t value) = 0;
};

namespace qvh {
// The preferences `iid` of the document that holds `object`, a reference
// added; nil for a null reference.
IZQUnknown* QueryPreferences(ZQIID iid, const UIDRef& object);
} // namespace qvh
QVHOST_PUBLIC_END
