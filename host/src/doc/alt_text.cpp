// Alt text of page items, the alt-text utility, the badge preference and
// its command.
#include "doc/alt_text.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "cmd/command.h"
#include "cmd/command_data.h"
#include "doc/database.h"
#include "doc/document.h"
#include "doc_registration.h"
#include "ids/host_class_ids.h"
#include "ids/host_iids.h"
#include "ids/host_impl_ids.h"
#include "om/session.h"
#include "runtime/alloc.h"
#include "session/workspace.h"

namespace qvh::detail {
namespace {

// Keeps each page item's alt text as a source number with a text, and answers queries by that
// source. The settings object holds the persistent state; the utility reaches it through an item
// reference, the generation interface through its own boss. Text of the own source comes out
// through GetAltText, text of sources 1 up to the last derived one through GetDerivedAltText.
// Apart from this, a shown flag lives on the session and document workspaces, and a command picks
// which of them to change by its item list.
class AltTextSettings final : public CPersistent<IAltTextSettings>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    void Set(int32 source, const ZQString& text, bool16 failed) override {
        PreDirty();
        fSource = source;
        fText = text.GetUTF8String();
        // Any non-zero value is brought to 1, so the stored flag is 0 or 1.
        fFailed = failed ? 1 : 0;
    }
    int32 GetSource() const override { return fSource; }
    bool16 GenerationFailed() const override { return fFailed; }
    // The text is stored whatever its source, so a derived text reads as empty here while
    // GetStoredText still returns it.
    ZQString GetAltText() const override { return fSource == kAltTextOwnSource ? ZQString(fText) : ZQString(); }
    ZQString GetStoredText() const override { return ZQString(fText); }
    // The same three transfers serve reading and writing, so their order is the stored format:
    // swapping two of them would misread data already saved.
    void ReadWrite(IZQStream* s) {
        s->XferInt32(fSource);
        s->XferString(fText);
        s->XferBool(fFailed);
    }

private:
    // A new item has no alt text: its source is none.
    int32 fSource = -1;
    std::string fText;
    bool16 fFailed = 0;
};

class AltTextGeneration final : public CZQUnknown<IAltTextGeneration>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    bool16 HasFailed() const override {
        InterfacePtr<IAltTextSettings> settings(fBoss, IID_IALTTEXTSETTINGS);
        // An item without settings counts as not failed.
        return settings && settings->GenerationFailed();
    }
};

class AltTextTarget final : public CZQUnknown<IAltTextTarget>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // Guides carry this interface too, as Contribute adds it to them, so they have to be refused
    // here by class.
    bool16 CanHaveAltText() const override { return ::GetClass(fBoss) != kGuideItemBoss; }
};

class AltTextUtils final : public CZQUnknown<IAltTextUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ZQString GetDerivedAltText(const UIDRef& item) override {
        InterfacePtr<IAltTextSettings> settings(item, IID_IALTTEXTSETTINGS);
        // A new item's -1, 0 and anything above the last derived source give an empty string, as
        // does an item without settings.
        if (!settings || settings->GetSource() < 1 || settings->GetSource() > kAltTextLastDerivedSource) return {};
        return settings->GetStoredText();
    }
    bool16 HasAltText(const UIDRef& item) override {
        InterfacePtr<IAltTextSettings> settings(item, IID_IALTTEXTSETTINGS);
        if (!settings) return 0;
        // An own source with an empty text counts as no alt text; the derived text is not tried in
        // its place.
        if (settings->GetSource() == kAltTextOwnSource) return !settings->GetAltText().IsEmpty();
        return !GetDerivedAltText(item).IsEmpty();
    }
};

class AltTextAdornmentPrefs final : public CZQUnknown<IAltTextAdornmentPrefs>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    bool16 GetShown() const override { return fShown; }
    void SetShown(bool16 shown) override { fShown = shown ? 1 : 0; }

private:
    // Not persistent: each new workspace object starts with the badge shown.
    bool16 fShown = 1;
};

// 2059: the bool data is the new value; the item list names the document
// (its root), or is empty for the session's preference.
class SetAltTextAdornmentPrefCmd final : public Command {
public:
    using Command::Command;

protected:
    void Do() override {
        InterfacePtr<IBoolData> value(this, IID_IBOOLDATA);
        if (!value) return;
        InterfacePtr<IAltTextAdornmentPrefs> prefs;
        const UIDList* items = GetItemList();
        // The list may be null, which leads to the session's preference just as an empty list
        // does.
        IDataBase* db = items ? items->GetDataBase() : nullptr;
        if (db && !items->IsEmpty()) {
            InterfacePtr<IDocument> document(static_cast<IDocument*>(db->Instantiate(db->GetRootUID(), IID_IDOCUMENT)));
            // When the root is no document, prefs stays empty and nothing changes; there is no
            // fall back to the session.
            if (document) prefs.reset(QueryPreferences<IAltTextAdornmentPrefs>(document.get()));
        } else {
            prefs.reset(QuerySessionPreferences<IAltTextAdornmentPrefs>());
        }
        if (prefs) prefs->SetShown(value->GetBool());
    }
    std::string CreateName() override { return "Show Alt Text Adornment"; }
};

void Contribute(HostBossContribution& all) {
    RegisterPersistentHostImplementation<AltTextSettings>(kAltTextSettingsImpl);
    RegisterHostImplementation<AltTextGeneration>(kAltTextGenerationImpl);
    RegisterHostImplementation<AltTextTarget>(kAltTextTargetImpl);
    RegisterHostImplementation<AltTextUtils>(kAltTextUtilsImpl);
    RegisterHostImplementation<AltTextAdornmentPrefs>(kAltTextAdornmentPrefsImpl);
    RegisterHostImplementation<SetAltTextAdornmentPrefCmd>(kSetAltTextAdornmentPrefCmdImpl);
    for (ClassID c : {kRectangleItemBoss, kOvalItemBoss, kPolygonItemBoss, kPathItemBoss, kGroupItemBoss,
                      kImageFrameBoss, kImageItemBoss, kTextFrameBoss, kGuideItemBoss})
        all.addIns.push_back({c,
                              {{IID_IALTTEXTSETTINGS, kAltTextSettingsImpl},
                               {IID_IALTTEXTGENERATION, kAltTextGenerationImpl},
                               {IID_IALTTEXTTARGET, kAltTextTargetImpl}}});
    all.addIns.push_back({kUtilsBoss, {{IID_IALTTEXTUTILS, kAltTextUtilsImpl}}});
    // Session and document workspaces each get their own flag, so setting one leaves the other as
    // it was.
    all.addIns.push_back({kSessionWorkspaceBoss, {{IID_IALTTEXTADORNMENTPREFS, kAltTextAdornmentPrefsImpl}}});
    all.addIns.push_back({kDocWorkspaceBoss, {{IID_IALTTEXTADORNMENTPREFS, kAltTextAdornmentPrefsImpl}}});
    // The command reads its new value from the bool data on this same boss; without that part Do
    // returns at once.
    all.bosses.push_back({kSetAltTextAdornmentPrefCmdBoss,
                          std::nullopt,
                          {{IID_ICOMMAND, kSetAltTextAdornmentPrefCmdImpl}, {IID_IBOOLDATA, kBoolDataImpl}}});
}
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail
