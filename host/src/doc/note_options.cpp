// Footnote and endnote options preferences and utilities (doc/note_options.h).
#include "doc/note_options.h"

#include <type_traits>

#include "../om/host_bosses.h"
#include "cmd/command.h"
#include "doc/database.h"
#include "doc/document.h"
#include "doc_registration.h"
#include "ids/host_class_ids.h"
#include "runtime/alloc.h"
#include "session/workspace.h"

namespace qvh::detail {
namespace {

constexpr ImplementationID kFootnoteOptionsPrefsImpl{210576};
constexpr ImplementationID kEndnoteOptionsPrefsImpl{210577};
constexpr ImplementationID kFootnoteOptionsUtilsImpl{210578};
constexpr ImplementationID kEndnoteOptionsUtilsImpl{210579};
constexpr ImplementationID kSetNoteOptionCmdImpl{210568};
constexpr ImplementationID kNoteOptionCmdDataImpl{210569};

template <int Family>
class NoteOptionsPrefs : public CPersistent<INoteOptionsPrefs>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    const NoteOptionValue* Find(const NoteOptionKey& key) const override {
        auto it = fValues.find(key);
        return it == fValues.end() ? nullptr : &it->second;
    }
    void Set(const NoteOptionKey& key, const NoteOptionValue& value) override {
        auto it = fValues.find(key);
        if (it != fValues.end() && it->second == value) return;
        PreDirty();
        fValues[key] = value;
    }
    std::map<NoteOptionKey, NoteOptionValue> All() const override { return fValues; }
    void ReadWrite(IZQStream* s) {
        int32_t count = static_cast<int32_t>(fValues.size());
        s->XferInt32(count);
        if (s->IsReading()) {
            fValues.clear();
            for (int32_t i = 0; i < count && !s->Failed(); ++i) {
                int32_t option = 0, selector = 0, kind = 0;
                s->XferInt32(option);
                s->XferInt32(selector);
                s->XferInt32(kind);
                if (kind == 0) {
                    int64_t v = 0;
                    s->XferInt64(v);
                    fValues[{option, selector}] = v;
                } else if (kind == 1) {
                    double v = 0;
                    s->XferReal(v);
                    fValues[{option, selector}] = v;
                } else {
                    std::string v;
                    s->XferString(v);
                    fValues[{option, selector}] = std::u16string(v.begin(), v.end());
                }
            }
            return;
        }
        for (auto& [key, value] : fValues) {
            int32_t option = key.first, selector = key.second, kind = static_cast<int32_t>(value.index());
            s->XferInt32(option);
            s->XferInt32(selector);
            s->XferInt32(kind);
            if (auto* n = std::get_if<int64_t>(&value)) {
                int64_t v = *n;
                s->XferInt64(v);
            } else if (auto* r = std::get_if<double>(&value)) {
                double v = *r;
                s->XferReal(v);
            } else {
                const std::u16string& text = std::get<std::u16string>(value);
                std::string v(text.begin(), text.end());
                s->XferString(v);
            }
        }
    }

private:
    std::map<NoteOptionKey, NoteOptionValue> fValues;
};

class NoteOptionCmdData : public CZQUnknown<INoteOptionCmdData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ~NoteOptionCmdData() override { if (fPrefs) fPrefs->Release(); }
    void Set(INoteOptionsPrefs* prefs, const NoteOptionKey& key, const NoteOptionValue& value) override {
        if (prefs) prefs->AddRef();
        if (fPrefs) fPrefs->Release();
        fPrefs = prefs;
        fKey = key;
        fValue = value;
    }
    INoteOptionsPrefs* GetPrefs() const override { return fPrefs; }
    NoteOptionKey GetKey() const override { return fKey; }
    NoteOptionValue GetValue() const override { return fValue; }

private:
    INoteOptionsPrefs* fPrefs = nullptr;
    NoteOptionKey fKey{0, 0};
    NoteOptionValue fValue;
};

class SetNoteOptionCmd : public Command {
public:
    using Command::Command;

protected:
    void Do() override {
        InterfacePtr<INoteOptionCmdData> data(fBoss, IID_INOTEOPTIONCMDDATA);
        if (!data || !data->GetPrefs()) {
            ErrorUtils::ZQSetGlobalErrorCode(kFailure, "Note Options: no preferences given");
            return;
        }
        data->GetPrefs()->Set(data->GetKey(), data->GetValue());
    }
    std::string CreateName() override { return "Note Options"; }
};

