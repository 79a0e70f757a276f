#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Hyperlink destinations of a document.
#include <string>
#include "doc/database.h"
#include "ids/host_iids.h"

// IID_IHYPERLINKDESTINATIONSET on the document: the UIDs of its hyperlink destinations.
class IHyperlinkDestinationSet : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IHYPERLINKDESTINATIONSET;
    virtual int32_t GetCount() const = 0;
    // Ascending UID order; kInvalidUID out of range.
    virtual UID GetNthDestinationUID(int32_t index) const = 0;
    virtual void AddDestination(UID destination) = 0;
};

// IID_IHYPERLINKDESTINATION: one destination. Its class follows its type: kURLDestinationBoss,
// kTextAnchorDestinationBoss, kPageDestinationBoss, kExternalPageDestinationBoss,
// kUnknownDestinationBoss.
class IHyperlinkDestination : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IHYPERLINKDESTINATION;
    // "URL", "Text anchor", "Page", "External Page" or "Unknown".
    virtual std::string GetTypeName() const = 0;
    virtual std::string GetName() const = 0;
    // The destination's URL text ("" for other types).
    virtual std::string GetURL() const = 0;
    // The destination flag callers test (stored with the destination).
    virtual bool16 GetDestinationFlag() const = 0;
    virtual void Set(const std::string& typeName, const std::string& name, const std::string& url, bool16 flag) = 0;
};

// IID_IHYPERLINKDESTINATIONEXCLUDED on a destination: true excludes it from destination lists (and marks
// a text anchor as one of the kind callers call 7).
class IHyperlinkDestinationExcluded : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IHYPERLINKDESTINATIONEXCLUDED;
    virtual bool16 IsExcluded() const = 0;
    virtual void SetExcluded(bool16 excluded) = 0;
};
QVHOST_PUBLIC_END
