#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// How a document is navigated page by page: whether it is bound right to
// left (its pages run from right to left, so the navigation buttons run in
// reverse) and which pages navigation steps over (skipped pages). Kept on
// the document boss; the document file holds them ("binding": "rightToLeft"
// at the top, "skipped": true on a page). Not undoable: no command changes
// them.
#include <set>

#include "doc/uid.h"
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

constexpr ZQIID IID_IDOCUMENTNAVIGATION{0xF1D001};
constexpr ImplementationID kHostDocumentNavigationImpl{0xF1D020};

class IDocument;
class UIDList;

// 24339 on the utilities boss: asks the user whether to go to a skipped page
// ("Go To Page" or "Cancel", an alert the played scripts answer).
constexpr ZQIID IID_ISKIPPEDPAGEPROMPT{24339};
constexpr ImplementationID kHostSkippedPagePromptImpl{0xF1D021};

class ISkippedPagePrompt : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISKIPPEDPAGEPROMPT;
    // Whether navigation may go to the first page of `pages`.
    virtual bool16 MayGoToSkippedPage(IDocument* document, const UIDList& pages) = 0;
};

class IDocumentNavigation : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IDOCUMENTNAVIGATION;
    virtual bool16 IsBoundRightToLeft() const = 0;
    virtual void SetBoundRightToLeft(bool16 rightToLeft) = 0;
    virtual bool16 IsPageSkipped(UID page) const = 0;
    virtual void SetPageSkipped(UID page, bool16 skipped) = 0;
    // The skipped pages, ascending.
    virtual std::set<uint32_t> SkippedPages() const = 0;
};
QVHOST_PUBLIC_END