// A nil preferences interface reads zeros and sets nothing.
int64_t Number(INoteOptionsPrefs* p, const NoteOptionKey& key) {
    const NoteOptionValue* v = p ? p->Find(key) : nullptr;
    const int64_t* n = v ? std::get_if<int64_t>(v) : nullptr;
    return n ? *n : 0;
}
double Real(INoteOptionsPrefs* p, const NoteOptionKey& key) {
    const NoteOptionValue* v = p ? p->Find(key) : nullptr;
    const double* r = v ? std::get_if<double>(v) : nullptr;
    return r ? *r : 0.0;
}
WideString Text(INoteOptionsPrefs* p, const NoteOptionKey& key) {
    const NoteOptionValue* v = p ? p->Find(key) : nullptr;
    const std::u16string* t = v ? std::get_if<std::u16string>(v) : nullptr;
    return t ? *t : WideString();
}
void SetThroughCommand(INoteOptionsPrefs* p, const NoteOptionKey& key, const NoteOptionValue& value) {
    if (!p) return;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetNoteOptionCmdBoss));
    InterfacePtr<INoteOptionCmdData> data(command.get(), IID_INOTEOPTIONCMDDATA);
    if (!data) return;
    command->SetTarget(::GetDataBase(p));
    data->Set(p, key, value);
    CmdUtils::ProcessCommand(command.get());
}

// A getter and its setter read and set the option of one key. The preferences keep whole numbers and yes/no as
// numbers (yes as 1), reals as reals and texts as texts.
template <typename T>
T Get(INoteOptionsPrefs* p, int32 option, int32 selector = 0) {
    const NoteOptionKey key{option, selector};
    if constexpr (std::is_same_v<T, WideString>) return Text(p, key);
    else if constexpr (std::is_floating_point_v<T>) return Real(p, key);
    else if constexpr (std::is_same_v<T, bool16>) return static_cast<bool16>(Number(p, key) ? 1 : 0);
    else return static_cast<T>(Number(p, key));
}
template <typename T>
void Put(INoteOptionsPrefs* p, int32 option, int32 selector, T value) {
    const NoteOptionKey key{option, selector};
    if constexpr (std::is_same_v<T, WideString>) SetThroughCommand(p, key, NoteOptionValue(std::u16string(value)));
    else if constexpr (std::is_floating_point_v<T>) SetThroughCommand(p, key, NoteOptionValue(double{value}));
    else if constexpr (std::is_same_v<T, bool16>) SetThroughCommand(p, key, NoteOptionValue(int64_t{value ? 1 : 0}));
    else SetThroughCommand(p, key, NoteOptionValue(static_cast<int64_t>(value)));
}

// Where the preferences keep each option: the number it has always been
// stored under (documents saved before keep theirs), and the selector.
enum FootnoteOptionKey : int32 {
    kFootnoteNumberingStyle = 3,
    kFootnoteStartNumber = 5,
    kFootnoteRestartNumbering = 7,
    kFootnoteReferenceCharacterStyle = 9,
    kFootnotePrefix = 11,
    kFootnoteSuffix = 13,
    kFootnoteReferencePosition = 15,
    kFootnoteNoteParagraphStyle = 17,
    kFootnoteSeparatorCharacterStyle = 19,
    kFootnoteSeparator = 21,
    kFootnoteSpaceBefore = 23,
    kFootnoteSpaceBetween = 25,
    kFootnoteFirstBaselineOffset = 27,
    kFootnoteFirstBaselineMinimum = 29,
    kFootnoteAllowSplitting = 31,
    kFootnotePlaceAtStoryEnd = 33,
    kFootnoteSpanColumns = 35,
    kFootnoteRuleOn = 37,
    kFootnoteRuleWeight = 39,
    kFootnoteRuleStrokeType = 41,
    kFootnoteRuleLeftIndent = 43,
    kFootnoteRuleWidth = 45,
    kFootnoteRuleOffset = 47,
    kFootnoteRuleColor = 49,
    kFootnoteRuleTint = 51,
    kFootnoteRuleOverprint = 53,
    kFootnoteRuleGapColor = 55,
    kFootnoteRuleGapTint = 57,
    kFootnoteRuleGapOverprint = 59,
    kFootnoteNumberingRange = 61,
};
enum EndnoteOptionKey : int32 {
    kEndnoteTitle = 3,
    kEndnoteTitleParagraphStyle = 5,
    kEndnoteNumberingStyle = 7,
    kEndnoteStartNumber = 9,
    kEndnoteReferenceCharacterStyle = 11,
    kEndnoteNumberingScope = 13,
    kEndnoteNoteParagraphStyle = 15,
    kEndnoteSeparatorCharacterStyle = 17,
    kEndnotePrefix = 19,
    kEndnoteReferencePosition = 21,
    kEndnoteRestartNumbering = 23,
    kEndnoteSuffix = 25,
    kEndnoteSeparator = 27,
    kEndnotePlacement = 29,
    kEndnoteStory = 31,
};

class FootnoteOptionsUtils final : public CZQUnknown<IFootnoteOptionsUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    int32 GetNumberingStyle(INoteOptionsPrefs* p) override { return Get<int32>(p, kFootnoteNumberingStyle); }
    void SetNumberingStyle(INoteOptionsPrefs* p, int32 value) override { Put(p, kFootnoteNumberingStyle, 0, value); }
    int32 GetStartNumber(INoteOptionsPrefs* p) override { return Get<int32>(p, kFootnoteStartNumber); }
    void SetStartNumber(INoteOptionsPrefs* p, int32 value) override { Put(p, kFootnoteStartNumber, 0, value); }
    int32 GetRestartNumbering(INoteOptionsPrefs* p) override { return Get<int32>(p, kFootnoteRestartNumbering); }
    void SetRestartNumbering(INoteOptionsPrefs* p, int32 value) override { Put(p, kFootnoteRestartNumbering, 0, value); }
    uint32 GetReferenceCharacterStyle(INoteOptionsPrefs* p) override { return Get<uint32>(p, kFootnoteReferenceCharacterStyle); }
    void SetReferenceCharacterStyle(INoteOptionsPrefs* p, uint32 value) override { Put(p, kFootnoteReferenceCharacterStyle, 0, value); }
    uint64_t GetPrefix(INoteOptionsPrefs* p) override { return Get<uint64_t>(p, kFootnotePrefix); }
    void SetPrefix(INoteOptionsPrefs* p, uint64_t value) override { Put(p, kFootnotePrefix, 0, value); }
    uint64_t GetSuffix(INoteOptionsPrefs* p) override { return Get<uint64_t>(p, kFootnoteSuffix); }
    void SetSuffix(INoteOptionsPrefs* p, uint64_t value) override { Put(p, kFootnoteSuffix, 0, value); }
    int32 GetReferencePosition(INoteOptionsPrefs* p) override { return Get<int32>(p, kFootnoteReferencePosition); }
    void SetReferencePosition(INoteOptionsPrefs* p, int32 value) override { Put(p, kFootnoteReferencePosition, 0, value); }
    uint32 GetNoteParagraphStyle(INoteOptionsPrefs* p) override { return Get<uint32>(p, kFootnoteNoteParagraphStyle); }
    void SetNoteParagraphStyle(INoteOptionsPrefs* p, uint32 value) override { Put(p, kFootnoteNoteParagraphStyle, 0, value); }
    uint32 GetSeparatorCharacterStyle(INoteOptionsPrefs* p) override { return Get<uint32>(p, kFootnoteSeparatorCharacterStyle); }
    void SetSeparatorCharacterStyle(INoteOptionsPrefs* p, uint32 value) override { Put(p, kFootnoteSeparatorCharacterStyle, 0, value); }
    uint64_t GetSeparator(INoteOptionsPrefs* p) override { return Get<uint64_t>(p, kFootnoteSeparator); }
    void SetSeparator(INoteOptionsPrefs* p, uint64_t value) override { Put(p, kFootnoteSeparator, 0, value); }
    ZQReal GetSpaceBefore(INoteOptionsPrefs* p) override { return Get<ZQReal>(p, kFootnoteSpaceBefore); }
    void SetSpaceBefore(INoteOptionsPrefs* p, ZQReal value) override { Put(p, kFootnoteSpaceBefore, 0, value); }
    ZQReal GetSpaceBetween(INoteOptionsPrefs* p) override { return Get<ZQReal>(p, kFootnoteSpaceBetween); }
    void SetSpaceBetween(INoteOptionsPrefs* p, ZQReal value) override { Put(p, kFootnoteSpaceBetween, 0, value); }
    int32 GetFirstBaselineOffset(INoteOptionsPrefs* p) override { return Get<int32>(p, kFootnoteFirstBaselineOffset); }
    void SetFirstBaselineOffset(INoteOptionsPrefs* p, int32 value) override { Put(p, kFootnoteFirstBaselineOffset, 0, value); }
    ZQReal GetFirstBaselineMinimum(INoteOptionsPrefs* p) override { return Get<ZQReal>(p, kFootnoteFirstBaselineMinimum); }
    void SetFirstBaselineMinimum(INoteOptionsPrefs* p, ZQReal value) override { Put(p, kFootnoteFirstBaselineMinimum, 0, value); }
    bool16 GetAllowSplitting(INoteOptionsPrefs* p) override { return Get<bool16>(p, kFootnoteAllowSplitting); }
    void SetAllowSplitting(INoteOptionsPrefs* p, bool16 value) override { Put(p, kFootnoteAllowSplitting, 0, value); }
    bool16 GetPlaceAtStoryEnd(INoteOptionsPrefs* p) override { return Get<bool16>(p, kFootnotePlaceAtStoryEnd); }
    void SetPlaceAtStoryEnd(INoteOptionsPrefs* p, bool16 value) override { Put(p, kFootnotePlaceAtStoryEnd, 0, value); }
    bool16 GetSpanColumns(INoteOptionsPrefs* p) override { return Get<bool16>(p, kFootnoteSpanColumns); }
    void SetSpanColumns(INoteOptionsPrefs* p, bool16 value) override { Put(p, kFootnoteSpanColumns, 0, value); }
    bool16 GetRuleOn(INoteOptionsPrefs* p, int32 selector) override { return Get<bool16>(p, kFootnoteRuleOn, selector); }
    void SetRuleOn(INoteOptionsPrefs* p, int32 selector, bool16 value) override { Put(p, kFootnoteRuleOn, selector, value); }
    ZQReal GetRuleWeight(INoteOptionsPrefs* p, int32 selector) override { return Get<ZQReal>(p, kFootnoteRuleWeight, selector); }
    void SetRuleWeight(INoteOptionsPrefs* p, int32 selector, ZQReal value) override { Put(p, kFootnoteRuleWeight, selector, value); }
    uint64_t GetRuleStrokeType(INoteOptionsPrefs* p, int32 selector) override { return Get<uint64_t>(p, kFootnoteRuleStrokeType, selector); }
    void SetRuleStrokeType(INoteOptionsPrefs* p, int32 selector, uint64_t value) override { Put(p, kFootnoteRuleStrokeType, selector, value); }
    ZQReal GetRuleLeftIndent(INoteOptionsPrefs* p, int32 selector) override { return Get<ZQReal>(p, kFootnoteRuleLeftIndent, selector); }
    void SetRuleLeftIndent(INoteOptionsPrefs* p, int32 selector, ZQReal value) override { Put(p, kFootnoteRuleLeftIndent, selector, value); }
    ZQReal GetRuleWidth(INoteOptionsPrefs* p, int32 selector) override { return Get<ZQReal>(p, kFootnoteRuleWidth, selector); }
    void SetRuleWidth(INoteOptionsPrefs* p, int32 selector, ZQReal value) override { Put(p, kFootnoteRuleWidth, selector, value); }
    ZQReal GetRuleOffset(INoteOptionsPrefs* p, int32 selector) override { return Get<ZQReal>(p, kFootnoteRuleOffset, selector); }
    void SetRuleOffset(INoteOptionsPrefs* p, int32 selector, ZQReal value) override { Put(p, kFootnoteRuleOffset, selector, value); }
    uint32 GetRuleColor(INoteOptionsPrefs* p, int32 selector) override { return Get<uint32>(p, kFootnoteRuleColor, selector); }
    void SetRuleColor(INoteOptionsPrefs* p, int32 selector, uint32 value) override { Put(p, kFootnoteRuleColor, selector, value); }
    ZQReal GetRuleTint(INoteOptionsPrefs* p, int32 selector) override { return Get<ZQReal>(p, kFootnoteRuleTint, selector); }
    void SetRuleTint(INoteOptionsPrefs* p, int32 selector, ZQReal value) override { Put(p, kFootnoteRuleTint, selector, value); }
    bool16 GetRuleOverprint(INoteOptionsPrefs* p, int32 selector) override { return Get<bool16>(p, kFootnoteRuleOverprint, selector); }
    void SetRuleOverprint(INoteOptionsPrefs* p, int32 selector, bool16 value) override { Put(p, kFootnoteRuleOverprint, selector, value); }
    uint32 GetRuleGapColor(INoteOptionsPrefs* p, int32 selector) override { return Get<uint32>(p, kFootnoteRuleGapColor, selector); }
    void SetRuleGapColor(INoteOptionsPrefs* p, int32 selector, uint32 value) override { Put(p, kFootnoteRuleGapColor, selector, value); }
    ZQReal GetRuleGapTint(INoteOptionsPrefs* p, int32 selector) override { return Get<ZQReal>(p, kFootnoteRuleGapTint, selector); }
    void SetRuleGapTint(INoteOptionsPrefs* p, int32 selector, ZQReal value) override { Put(p, kFootnoteRuleGapTint, selector, value); }
    bool16 GetRuleGapOverprint(INoteOptionsPrefs* p, int32 selector) override { return Get<bool16>(p, kFootnoteRuleGapOverprint, selector); }
    void SetRuleGapOverprint(INoteOptionsPrefs* p, int32 selector, bool16 value) override { Put(p, kFootnoteRuleGapOverprint, selector, value); }
    void SetNumberingRange(INoteOptionsPrefs* p, uint64_t first, uint64_t second, uint64_t third) override {
        Put(p, kFootnoteNumberingRange, 0, first);
        Put(p, kFootnoteNumberingRange, 1, second);
        Put(p, kFootnoteNumberingRange, 2, third);
    }
};

