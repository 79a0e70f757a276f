// Links of a document, the Zorbe content service as the open documents
// know it, and the badge preference.
#include "doc/links.h"

#include <algorithm>

#include "../om/value_data.h"
#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "database_internal.h"
#include "doc/database.h"
#include "doc/document.h"
#include "doc/documents.h"
#include "doc_registration.h"
#include "ids/host_class_ids.h"
#include "om/session.h"
#include "runtime/alloc.h"
#include "runtime/assert.h"
#include "session/workspace.h"

URI::URI(const std::string& text) : fText(text) {
    // scheme ":" ["//" authority] path ["?" query] ["#" fragment]
    std::string rest = text;
    const size_t hash = rest.find('#');
    if (hash != std::string::npos) {
        fParts[4] = rest.substr(hash + 1);
        rest.resize(hash);
    }
    const size_t question = rest.find('?');
    if (question != std::string::npos) {
        fParts[3] = rest.substr(question + 1);
        rest.resize(question);
    }
    const size_t colon = rest.find(':');
    const size_t slash = rest.find('/');
    if (colon != std::string::npos && (slash == std::string::npos || colon < slash)) {
        fParts[0] = rest.substr(0, colon);
        rest.erase(0, colon + 1);
    }
    if (rest.starts_with("//")) {
        rest.erase(0, 2);
        const size_t end = rest.find('/');
        fParts[1] = rest.substr(0, end);
        rest = end == std::string::npos ? std::string() : rest.substr(end);
    }
    if (rest.starts_with("/")) rest.erase(0, 1);
    fParts[2] = rest;
}

std::string URI::GetComponent(int32 index) const { return index >= 0 && index < 5 ? fParts[index] : std::string(); }

namespace qvh {
namespace {
std::vector<std::string>& Purchases() {
    static std::vector<std::string> requests;
    return requests;
}
} // namespace
namespace Zorbe {
std::vector<std::string> PurchaseRequests() { return Purchases(); }
void ClearPurchaseRequests() { Purchases().clear(); }
} // namespace Zorbe
} // namespace qvh

namespace qvh::detail {
namespace {

constexpr const char* kZorbeScheme = "zorbe";

class LinkDirectoryImpl final : public CPersistent<ILinkDirectory>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    bool GetLinksOf(UID item, std::vector<UID>& links) const override {
        IDataBase* db = ::GetDataBase(fBoss);
        if (!db || item == kInvalidUID || !db->IsValidUID(item)) return false;
        for (UID uid : fLinks) {
            InterfacePtr<ILink> link(static_cast<ILink*>(db->Instantiate(uid, IID_ILINK)));
            if (link && link->GetItemUID() == item) links.push_back(uid);
        }
        return true;
    }
    std::vector<UID> GetLinks() const override { return fLinks; }
    void AddLink(UID link) override {
        if (std::find(fLinks.begin(), fLinks.end(), link) != fLinks.end()) return;
        PreDirty();
        fLinks.push_back(link);
    }
    void ReadWrite(IZQStream* s) { s->XferReferences(fLinks); }

private:
    std::vector<UID> fLinks;
};

class LinkImpl final : public CPersistent<ILink>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    UID GetItemUID() const override { return fItem; }
    UID GetResourceUID() const override { return ::GetUID(fBoss); }
    void SetItemUID(UID item) override {
        PreDirty();
        fItem = item;
    }
    void ReadWrite(IZQStream* s) { s->XferReference(fItem); }

private:
    UID fItem{0};
};

class LinkResourceImpl final : public CPersistent<ILinkResource>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    URI GetURI() const override { return URI(fURI); }
    int32 GetState() const override { return fState; }
    LinkAssetRecord GetAssetRecord() const override { return {fKnown != 0, fLicensed != 0, fCurrent != 0}; }
    void Set(const std::string& uri, int32 state, const LinkAssetRecord& asset) override {
        PreDirty();
        fURI = uri;
        fState = state;
        fKnown = asset.known;
        fLicensed = asset.licensed;
        fCurrent = asset.current;
    }
    void ReadWrite(IZQStream* s) {
        s->XferString(fURI);
        s->XferInt32(fState);
        s->XferBool(fKnown);
        s->XferBool(fLicensed);
        s->XferBool(fCurrent);
    }

private:
    std::string fURI;
    int32 fState = kLinkStateNormal;
    bool16 fKnown = 0, fLicensed = 0, fCurrent = 1;
};

