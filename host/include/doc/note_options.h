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
// An option's place: the number of the getter that reads it, and the selector.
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
    // Each option of the preferences: a getter and, numbered one after it, its setter.
    virtual int32 GetOption3(INoteOptionsPrefs* prefs) = 0;
    virtual void SetOption4(INoteOptionsPrefs* prefs, int32 value) = 0;
    virtual int32 GetOption5(INoteOptionsPrefs* prefs) = 0;
    virtual void SetOption6(INoteOptionsPrefs* prefs, int32 value) = 0;
    virtual int32 GetOption7(INoteOptionsPrefs* prefs) = 0;
    virtual void SetOption8(INoteOptionsPrefs* prefs, int32 value) = 0;
    virtual uint32 GetOption9(INoteOptionsPrefs* prefs) = 0;
    virtual void SetOption10(INoteOptionsPrefs* prefs, uint32 value) = 0;
    virtual uint64_t GetOption11(INoteOptionsPrefs* prefs) = 0;
    virtual void SetOption12(INoteOptionsPrefs* prefs, uint64_t value) = 0;
    virtual uint64_t GetOption13(INoteOptionsPrefs* prefs) = 0;
    virtual void SetOption14(INoteOptionsPrefs* prefs, uint64_t value) = 0;
    virtual int32 GetOption15(INoteOptionsPrefs* prefs) = 0;
    virtual void SetOption16(INoteOptionsPrefs* prefs, int32 value) = 0;
    virtual uint32 GetOption17(INoteOptionsPrefs* prefs) = 0;
    virtual void SetOption18(INoteOptionsPrefs* prefs, uint32 value) = 0;
    virtual uint32 GetOption19(INoteOptionsPrefs* prefs) = 0;
    virtual void SetOption20(INoteOptionsPrefs* prefs, uint32 value) = 0;
    virtual uint64_t GetOption21(INoteOptionsPrefs* prefs) = 0;
    virtual void SetOption22(INoteOptionsPrefs* prefs, uint64_t value) = 0;
    virtual ZQReal GetOption23(INoteOptionsPrefs* prefs) = 0;
    virtual void SetOption24(INoteOptionsPrefs* prefs, ZQReal value) = 0;
    virtual ZQReal GetOption25(INoteOptionsPrefs* prefs) = 0;
    virtual void SetOption26(INoteOptionsPrefs* prefs, ZQReal value) = 0;
    virtual int32 GetOption27(INoteOptionsPrefs* prefs) = 0;
    virtual void SetOption28(INoteOptionsPrefs* prefs, int32 value) = 0;
    virtual ZQReal GetOption29(INoteOptionsPrefs* prefs) = 0;
    virtual void SetOption30(INoteOptionsPrefs* prefs, ZQReal value) = 0;
    virtual bool16 GetOption31(INoteOptionsPrefs* prefs) = 0;
    virtual void SetOption32(INoteOptionsPrefs* prefs, bool16 value) = 0;
    virtual bool16 GetOption33(INoteOptionsPrefs* prefs) = 0;
    virtual void SetOption34(INoteOptionsPrefs* prefs, bool16 value) = 0;
    virtual bool16 GetOption35(INoteOptionsPrefs* prefs) = 0;
    virtual void SetOption36(INoteOptionsPrefs* prefs, bool16 value) = 0;
    virtual bool16 GetOption37(INoteOptionsPrefs* prefs, int32 selector) = 0;
    virtual void SetOption38(INoteOptionsPrefs* prefs, int32 selector, bool16 value) = 0;
    virtual ZQReal GetOption39(INoteOptionsPrefs* prefs, int32 selector) = 0;
    virtual void SetOption40(INoteOptionsPrefs* prefs, int32 selector, ZQReal value) = 0;
    virtual uint64_t GetOption41(INoteOptionsPrefs* prefs, int32 selector) = 0;
    virtual void SetOption42(INoteOptionsPrefs* prefs, int32 selector, uint64_t value) = 0;
    virtual ZQReal GetOption43(INoteOptionsPrefs* prefs, int32 selector) = 0;
    virtual void SetOption44(INoteOptionsPrefs* prefs, int32 selector, ZQReal value) = 0;
    virtual ZQReal GetOption45(INoteOptionsPrefs* prefs, int32 selector) = 0;
    virtual void SetOption46(INoteOptionsPrefs* prefs, int32 selector, ZQReal value) = 0;
    virtual ZQReal GetOption47(INoteOptionsPrefs* prefs, int32 selector) = 0;
    virtual void SetOption48(INoteOptionsPrefs* prefs, int32 selector, ZQReal value) = 0;
    virtual uint32 GetOption49(INoteOptionsPrefs* prefs, int32 selector) = 0;
    virtual void SetOption50(INoteOptionsPrefs* prefs, int32 selector, uint32 value) = 0;
    virtual ZQReal GetOption51(INoteOptionsPrefs* prefs, int32 selector) = 0;
    virtual void SetOption52(INoteOptionsPrefs* prefs, int32 selector, ZQReal value) = 0;
    virtual bool16 GetOption53(INoteOptionsPrefs* prefs, int32 selector) = 0;
    virtual void SetOption54(INoteOptionsPrefs* prefs, int32 selector, bool16 value) = 0;
    virtual uint32 GetOption55(INoteOptionsPrefs* prefs, int32 selector) = 0;
    virtual void SetOption56(INoteOptionsPrefs* prefs, int32 selector, uint32 value) = 0;
    virtual ZQReal GetOption57(INoteOptionsPrefs* prefs, int32 selector) = 0;
    virtual void SetOption58(INoteOptionsPrefs* prefs, int32 selector, ZQReal value) = 0;
    virtual bool16 GetOption59(INoteOptionsPrefs* prefs, int32 selector) = 0;
    virtual void SetOption60(INoteOptionsPrefs* prefs, int32 selector, bool16 value) = 0;
    virtual void SetOption61(INoteOptionsPrefs* prefs, uint64_t first, uint64_t second, uint64_t third) = 0;
};

class IEndnoteOptionsUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IENDNOTEOPTIONSUTILS;
    // Each option of the preferences: a getter and, numbered one after it, its setter.
    virtual WideString GetOption3(INoteOptionsPrefs* prefs) = 0;
    virtual void SetOption4(INoteOptionsPrefs* prefs, WideString value) = 0;
    virtual uint32 GetOption5(INoteOptionsPrefs* prefs) = 0;
    virtual void SetOption6(INoteOptionsPrefs* prefs, uint32 value) = 0;
    virtual int32 GetOption7(INoteOptionsPrefs* prefs) = 0;
    virtual void SetOption8(INoteOptionsPrefs* prefs, int32 value) = 0;
    virtual int32 GetOption9(INoteOptionsPrefs* prefs) = 0;
    virtual void SetOption10(INoteOptionsPrefs* prefs, int32 value) = 0;
    virtual uint32 GetOption11(INoteOptionsPrefs* prefs) = 0;
    virtual void SetOption12(INoteOptionsPrefs* prefs, uint32 value) = 0;
    virtual int32 GetOption13(INoteOptionsPrefs* prefs) = 0;
    virtual void SetOption14(INoteOptionsPrefs* prefs, int32 value) = 0;
    virtual uint32 GetOption15(INoteOptionsPrefs* prefs) = 0;
    virtual void SetOption16(INoteOptionsPrefs* prefs, uint32 value) = 0;
    virtual uint32 GetOption17(INoteOptionsPrefs* prefs) = 0;
    virtual void SetOption18(INoteOptionsPrefs* prefs, uint32 value) = 0;
    virtual uint64_t GetOption19(INoteOptionsPrefs* prefs) = 0;
    virtual void SetOption20(INoteOptionsPrefs* prefs, uint64_t value) = 0;
    virtual int32 GetOption21(INoteOptionsPrefs* prefs) = 0;
    virtual void SetOption22(INoteOptionsPrefs* prefs, int32 value) = 0;
    virtual int32 GetOption23(INoteOptionsPrefs* prefs) = 0;
    virtual void SetOption24(INoteOptionsPrefs* prefs, int32 value) = 0;
    virtual uint64_t GetOption25(INoteOptionsPrefs* prefs) = 0;
    virtual void SetOption26(INoteOptionsPrefs* prefs, uint64_t value) = 0;
    virtual uint64_t GetOption27(INoteOptionsPrefs* prefs) = 0;
    virtual void SetOption28(INoteOptionsPrefs* prefs, uint64_t value) = 0;
    virtual int32 GetOption29(INoteOptionsPrefs* prefs) = 0;
    virtual void SetOption30(INoteOptionsPrefs* prefs, int32 value) = 0;
    virtual void SetOption31(INoteOptionsPrefs* prefs, uint64_t value) = 0;
};