class EndnoteOptionsUtils final : public CZQUnknown<IEndnoteOptionsUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    WideString GetTitle(INoteOptionsPrefs* p) override { return Get<WideString>(p, kEndnoteTitle); }
    void SetTitle(INoteOptionsPrefs* p, WideString value) override { Put(p, kEndnoteTitle, 0, value); }
    uint32 GetTitleParagraphStyle(INoteOptionsPrefs* p) override { return Get<uint32>(p, kEndnoteTitleParagraphStyle); }
    void SetTitleParagraphStyle(INoteOptionsPrefs* p, uint32 value) override { Put(p, kEndnoteTitleParagraphStyle, 0, value); }
    int32 GetNumberingStyle(INoteOptionsPrefs* p) override { return Get<int32>(p, kEndnoteNumberingStyle); }
    void SetNumberingStyle(INoteOptionsPrefs* p, int32 value) override { Put(p, kEndnoteNumberingStyle, 0, value); }
    int32 GetStartNumber(INoteOptionsPrefs* p) override { return Get<int32>(p, kEndnoteStartNumber); }
    void SetStartNumber(INoteOptionsPrefs* p, int32 value) override { Put(p, kEndnoteStartNumber, 0, value); }
    uint32 GetReferenceCharacterStyle(INoteOptionsPrefs* p) override { return Get<uint32>(p, kEndnoteReferenceCharacterStyle); }
    void SetReferenceCharacterStyle(INoteOptionsPrefs* p, uint32 value) override { Put(p, kEndnoteReferenceCharacterStyle, 0, value); }
    int32 GetNumberingScope(INoteOptionsPrefs* p) override { return Get<int32>(p, kEndnoteNumberingScope); }
    void SetNumberingScope(INoteOptionsPrefs* p, int32 value) override { Put(p, kEndnoteNumberingScope, 0, value); }
    uint32 GetNoteParagraphStyle(INoteOptionsPrefs* p) override { return Get<uint32>(p, kEndnoteNoteParagraphStyle); }
    void SetNoteParagraphStyle(INoteOptionsPrefs* p, uint32 value) override { Put(p, kEndnoteNoteParagraphStyle, 0, value); }
    uint32 GetSeparatorCharacterStyle(INoteOptionsPrefs* p) override { return Get<uint32>(p, kEndnoteSeparatorCharacterStyle); }
    void SetSeparatorCharacterStyle(INoteOptionsPrefs* p, uint32 value) override { Put(p, kEndnoteSeparatorCharacterStyle, 0, value); }
    uint64_t GetPrefix(INoteOptionsPrefs* p) override { return Get<uint64_t>(p, kEndnotePrefix); }
    void SetPrefix(INoteOptionsPrefs* p, uint64_t value) override { Put(p, kEndnotePrefix, 0, value); }
    int32 GetReferencePosition(INoteOptionsPrefs* p) override { return Get<int32>(p, kEndnoteReferencePosition); }
    void SetReferencePosition(INoteOptionsPrefs* p, int32 value) override { Put(p, kEndnoteReferencePosition, 0, value); }
    int32 GetRestartNumbering(INoteOptionsPrefs* p) override { return Get<int32>(p, kEndnoteRestartNumbering); }
    void SetRestartNumbering(INoteOptionsPrefs* p, int32 value) override { Put(p, kEndnoteRestartNumbering, 0, value); }
    uint64_t GetSuffix(INoteOptionsPrefs* p) override { return Get<uint64_t>(p, kEndnoteSuffix); }
    void SetSuffix(INoteOptionsPrefs* p, uint64_t value) override { Put(p, kEndnoteSuffix, 0, value); }
    uint64_t GetSeparator(INoteOptionsPrefs* p) override { return Get<uint64_t>(p, kEndnoteSeparator); }
    void SetSeparator(INoteOptionsPrefs* p, uint64_t value) override { Put(p, kEndnoteSeparator, 0, value); }
    int32 GetPlacement(INoteOptionsPrefs* p) override { return Get<int32>(p, kEndnotePlacement); }
    void SetPlacement(INoteOptionsPrefs* p, int32 value) override { Put(p, kEndnotePlacement, 0, value); }
    void SetStory(INoteOptionsPrefs* p, uint64_t value) override { Put(p, kEndnoteStory, 0, value); }
};

