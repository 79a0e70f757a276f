// The document's status for window titles (IID_IDOCUMENTSTATUS on the document boss).
#include "doc/document_status.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "doc/document.h"
#include "ids/host_class_ids.h"
#include "runtime/alloc.h"

namespace {

// Holds three flags of its own, while the modified state and missing plug-ins are asked of the
// document on the same boss at each call, so no copy can go stale.
class DocumentStatus : public CZQUnknown<IDocumentStatus>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    bool16 GetStatusMarksApply() const override { return fMarksApply; }
    bool16 IsConverted() const override { return fConverted; }
    bool16 IsReadOnly() const override { return fReadOnly; }
    bool16 HasMissingPlugIns() const override {
        // Without a document interface on the boss, the answer is 0.
        InterfacePtr<IDocument> document(fBoss, IID_IDOCUMENT);
        return document ? document->HasMissingPlugIns() : 0;
    }
    bool16 IsModified() const override {
        InterfacePtr<IDocument> document(fBoss, IID_IDOCUMENT);
        return document ? document->IsModified() : 0;
    }
    // The setters reduce any nonzero value to 1, so a flag set to 5 reads back as 1.
    void SetStatusMarksApply(bool16 apply) override { fMarksApply = apply ? 1 : 0; }
    void SetConverted(bool16 converted) override { fConverted = converted ? 1 : 0; }
    void SetReadOnly(bool16 readOnly) override { fReadOnly = readOnly ? 1 : 0; }

private:
    // Status marks apply until someone turns them off.
    bool16 fMarksApply = 1;
    bool16 fConverted = 0;
    bool16 fReadOnly = 0;
};

void ContributeDocumentStatus(qvh::detail::HostBossContribution& contribution) {
    qvh::detail::RegisterHostImplementation<DocumentStatus>(kDocumentStatusImpl);
    // Added to the document boss, which is what lets the class find IDocument through fBoss.
    contribution.addIns.push_back({kDocBoss, {{IID_IDOCUMENTSTATUS, kDocumentStatusImpl}}});
}
qvh::detail::HostBossContributorRegistrar gDocumentStatusContributor(&ContributeDocumentStatus);

} // namespace
