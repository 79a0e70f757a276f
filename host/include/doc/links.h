#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Links of a document: what placed content comes from, and the content
// service that sells some of it.
//
// - The link directory (IID_ILINKDIRECTORY, on the document) lists, for a page item, the
//   links of its content; a link (IID_ILINK) names its link resource,
//   whose URI says where the content comes from and whose state whether it
//   can be reached (kLinkStateMissing: not).
// - Content of the Zorbe content service has URIs "zorbe://<catalogue>/<key>"
//   (the asset key is the URI's path, component 2). The document records,
//   per link, what the service told it about the asset when it was placed:
//   whether the asset is licensed and whether the placed copy is the
//   service's current one. The Zorbe utility (IID_IZORBEUTILS) and the session's
//   asset state answer from the open documents' records; the
//   service itself is outside the host: a purchase is recorded, never sent.
// - The session workspace's badge preference (IID_IBADGEPREFS) turns the service's
//   badges off everywhere.
//
// Saved with the document ("links"), undone with it. Main thread only.
#include <string>
#include <vector>

#include "doc/uid.h"
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

class IDocument;

constexpr ZQIID IID_ILINK{35900};
constexpr ZQIID IID_ILINKRESOURCE{35901};
constexpr ZQIID IID_ILINKDIRECTORY{35905};
constexpr ZQIID IID_IZORBEUTILS{35944};
constexpr ZQIID IID_IZORBEASSETSTATE{35946};
constexpr ZQIID IID_IBADGEPREFS{91154};
// Host-chosen.
constexpr ClassID kLinkBoss{211200};
constexpr ImplementationID kLinkDirectoryImpl{211210};
constexpr ImplementationID kLinkImpl{211211};
constexpr ImplementationID kLinkResourceImpl{211212};
constexpr ImplementationID kZorbeUtilsImpl{211213};
constexpr ImplementationID kZorbeAssetStateImpl{211214};
constexpr ImplementationID kBadgePrefsImpl{211215};

// The resource can be reached (0), was changed since it was placed (1), or
// is missing (2).
constexpr int32 kLinkStateNormal = 0;
constexpr int32 kLinkStateModified = 1;
constexpr int32 kLinkStateMissing = 2;

// A URI split as RFC 3986 reads it: component 0 the scheme, 1 the
// authority, 2 the path (without its leading "/"), 3 the query, 4 the
// fragment; "" for a component it does not have.
class URI {
public:
    URI() = default;
    explicit URI(const std::string& text);
    std::string GetComponent(int32 index) const;
    const std::string& GetText() const { return fText; }
    bool IsEmpty() const { return fText.empty(); }

private:
    std::string fText;
    std::string fParts[5];
};

// IID_ILINKDIRECTORY on the document.
class ILinkDirectory : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ILINKDIRECTORY;
    // The links whose content is `item` (in the order the document
    // lists them) into `links`; false when `item` is no object of the
    // document.
    virtual bool GetLinksOf(UID item, std::vector<UID>& links) const = 0;
    // Host side: every link of the document, and adding one.
    virtual std::vector<UID> GetLinks() const = 0;
    virtual void AddLink(UID link) = 0;
};

// IID_ILINK on a link (kLinkBoss).
class ILink : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ILINK;
    // The page item whose content the link gives.
    virtual UID GetItemUID() const = 0;
    // Its resource (the host keeps both on one object).
    virtual UID GetResourceUID() const = 0;
    virtual void SetItemUID(UID item) = 0;
};

// What the document knows of a content-service asset behind a link.
struct LinkAssetRecord {
    bool known = false;     // the link's content is an asset of the service
    bool licensed = false;  // the asset was bought
    bool current = true;    // the placed copy is the service's current one
    friend bool operator==(const LinkAssetRecord&, const LinkAssetRecord&) = default;
};

// IID_ILINKRESOURCE on a link (kLinkBoss).
class ILinkResource : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ILINKRESOURCE;
    virtual URI GetURI() const = 0;
    // kLinkStateNormal, kLinkStateModified or kLinkStateMissing.
    virtual int32 GetState() const = 0;
    virtual LinkAssetRecord GetAssetRecord() const = 0;
    virtual void Set(const std::string& uri, int32 state, const LinkAssetRecord& asset) = 0;
};

// IID_IZORBEUTILS on the utilities boss: the Zorbe content service as the open
// documents know it. Asset keys are UTF-8 text.
class IZorbeUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IZORBEUTILS;
    // A link of an open document names asset `key` of the service.
    virtual bool IsKnownAsset(const std::string& key) = 0;
    // The asset was bought.
    virtual bool IsLicensed(const std::string& key) = 0;
    // Asks the service to sell asset `key` (recorded: qvh::Zorbe below).
    virtual void StartPurchase(const std::string& key) = 0;
    // The URI names an asset of the service ("zorbe" scheme, a key).
    virtual bool IsZorbeURI(const URI& uri) = 0;
};

// IID_IZORBEASSETSTATE on the session.
class IZorbeAssetState : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IZORBEASSETSTATE;
    // The placed asset `key` is not in sync with the service: not bought
    // yet, or the service has a newer copy than the one placed.
    virtual bool16 IsOutOfSync(const std::string& key) = 0;
};

// 91154 on the session workspace.
class IBadgePrefs : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IBADGEPREFS;
    // Whether content-service badges are shown (on until set).
    virtual bool16 GetShowContentBadges() const = 0;
    virtual void SetShowContentBadges(bool16 on) = 0;
};

namespace qvh::Zorbe {
// The purchases asked for, oldest first, and clearing them.
std::vector<std::string> PurchaseRequests();
void ClearPurchaseRequests();
} // namespace qvh::Zorbe

namespace qvh::model {
// A link of `document` for the content of `item`, last in its directory.
UID AddLink(IDocument* document, UID item, const std::string& uri, int32 state, const LinkAssetRecord& asset,
            UID uid = UID{0});
} // namespace qvh::model
QVHOST_PUBLIC_END