void Contribute(HostBossContribution& all) {
    RegisterPersistentHostImplementation<NoteOptionsPrefs<0>>(kFootnoteOptionsPrefsImpl);
    RegisterPersistentHostImplementation<NoteOptionsPrefs<1>>(kEndnoteOptionsPrefsImpl);
    RegisterHostImplementation<FootnoteOptionsUtils>(kFootnoteOptionsUtilsImpl);
    RegisterHostImplementation<EndnoteOptionsUtils>(kEndnoteOptionsUtilsImpl);
    RegisterHostImplementation<SetNoteOptionCmd>(kSetNoteOptionCmdImpl);
    RegisterHostImplementation<NoteOptionCmdData>(kNoteOptionCmdDataImpl);
    all.addIns.push_back({kDocWorkspaceBoss,
                          {{IID_IFOOTNOTEOPTIONSPREFS, kFootnoteOptionsPrefsImpl}, {IID_IENDNOTEOPTIONSPREFS, kEndnoteOptionsPrefsImpl}}});
    all.addIns.push_back({kUtilsBoss,
                          {{IID_IFOOTNOTEOPTIONSUTILS, kFootnoteOptionsUtilsImpl}, {IID_IENDNOTEOPTIONSUTILS, kEndnoteOptionsUtilsImpl}}});
    all.bosses.push_back({kSetNoteOptionCmdBoss, std::nullopt,
                          {{IID_ICOMMAND, kSetNoteOptionCmdImpl}, {IID_INOTEOPTIONCMDDATA, kNoteOptionCmdDataImpl}}});
}
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail

namespace qvh {

IZQUnknown* QueryPreferences(ZQIID iid, const UIDRef& object) {
    IDataBase* db = object.GetDataBase();
    if (!db) return nullptr;
    InterfacePtr<IDocument> document(static_cast<IDocument*>(db->Instantiate(db->GetRootUID(), IID_IDOCUMENT)));
    return document ? ::QueryPreferences(iid, document.get()) : nullptr;
}

} // namespace qvh
