// The navigation settings of a document (doc/page_navigation.h).
#include "doc/page_navigation.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "doc/database.h"
#include "runtime/alloc.h"
#include "session/alerts.h"

namespace {

// Plain in-memory settings: there is no ReadWrite, and a change dirties nothing.
class DocumentNavigation final : public CZQUnknown<IDocumentNavigation>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    bool16 IsBoundRightToLeft() const override { return fRightToLeft; }
    // Any nonzero value is stored as 1, so the getter answers exactly 0 or 1.
    void SetBoundRightToLeft(bool16 rightToLeft) override { fRightToLeft = rightToLeft ? 1 : 0; }
    bool16 IsPageSkipped(UID page) const override { return fSkipped.count(page.Get()) ? 1 : 0; }
    void SetPageSkipped(UID page, bool16 skipped) override {
        // Only skipped pages are kept, by UID number, so an unknown page counts as not skipped.
        // Skipping a page twice or clearing one that was not skipped changes nothing.
        if (skipped) fSkipped.insert(page.Get());
        else fSkipped.erase(page.Get());
    }
    // Returns a copy; editing it leaves the settings alone.
    std::set<uint32_t> SkippedPages() const override { return fSkipped; }

private:
    bool16 fRightToLeft = 0;
    std::set<uint32_t> fSkipped;
};

class SkippedPagePrompt final : public CZQUnknown<ISkippedPagePrompt>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    bool16 MayGoToSkippedPage(IDocument* document, const UIDList& pages) override {
        // With no document or no pages the answer is no, and the user is not asked.
        if (!document || pages.IsEmpty()) return 0;
        // Only the first button, answer 1, permits the jump; any other answer refuses it.
        return CAlert::ModalAlert("The page is skipped. Go to it anyway?", "Go To Page", "Cancel", "", 1, 2) == 1;
    }
};

void Contribute(qvh::detail::HostBossContribution& all) {
    qvh::detail::RegisterHostImplementation<DocumentNavigation>(kHostDocumentNavigationImpl);
    qvh::detail::RegisterHostImplementation<SkippedPagePrompt>(kHostSkippedPagePromptImpl);
    all.addIns.push_back({kUtilsBoss, {{IID_ISKIPPEDPAGEPROMPT, kHostSkippedPagePromptImpl}}});
    all.addIns.push_back({kDocBoss, {{IID_IDOCUMENTNAVIGATION, kHostDocumentNavigationImpl}}});
}
qvh::detail::HostBossContributorRegistrar gDocumentNavigation(&Contribute);

} // namespace