class IFootnoteOptionsSuite : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IFOOTNOTEOPTIONSSUITE;
    // Whether the options may be changed.
    virtual bool16 CanChangeOptions() = 0;
    virtual int32 GetOption4() = 0;
    virtual void SetOption5(int32 value) = 0;
    virtual int32 GetOption6() = 0;
    virtual void SetOption7(int32 value) = 0;
    virtual int32 GetOption8() = 0;
    virtual void SetOption9(int32 value) = 0;
    virtual uint32 GetOption10() = 0;
    virtual void SetOption11(uint32 value) = 0;
    virtual uint64_t GetOption12() = 0;
    virtual void SetOption13(uint64_t value) = 0;
    virtual uint64_t GetOption14() = 0;
    virtual void SetOption15(uint64_t value) = 0;
    virtual int32 GetOption16() = 0;
    virtual void SetOption17(int32 value) = 0;
    virtual uint32 GetOption18() = 0;
    virtual void SetOption19(uint32 value) = 0;
    virtual uint32 GetOption20() = 0;
    virtual void SetOption21(uint32 value) = 0;
    virtual uint64_t GetOption22() = 0;
    virtual void SetOption23(uint64_t value) = 0;
    virtual ZQReal GetOption24() = 0;
    virtual void SetOption25(ZQReal value) = 0;
    virtual ZQReal GetOption26() = 0;
    virtual void SetOption27(ZQReal value) = 0;
    virtual int32 GetOption28() = 0;
    virtual void SetOption29(int32 value) = 0;
    virtual ZQReal GetOption30() = 0;
    virtual void SetOption31(ZQReal value) = 0;
    virtual bool16 GetOption32() = 0;
    virtual void SetOption33(bool16 value) = 0;
    virtual bool16 GetOption34() = 0;
    virtual void SetOption35(bool16 value) = 0;
    virtual bool16 GetOption36() = 0;
    virtual void SetOption37(bool16 value) = 0;
    virtual bool16 GetOption38(int32 selector) = 0;
    virtual void SetOption39(int32 selector, bool16 value) = 0;
    virtual ZQReal GetOption40(int32 selector) = 0;
    virtual void SetOption41(int32 selector, ZQReal value) = 0;
    virtual uint64_t GetOption42(int32 selector) = 0;
    virtual void SetOption43(int32 selector, uint64_t value) = 0;
    virtual ZQReal GetOption44(int32 selector) = 0;
    virtual void SetOption45(int32 selector, ZQReal value) = 0;
    virtual ZQReal GetOption46(int32 selector) = 0;
    virtual void SetOption47(int32 selector, ZQReal value) = 0;
    virtual ZQReal GetOption48(int32 selector) = 0;
    virtual void SetOption49(int32 selector, ZQReal value) = 0;
    virtual uint32 GetOption50(int32 selector) = 0;
    virtual void SetOption51(int32 selector, uint32 value) = 0;
    virtual ZQReal GetOption52(int32 selector) = 0;
    virtual void SetOption53(int32 selector, ZQReal value) = 0;
    virtual bool16 GetOption54(int32 selector) = 0;
    virtual void SetOption55(int32 selector, bool16 value) = 0;
    virtual uint32 GetOption56(int32 selector) = 0;
    virtual void SetOption57(int32 selector, uint32 value) = 0;
    virtual ZQReal GetOption58(int32 selector) = 0;
    virtual void SetOption59(int32 selector, ZQReal value) = 0;
    virtual bool16 GetOption60(int32 selector) = 0;
    virtual void SetOption61(int32 selector, bool16 value) = 0;
    virtual void SetOption62(uint64_t first, uint64_t second, uint64_t third) = 0;
};

class IEndnoteOptionsSuite : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IENDNOTEOPTIONSSUITE;
    // Whether the options may be changed.
    virtual bool16 CanChangeOptions() = 0;
    virtual WideString GetOption4() = 0;
    virtual void SetOption5(WideString value) = 0;
    virtual uint32 GetOption6() = 0;
    virtual void SetOption7(uint32 value) = 0;
    virtual int32 GetOption8() = 0;
    virtual void SetOption9(int32 value) = 0;
    virtual int32 GetOption10() = 0;
    virtual void SetOption11(int32 value) = 0;
    virtual uint32 GetOption12() = 0;
    virtual void SetOption13(uint32 value) = 0;
    virtual int32 GetOption14() = 0;
    virtual void SetOption15(int32 value) = 0;
    virtual uint32 GetOption16() = 0;
    virtual void SetOption17(uint32 value) = 0;
    virtual uint32 GetOption18() = 0;
    virtual void SetOption19(uint32 value) = 0;
    virtual uint64_t GetOption20() = 0;
    virtual void SetOption21(uint64_t value) = 0;
    virtual int32 GetOption22() = 0;
    virtual void SetOption23(int32 value) = 0;
    virtual int32 GetOption24() = 0;
    virtual void SetOption25(int32 value) = 0;
    virtual uint64_t GetOption26() = 0;
    virtual void SetOption27(uint64_t value) = 0;
    virtual uint64_t GetOption28() = 0;
    virtual void SetOption29(uint64_t value) = 0;
    virtual int32 GetOption30() = 0;
    virtual void SetOption31(int32 value) = 0;
    virtual void SetOption32(uint64_t value) = 0;
};

namespace qvh {
// The preferences `iid` of the document that holds `object`, a reference
// added; nil for a null reference.
IZQUnknown* QueryPreferences(ZQIID iid, const UIDRef& object);
} // namespace qvh
QVHOST_PUBLIC_END