// The record of asset `key` in the open documents: the first link that
// names it and whose record says the service knows it.
bool FindAsset(const std::string& key, LinkAssetRecord* out) {
    if (key.empty()) return false;
    for (IDocument* document : qvh::OpenDocuments()) {
        IDataBase* db = document ? document->GetDataBase() : nullptr;
        InterfacePtr<ILinkDirectory> directory(document, IID_ILINKDIRECTORY);
        if (!db || !directory) continue;
        for (UID uid : directory->GetLinks()) {
            InterfacePtr<ILinkResource> resource(static_cast<ILinkResource*>(db->Instantiate(uid, IID_ILINKRESOURCE)));
            if (!resource) continue;
            const URI uri = resource->GetURI();
            if (uri.GetComponent(0) != kZorbeScheme || uri.GetComponent(2) != key) continue;
            const LinkAssetRecord record = resource->GetAssetRecord();
            if (!record.known) continue;
            *out = record;
            return true;
        }
    }
    return false;
}

class ZorbeUtilsImpl final : public CZQUnknown<IZorbeUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    bool IsKnownAsset(const std::string& key) override {
        LinkAssetRecord record;
        return FindAsset(key, &record);
    }
    bool IsLicensed(const std::string& key) override {
        LinkAssetRecord record;
        return FindAsset(key, &record) && record.licensed;
    }
    void StartPurchase(const std::string& key) override { Purchases().push_back(key); }
    bool IsZorbeURI(const URI& uri) override {
        return uri.GetComponent(0) == kZorbeScheme && !uri.GetComponent(2).empty();
    }
};

class ZorbeAssetStateImpl final : public CZQUnknown<IZorbeAssetState>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    bool16 IsOutOfSync(const std::string& key) override {
        LinkAssetRecord record;
        // In sync: bought, and the placed copy is the service's current one.
        return FindAsset(key, &record) && (!record.licensed || !record.current) ? 1 : 0;
    }
};

class BadgePrefsImpl final : public BooleanPreference<IBadgePrefs> {
public:
    using BooleanPreference::BooleanPreference;
    bool16 GetShowContentBadges() const override { return Value(); }
    void SetShowContentBadges(bool16 on) override { SetOn(on); }
};

void Contribute(HostBossContribution& all) {
    RegisterPersistentHostImplementation<LinkDirectoryImpl>(kLinkDirectoryImpl);
    RegisterPersistentHostImplementation<LinkImpl>(kLinkImpl);
    RegisterPersistentHostImplementation<LinkResourceImpl>(kLinkResourceImpl);
    RegisterHostImplementation<ZorbeUtilsImpl>(kZorbeUtilsImpl);
    RegisterHostImplementation<ZorbeAssetStateImpl>(kZorbeAssetStateImpl);
    RegisterHostImplementation<BadgePrefsImpl>(kBadgePrefsImpl);
    all.bosses.push_back({kLinkBoss, std::nullopt, {{IID_ILINK, kLinkImpl}, {IID_ILINKRESOURCE, kLinkResourceImpl}}});
    all.addIns.push_back({kDocBoss, {{IID_ILINKDIRECTORY, kLinkDirectoryImpl}}});
    all.addIns.push_back({kUtilsBoss, {{IID_IZORBEUTILS, kZorbeUtilsImpl}}});
    all.addIns.push_back({kSessionBoss, {{IID_IZORBEASSETSTATE, kZorbeAssetStateImpl}}});
    all.addIns.push_back({kSessionWorkspaceBoss, {{IID_IBADGEPREFS, kBadgePrefsImpl}}});
}
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail

namespace qvh::model {
UID AddLink(IDocument* document, UID item, const std::string& uri, int32 state, const LinkAssetRecord& asset,
            UID uid) {
    IDataBase* db = document ? document->GetDataBase() : nullptr;
    InterfacePtr<ILinkDirectory> directory(document, IID_ILINKDIRECTORY);
    if (!db || !directory) return kInvalidUID;
    detail::PersistentBoss* boss = detail::Database::From(db)->CreateBoss(kLinkBoss, uid);
    if (!boss) {
        QV_ASSERT_FAIL("could not make a link (UID %u)", uid.Get());
        return kInvalidUID;
    }
    uid = boss->fUID;
    InterfacePtr<ILink> link(static_cast<ILink*>(db->Instantiate(uid, IID_ILINK)));
    InterfacePtr<ILinkResource> resource(static_cast<ILinkResource*>(db->Instantiate(uid, IID_ILINKRESOURCE)));
    if (!link || !resource) return kInvalidUID;
    link->SetItemUID(item);
    resource->Set(uri, state, asset);
    directory->AddLink(uid);
    return uid;
}
} // namespace qvh::model
