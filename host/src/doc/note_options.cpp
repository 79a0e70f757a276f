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
                int32_t slot = 0, selector = 0, kind = 0;
                s->XferInt32(slot);
                s->XferInt32(selector);
                s->XferInt32(kind);
                if (kind == 0) {
                    int64_t v = 0;
                    s->XferInt64(v);
                    fValues[{slot, selector}] = v;
                } else if (kind == 1) {
                    double v = 0;
                    s->XferReal(v);
                    fValues[{slot, selector}] = v;
                } else {
                    std::string v;
                    s->XferString(v);
                    fValues[{slot, selector}] = std::u16string(v.begin(), v.end());
                }
            }
            return;
        }
        for (auto& [key, value] : fValues) {
            int32_t slot = key.first, selector = key.second, kind = static_cast<int32_t>(value.index());
            s->XferInt32(slot);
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

// Each getter reads the option of its own number; its setter, numbered one
// after it, sets that same option. The preferences keep whole numbers and yes/no as
// numbers (yes as 1), reals as reals and texts as texts.
template <typename T>
T Get(INoteOptionsPrefs* p, int32 slot, int32 selector = 0) {
    const NoteOptionKey key{slot, selector};
    if constexpr (std::is_same_v<T, WideString>) return Text(p, key);
    else if constexpr (std::is_floating_point_v<T>) return Real(p, key);
    else if constexpr (std::is_same_v<T, bool16>) return static_cast<bool16>(Number(p, key) ? 1 : 0);
    else return static_cast<T>(Number(p, key));
}
template <typename T>
void Put(INoteOptionsPrefs* p, int32 slot, int32 selector, T value) {
    const NoteOptionKey key{slot, selector};
    if constexpr (std::is_same_v<T, WideString>) SetThroughCommand(p, key, NoteOptionValue(std::u16string(value)));
    else if constexpr (std::is_floating_point_v<T>) SetThroughCommand(p, key, NoteOptionValue(double{value}));
    else if constexpr (std::is_same_v<T, bool16>) SetThroughCommand(p, key, NoteOptionValue(int64_t{value ? 1 : 0}));
    else SetThroughCommand(p, key, NoteOptionValue(static_cast<int64_t>(value)));
}

class FootnoteOptionsUtils final : public CZQUnknown<IFootnoteOptionsUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    int32 GetOption3(INoteOptionsPrefs* p) override { return Get<int32>(p, 3); }
    void SetOption4(INoteOptionsPrefs* p, int32 value) override { Put(p, 3, 0, value); }
    int32 GetOption5(INoteOptionsPrefs* p) override { return Get<int32>(p, 5); }
    void SetOption6(INoteOptionsPrefs* p, int32 value) override { Put(p, 5, 0, value); }
    int32 GetOption7(INoteOptionsPrefs* p) override { return Get<int32>(p, 7); }
    void SetOption8(INoteOptionsPrefs* p, int32 value) override { Put(p, 7, 0, value); }
    uint32 GetOption9(INoteOptionsPrefs* p) override { return Get<uint32>(p, 9); }
    void SetOption10(INoteOptionsPrefs* p, uint32 value) override { Put(p, 9, 0, value); }
    uint64_t GetOption11(INoteOptionsPrefs* p) override { return Get<uint64_t>(p, 11); }
    void SetOption12(INoteOptionsPrefs* p, uint64_t value) override { Put(p, 11, 0, value); }
    uint64_t GetOption13(INoteOptionsPrefs* p) override { return Get<uint64_t>(p, 13); }
    void SetOption14(INoteOptionsPrefs* p, uint64_t value) override { Put(p, 13, 0, value); }
    int32 GetOption15(INoteOptionsPrefs* p) override { return Get<int32>(p, 15); }
    void SetOption16(INoteOptionsPrefs* p, int32 value) override { Put(p, 15, 0, value); }
    uint32 GetOption17(INoteOptionsPrefs* p) override { return Get<uint32>(p, 17); }
    void SetOption18(INoteOptionsPrefs* p, uint32 value) override { Put(p, 17, 0, value); }
    uint32 GetOption19(INoteOptionsPrefs* p) override { return Get<uint32>(p, 19); }
    void SetOption20(INoteOptionsPrefs* p, uint32 value) override { Put(p, 19, 0, value); }
    uint64_t GetOption21(INoteOptionsPrefs* p) override { return Get<uint64_t>(p, 21); }
    void SetOption22(INoteOptionsPrefs* p, uint64_t value) override { Put(p, 21, 0, value); }
    ZQReal GetOption23(INoteOptionsPrefs* p) override { return Get<ZQReal>(p, 23); }
    void SetOption24(INoteOptionsPrefs* p, ZQReal value) override { Put(p, 23, 0, value); }
    ZQReal GetOption25(INoteOptionsPrefs* p) override { return Get<ZQReal>(p, 25); }
    void SetOption26(INoteOptionsPrefs* p, ZQReal value) override { Put(p, 25, 0, value); }
    int32 GetOption27(INoteOptionsPrefs* p) override { return Get<int32>(p, 27); }
    void SetOption28(INoteOptionsPrefs* p, int32 value) override { Put(p, 27, 0, value); }
    ZQReal GetOption29(INoteOptionsPrefs* p) override { return Get<ZQReal>(p, 29); }
    void SetOption30(INoteOptionsPrefs* p, ZQReal value) override { Put(p, 29, 0, value); }
    bool16 GetOption31(INoteOptionsPrefs* p) override { return Get<bool16>(p, 31); }
    void SetOption32(INoteOptionsPrefs* p, bool16 value) override { Put(p, 31, 0, value); }
    bool16 GetOption33(INoteOptionsPrefs* p) override { return Get<bool16>(p, 33); }
    void SetOption34(INoteOptionsPrefs* p, bool16 value) override { Put(p, 33, 0, value); }
    bool16 GetOption35(INoteOptionsPrefs* p) override { return Get<bool16>(p, 35); }
    void SetOption36(INoteOptionsPrefs* p, bool16 value) override { Put(p, 35, 0, value); }
    bool16 GetOption37(INoteOptionsPrefs* p, int32 selector) override { return Get<bool16>(p, 37, selector); }
    void SetOption38(INoteOptionsPrefs* p, int32 selector, bool16 value) override { Put(p, 37, selector, value); }
    ZQReal GetOption39(INoteOptionsPrefs* p, int32 selector) override { return Get<ZQReal>(p, 39, selector); }
    void SetOption40(INoteOptionsPrefs* p, int32 selector, ZQReal value) override { Put(p, 39, selector, value); }
    uint64_t GetOption41(INoteOptionsPrefs* p, int32 selector) override { return Get<uint64_t>(p, 41, selector); }
    void SetOption42(INoteOptionsPrefs* p, int32 selector, uint64_t value) override { Put(p, 41, selector, value); }
    ZQReal GetOption43(INoteOptionsPrefs* p, int32 selector) override { return Get<ZQReal>(p, 43, selector); }
    void SetOption44(INoteOptionsPrefs* p, int32 selector, ZQReal value) override { Put(p, 43, selector, value); }
    ZQReal GetOption45(INoteOptionsPrefs* p, int32 selector) override { return Get<ZQReal>(p, 45, selector); }
    void SetOption46(INoteOptionsPrefs* p, int32 selector, ZQReal value) override { Put(p, 45, selector, value); }
    ZQReal GetOption47(INoteOptionsPrefs* p, int32 selector) override { return Get<ZQReal>(p, 47, selector); }
    void SetOption48(INoteOptionsPrefs* p, int32 selector, ZQReal value) override { Put(p, 47, selector, value); }
    uint32 GetOption49(INoteOptionsPrefs* p, int32 selector) override { return Get<uint32>(p, 49, selector); }
    void SetOption50(INoteOptionsPrefs* p, int32 selector, uint32 value) override { Put(p, 49, selector, value); }
    ZQReal GetOption51(INoteOptionsPrefs* p, int32 selector) override { return Get<ZQReal>(p, 51, selector); }
    void SetOption52(INoteOptionsPrefs* p, int32 selector, ZQReal value) override { Put(p, 51, selector, value); }
    bool16 GetOption53(INoteOptionsPrefs* p, int32 selector) override { return Get<bool16>(p, 53, selector); }
    void SetOption54(INoteOptionsPrefs* p, int32 selector, bool16 value) override { Put(p, 53, selector, value); }
    uint32 GetOption55(INoteOptionsPrefs* p, int32 selector) override { return Get<uint32>(p, 55, selector); }
    void SetOption56(INoteOptionsPrefs* p, int32 selector, uint32 value) override { Put(p, 55, selector, value); }
    ZQReal GetOption57(INoteOptionsPrefs* p, int32 selector) override { return Get<ZQReal>(p, 57, selector); }
    void SetOption58(INoteOptionsPrefs* p, int32 selector, ZQReal value) override { Put(p, 57, selector, value); }
    bool16 GetOption59(INoteOptionsPrefs* p, int32 selector) override { return Get<bool16>(p, 59, selector); }
    void SetOption60(INoteOptionsPrefs* p, int32 selector, bool16 value) override { Put(p, 59, selector, value); }
    void SetOption61(INoteOptionsPrefs* p, uint64_t first, uint64_t second, uint64_t third) override {
        Put(p, 61, 0, first);
        Put(p, 61, 1, second);
        Put(p, 61, 2, third);
    }
};

