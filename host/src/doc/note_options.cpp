// Footnote and endnote options preferences and utilities (doc/note_options.h).
#include "doc/note_options.h"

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

class FootnoteOptionsUtils final : public CZQUnknown<IFootnoteOptionsUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    int32 GetOption3(INoteOptionsPrefs* p) override {
        const NoteOptionKey key{3, 0};
        return static_cast<int32>(Number(p, key));
    }
    void SetOption4(INoteOptionsPrefs* p, int32 value) override {
        SetThroughCommand(p, NoteOptionKey{3, 0}, NoteOptionValue(int64_t{value}));
    }
    int32 GetOption5(INoteOptionsPrefs* p) override {
        const NoteOptionKey key{5, 0};
        return static_cast<int32>(Number(p, key));
    }
    void SetOption6(INoteOptionsPrefs* p, int32 value) override {
        SetThroughCommand(p, NoteOptionKey{5, 0}, NoteOptionValue(int64_t{value}));
    }
    int32 GetOption7(INoteOptionsPrefs* p) override {
        const NoteOptionKey key{7, 0};
        return static_cast<int32>(Number(p, key));
    }
    void SetOption8(INoteOptionsPrefs* p, int32 value) override {
        SetThroughCommand(p, NoteOptionKey{7, 0}, NoteOptionValue(int64_t{value}));
    }
    uint32 GetOption9(INoteOptionsPrefs* p) override {
        const NoteOptionKey key{9, 0};
        return static_cast<uint32>(Number(p, key));
    }
    void SetOption10(INoteOptionsPrefs* p, uint32 value) override {
        SetThroughCommand(p, NoteOptionKey{9, 0}, NoteOptionValue(int64_t{value}));
    }
    uint64_t GetOption11(INoteOptionsPrefs* p) override {
        const NoteOptionKey key{11, 0};
        return static_cast<uint64_t>(Number(p, key));
    }
    void SetOption12(INoteOptionsPrefs* p, uint64_t value) override {
        SetThroughCommand(p, NoteOptionKey{11, 0}, NoteOptionValue(static_cast<int64_t>(value)));
    }
    uint64_t GetOption13(INoteOptionsPrefs* p) override {
        const NoteOptionKey key{13, 0};
        return static_cast<uint64_t>(Number(p, key));
    }
    void SetOption14(INoteOptionsPrefs* p, uint64_t value) override {
        SetThroughCommand(p, NoteOptionKey{13, 0}, NoteOptionValue(static_cast<int64_t>(value)));
    }
    int32 GetOption15(INoteOptionsPrefs* p) override {
        const NoteOptionKey key{15, 0};
        return static_cast<int32>(Number(p, key));
    }
    void SetOption16(INoteOptionsPrefs* p, int32 value) override {
        SetThroughCommand(p, NoteOptionKey{15, 0}, NoteOptionValue(int64_t{value}));
    }
    uint32 GetOption17(INoteOptionsPrefs* p) override {
        const NoteOptionKey key{17, 0};
        return static_cast<uint32>(Number(p, key));
    }
    void SetOption18(INoteOptionsPrefs* p, uint32 value) override {
        SetThroughCommand(p, NoteOptionKey{17, 0}, NoteOptionValue(int64_t{value}));
    }
    uint32 GetOption19(INoteOptionsPrefs* p) override {
        const NoteOptionKey key{19, 0};
        return static_cast<uint32>(Number(p, key));
    }
    void SetOption20(INoteOptionsPrefs* p, uint32 value) override {
        SetThroughCommand(p, NoteOptionKey{19, 0}, NoteOptionValue(int64_t{value}));
    }
    uint64_t GetOption21(INoteOptionsPrefs* p) override {
        const NoteOptionKey key{21, 0};
        return static_cast<uint64_t>(Number(p, key));
    }
    void SetOption22(INoteOptionsPrefs* p, uint64_t value) override {
        SetThroughCommand(p, NoteOptionKey{21, 0}, NoteOptionValue(static_cast<int64_t>(value)));
    }
    ZQReal GetOption23(INoteOptionsPrefs* p) override {
        const NoteOptionKey key{23, 0};
        return Real(p, key);
    }
    void SetOption24(INoteOptionsPrefs* p, ZQReal value) override {
        SetThroughCommand(p, NoteOptionKey{23, 0}, NoteOptionValue(double{value}));
    }
    ZQReal GetOption25(INoteOptionsPrefs* p) override {
        const NoteOptionKey key{25, 0};
        return Real(p, key);
    }
    void SetOption26(INoteOptionsPrefs* p, ZQReal value) override {
        SetThroughCommand(p, NoteOptionKey{25, 0}, NoteOptionValue(double{value}));
    }
    int32 GetOption27(INoteOptionsPrefs* p) override {
        const NoteOptionKey key{27, 0};
        return static_cast<int32>(Number(p, key));
    }
    void SetOption28(INoteOptionsPrefs* p, int32 value) override {
        SetThroughCommand(p, NoteOptionKey{27, 0}, NoteOptionValue(int64_t{value}));
    }
    ZQReal GetOption29(INoteOptionsPrefs* p) override {
        const NoteOptionKey key{29, 0};
        return Real(p, key);
    }
    void SetOption30(INoteOptionsPrefs* p, ZQReal value) override {
        SetThroughCommand(p, NoteOptionKey{29, 0}, NoteOptionValue(double{value}));
    }
    bool16 GetOption31(INoteOptionsPrefs* p) override {
        const NoteOptionKey key{31, 0};
        return static_cast<bool16>(Number(p, key) ? 1 : 0);
    }
    void SetOption32(INoteOptionsPrefs* p, bool16 value) override {
        SetThroughCommand(p, NoteOptionKey{31, 0}, NoteOptionValue(int64_t{value ? 1 : 0}));
    }
    bool16 GetOption33(INoteOptionsPrefs* p) override {
        const NoteOptionKey key{33, 0};
        return static_cast<bool16>(Number(p, key) ? 1 : 0);
    }
    void SetOption34(INoteOptionsPrefs* p, bool16 value) override {
        SetThroughCommand(p, NoteOptionKey{33, 0}, NoteOptionValue(int64_t{value ? 1 : 0}));
    }
    bool16 GetOption35(INoteOptionsPrefs* p) override {
        const NoteOptionKey key{35, 0};
        return static_cast<bool16>(Number(p, key) ? 1 : 0);
    }
    void SetOption36(INoteOptionsPrefs* p, bool16 value) override {
        SetThroughCommand(p, NoteOptionKey{35, 0}, NoteOptionValue(int64_t{value ? 1 : 0}));
    }
    bool16 GetOption37(INoteOptionsPrefs* p, int32 selector) override {
        const NoteOptionKey key{37, selector};
        return static_cast<bool16>(Number(p, key) ? 1 : 0);
    }
    void SetOption38(INoteOptionsPrefs* p, int32 selector, bool16 value) override {
        SetThroughCommand(p, NoteOptionKey{37, selector}, NoteOptionValue(int64_t{value ? 1 : 0}));
    }
    ZQReal GetOption39(INoteOptionsPrefs* p, int32 selector) override {
        const NoteOptionKey key{39, selector};
        return Real(p, key);
    }
    void SetOption40(INoteOptionsPrefs* p, int32 selector, ZQReal value) override {
        SetThroughCommand(p, NoteOptionKey{39, selector}, NoteOptionValue(double{value}));
    }
    uint64_t GetOption41(INoteOptionsPrefs* p, int32 selector) override {
        const NoteOptionKey key{41, selector};
        return static_cast<uint64_t>(Number(p, key));
    }
    void SetOption42(INoteOptionsPrefs* p, int32 selector, uint64_t value) override {
        SetThroughCommand(p, NoteOptionKey{41, selector}, NoteOptionValue(static_cast<int64_t>(value)));
    }
    ZQReal GetOption43(INoteOptionsPrefs* p, int32 selector) override {
        const NoteOptionKey key{43, selector};
        return Real(p, key);
    }
    void SetOption44(INoteOptionsPrefs* p, int32 selector, ZQReal value) override {
        SetThroughCommand(p, NoteOptionKey{43, selector}, NoteOptionValue(double{value}));
    }
    ZQReal GetOption45(INoteOptionsPrefs* p, int32 selector) override {
        const NoteOptionKey key{45, selector};
        return Real(p, key);
    }
    void SetOption46(INoteOptionsPrefs* p, int32 selector, ZQReal value) override {
        SetThroughCommand(p, NoteOptionKey{45, selector}, NoteOptionValue(double{value}));
    }
    ZQReal GetOption47(INoteOptionsPrefs* p, int32 selector) override {
        const NoteOptionKey key{47, selector};
        return Real(p, key);
    }
    void SetOption48(INoteOptionsPrefs* p, int32 selector, ZQReal value) override {
        SetThroughCommand(p, NoteOptionKey{47, selector}, NoteOptionValue(double{value}));
    }
    uint32 GetOption49(INoteOptionsPrefs* p, int32 selector) override {
        const NoteOptionKey key{49, selector};
        return static_cast<uint32>(Number(p, key));
    }
    void SetOption50(INoteOptionsPrefs* p, int32 selector, uint32 value) override {
        SetThroughCommand(p, NoteOptionKey{49, selector}, NoteOptionValue(int64_t{value}));
    }
    ZQReal GetOption51(INoteOptionsPrefs* p, int32 selector) override {
        const NoteOptionKey key{51, selector};
        return Real(p, key);
    }
    void SetOption52(INoteOptionsPrefs* p, int32 selector, ZQReal value) override {
        SetThroughCommand(p, NoteOptionKey{51, selector}, NoteOptionValue(double{value}));
    }
    bool16 GetOption53(INoteOptionsPrefs* p, int32 selector) override {
        const NoteOptionKey key{53, selector};
        return static_cast<bool16>(Number(p, key) ? 1 : 0);
    }
    void SetOption54(INoteOptionsPrefs* p, int32 selector, bool16 value) override {
        SetThroughCommand(p, NoteOptionKey{53, selector}, NoteOptionValue(int64_t{value ? 1 : 0}));
    }
    uint32 GetOption55(INoteOptionsPrefs* p, int32 selector) override {
        const NoteOptionKey key{55, selector};
        return static_cast<uint32>(Number(p, key));
    }
    void SetOption56(INoteOptionsPrefs* p, int32 selector, uint32 value) override {
        SetThroughCommand(p, NoteOptionKey{55, selector}, NoteOptionValue(int64_t{value}));
    }
    ZQReal GetOption57(INoteOptionsPrefs* p, int32 selector) override {
        const NoteOptionKey key{57, selector};
        return Real(p, key);
    }
    void SetOption58(INoteOptionsPrefs* p, int32 selector, ZQReal value) override {
        SetThroughCommand(p, NoteOptionKey{57, selector}, NoteOptionValue(double{value}));
    }
    bool16 GetOption59(INoteOptionsPrefs* p, int32 selector) override {
        const NoteOptionKey key{59, selector};
        return static_cast<bool16>(Number(p, key) ? 1 : 0);
    }
    void SetOption60(INoteOptionsPrefs* p, int32 selector, bool16 value) override {
        SetThroughCommand(p, NoteOptionKey{59, selector}, NoteOptionValue(int64_t{value ? 1 : 0}));
    }
    void SetOption61(INoteOptionsPrefs* p, uint64_t first, uint64_t second, uint64_t third) override {
        SetThroughCommand(p, NoteOptionKey{61, 0}, NoteOptionValue(static_cast<int64_t>(first)));
        SetThroughCommand(p, NoteOptionKey{61, 1}, NoteOptionValue(static_cast<int64_t>(second)));
        SetThroughCommand(p, NoteOptionKey{61, 2}, NoteOptionValue(static_cast<int64_t>(third)));
    }
};