class EndnoteOptionsUtils final : public CZQUnknown<IEndnoteOptionsUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    WideString GetOption3(INoteOptionsPrefs* p) override { return Get<WideString>(p, 3); }
    void SetOption4(INoteOptionsPrefs* p, WideString value) override { Put(p, 3, 0, value); }
    uint32 GetOption5(INoteOptionsPrefs* p) override { return Get<uint32>(p, 5); }
    void SetOption6(INoteOptionsPrefs* p, uint32 value) override { Put(p, 5, 0, value); }
    int32 GetOption7(INoteOptionsPrefs* p) override { return Get<int32>(p, 7); }
    void SetOption8(INoteOptionsPrefs* p, int32 value) override { Put(p, 7, 0, value); }
    int32 GetOption9(INoteOptionsPrefs* p) override { return Get<int32>(p, 9); }
    void SetOption10(INoteOptionsPrefs* p, int32 value) override { Put(p, 9, 0, value); }
    uint32 GetOption11(INoteOptionsPrefs* p) override { return Get<uint32>(p, 11); }
    void SetOption12(INoteOptionsPrefs* p, uint32 value) override { Put(p, 11, 0, value); }
    int32 GetOption13(INoteOptionsPrefs* p) override { return Get<int32>(p, 13); }
    void SetOption14(INoteOptionsPrefs* p, int32 value) override { Put(p, 13, 0, value); }
    uint32 GetOption15(INoteOptionsPrefs* p) override { return Get<uint32>(p, 15); }
    void SetOption16(INoteOptionsPrefs* p, uint32 value) override { Put(p, 15, 0, value); }
    uint32 GetOption17(INoteOptionsPrefs* p) override { return Get<uint32>(p, 17); }
    void SetOption18(INoteOptionsPrefs* p, uint32 value) override { Put(p, 17, 0, value); }
    uint64_t GetOption19(INoteOptionsPrefs* p) override { return Get<uint64_t>(p, 19); }
    void SetOption20(INoteOptionsPrefs* p, uint64_t value) override { Put(p, 19, 0, value); }
    int32 GetOption21(INoteOptionsPrefs* p) override { return Get<int32>(p, 21); }
    void SetOption22(INoteOptionsPrefs* p, int32 value) override { Put(p, 21, 0, value); }
    int32 GetOption23(INoteOptionsPrefs* p) override { return Get<int32>(p, 23); }
    void SetOption24(INoteOptionsPrefs* p, int32 value) override { Put(p, 23, 0, value); }
    uint64_t GetOption25(INoteOptionsPrefs* p) override { return Get<uint64_t>(p, 25); }
    void SetOption26(INoteOptionsPrefs* p, uint64_t value) override { Put(p, 25, 0, value); }
    uint64_t GetOption27(INoteOptionsPrefs* p) override { return Get<uint64_t>(p, 27); }
    void SetOption28(INoteOptionsPrefs* p, uint64_t value) override { Put(p, 27, 0, value); }
    int32 GetOption29(INoteOptionsPrefs* p) override { return Get<int32>(p, 29); }
    void SetOption30(INoteOptionsPrefs* p, int32 value) override { Put(p, 29, 0, value); }
    void SetOption31(INoteOptionsPrefs* p, uint64_t value) override { Put(p, 31, 0, value); }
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