class EndnoteOptionsUtils final : public CZQUnknown<IEndnoteOptionsUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    WideString GetOption3(INoteOptionsPrefs* p) override {
        const NoteOptionKey key{3, 0};
        return Text(p, key);
    }
    void SetOption4(INoteOptionsPrefs* p, WideString value) override {
        SetThroughCommand(p, NoteOptionKey{3, 0}, NoteOptionValue(std::u16string(value)));
    }
    uint32 GetOption5(INoteOptionsPrefs* p) override {
        const NoteOptionKey key{5, 0};
        return static_cast<uint32>(Number(p, key));
    }
    void SetOption6(INoteOptionsPrefs* p, uint32 value) override {
        SetThroughCommand(p, NoteOptionKey{5, 0}, NoteOptionValue(int64_t{value}));
    }
    int32 GetOption7(INoteOptionsPrefs* p) override {
        const NoteOptionKey key{7, 0};
        return static_cast<int32>(Number(p, key));
    }
    void SetOption8(INoteOptionsPrefs* p, int32 value) override {
        SetThroughCommand(p, NoteOptionKey{7, 0}, NoteOptionValue(int64_t{value}));
    }
    int32 GetOption9(INoteOptionsPrefs* p) override {
        const NoteOptionKey key{9, 0};
        return static_cast<int32>(Number(p, key));
    }
    void SetOption10(INoteOptionsPrefs* p, int32 value) override {
        SetThroughCommand(p, NoteOptionKey{9, 0}, NoteOptionValue(int64_t{value}));
    }
    uint32 GetOption11(INoteOptionsPrefs* p) override {
        const NoteOptionKey key{11, 0};
        return static_cast<uint32>(Number(p, key));
    }
    void SetOption12(INoteOptionsPrefs* p, uint32 value) override {
        SetThroughCommand(p, NoteOptionKey{11, 0}, NoteOptionValue(int64_t{value}));
    }
    int32 GetOption13(INoteOptionsPrefs* p) override {
        const NoteOptionKey key{13, 0};
        return static_cast<int32>(Number(p, key));
    }
    void SetOption14(INoteOptionsPrefs* p, int32 value) override {
        SetThroughCommand(p, NoteOptionKey{13, 0}, NoteOptionValue(int64_t{value}));
    }
    uint32 GetOption15(INoteOptionsPrefs* p) override {
        const NoteOptionKey key{15, 0};
        return static_cast<uint32>(Number(p, key));
    }
    void SetOption16(INoteOptionsPrefs* p, uint32 value) override {
        SetThroughCommand(p, NoteOptionKey{15, 0}, NoteOptionValue(int64_t{value}));
    }
    uint32 GetOption17(INoteOptionsPrefs* p) override {
        const NoteOptionKey key{17, 0};
        return static_cast<uint32>(Number(p, key));
    }
    void SetOption18(INoteOptionsPrefs* p, uint32 value) override {
        SetThroughCommand(p, NoteOptionKey{17, 0}, NoteOptionValue(int64_t{value}));
    }
    uint64_t GetOption19(INoteOptionsPrefs* p) override {
        const NoteOptionKey key{19, 0};
        return static_cast<uint64_t>(Number(p, key));
    }
    void SetOption20(INoteOptionsPrefs* p, uint64_t value) override {
        SetThroughCommand(p, NoteOptionKey{19, 0}, NoteOptionValue(static_cast<int64_t>(value)));
    }
    int32 GetOption21(INoteOptionsPrefs* p) override {
        const NoteOptionKey key{21, 0};
        return static_cast<int32>(Number(p, key));
    }
    void SetOption22(INoteOptionsPrefs* p, int32 value) override {
        SetThroughCommand(p, NoteOptionKey{21, 0}, NoteOptionValue(int64_t{value}));
    }
    int32 GetOption23(INoteOptionsPrefs* p) override {
        const NoteOptionKey key{23, 0};
        return static_cast<int32>(Number(p, key));
    }
    void SetOption24(INoteOptionsPrefs* p, int32 value) override {
        SetThroughCommand(p, NoteOptionKey{23, 0}, NoteOptionValue(int64_t{value}));
    }
    uint64_t GetOption25(INoteOptionsPrefs* p) override {
        const NoteOptionKey key{25, 0};
        return static_cast<uint64_t>(Number(p, key));
    }
    void SetOption26(INoteOptionsPrefs* p, uint64_t value) override {
        SetThroughCommand(p, NoteOptionKey{25, 0}, NoteOptionValue(static_cast<int64_t>(value)));
    }
    uint64_t GetOption27(INoteOptionsPrefs* p) override {
        const NoteOptionKey key{27, 0};
        return static_cast<uint64_t>(Number(p, key));
    }
    void SetOption28(INoteOptionsPrefs* p, uint64_t value) override {
        SetThroughCommand(p, NoteOptionKey{27, 0}, NoteOptionValue(static_cast<int64_t>(value)));
    }
    int32 GetOption29(INoteOptionsPrefs* p) override {
        const NoteOptionKey key{29, 0};
        return static_cast<int32>(Number(p, key));
    }
    void SetOption30(INoteOptionsPrefs* p, int32 value) override {
        SetThroughCommand(p, NoteOptionKey{29, 0}, NoteOptionValue(int64_t{value}));
    }
    void SetOption31(INoteOptionsPrefs* p, uint64_t value) override {
        SetThroughCommand(p, NoteOptionKey{31, 0}, NoteOptionValue(static_cast<int64_t>(value)));
    }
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
