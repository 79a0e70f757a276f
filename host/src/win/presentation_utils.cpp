// The document-window utility (IID_IDOCUMENTWINDOWUTILS) and the close command (kCloseLayoutCmdBoss with its
// data IID_IPRESENTATIONCMDDATA).
#include <algorithm>
#include <map>
#include <vector>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "doc/document.h"
#include "ids/host_class_ids.h"
#include "om/object_model.h"
#include "om/session.h"
#include "presentation_internal.h"
#include "runtime/assert.h"
#include "session/service_registry.h"
#include "subj/subject.h"
#include "win/presentation.h"

namespace {

bool Meets(IDocumentPresentation* p, FindPresCriteria criterion) {
    switch (criterion) {
        case FindPresCriteria::is_any: return true;
        case FindPresCriteria::is_layout: return GetClass(p) == kLayoutWindowClass;
        case FindPresCriteria::is_active: return p->IsActive() != 0;
        case FindPresCriteria::is_frontmost_in_tabgroup: return p->IsFrontmostInTabGroup() != 0;
        case FindPresCriteria::is_minimized: return p->IsMinimized() != 0;
        case FindPresCriteria::is_visible: return p->IsVisible() != 0;
        case FindPresCriteria::is_floating: return p->IsFloating() != 0;
        case FindPresCriteria::is_maximized: return p->IsMaximized() != 0;
    }
    return false;
}

class DocumentWindowUtils final : public CZQUnknown<IDocumentWindowUtils>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    ErrorCode SignalDocument(IDocument* document, IZQUnknown* window, const ServiceID& signal) override {
        ISession* session = GetExecutionContextSession();
        InterfacePtr<IServiceRegistry> registry(session, IID_ISERVICEREGISTRY);
        if (!registry) return kSuccess;
        const DocumentSignal data{signal, document, window};
        const int32 count = registry->GetServiceProviderCount(signal);
        for (int32 i = 0; i < count; ++i) {
            InterfacePtr<IZQUnknown> provider(registry->QueryNthServiceProvider(signal, i));
            InterfacePtr<IDocumentSignalResponder> responder(provider.get(), IID_IDOCUMENTSIGNALRESPONDER);
            if (!responder) continue;
            if (ErrorCode error = responder->Respond(data); error != kSuccess) return error;
        }
        return kSuccess;
    }

    void FindPresentations(IDocument* document, std::vector<IDocumentPresentation*>& out, FindPresCriteria criterion,
                           const std::vector<FindPresCriteria>& furtherCriteria) override {
        std::vector<IDocumentPresentation*> found;
        for (IDocumentPresentation* p : qvh::detail::windows::ZOrder())
            if ((!document || p->GetDocument() == document) && Meets(p, criterion)) found.push_back(p);
        // The first further criterion a presentation meets places it; the
        // z-order decides within a group.
        auto rank = [&](IDocumentPresentation* p) {
            for (size_t i = 0; i < furtherCriteria.size(); ++i)
                if (Meets(p, furtherCriteria[i])) return i;
            return furtherCriteria.size();
        };
        std::stable_sort(found.begin(), found.end(),
                         [&](IDocumentPresentation* a, IDocumentPresentation* b) { return rank(a) < rank(b); });
        out.insert(out.end(), found.begin(), found.end());
    }

    void UpdateDocumentWindows(IDocument* document) override {
        if (document) ++fUpdates[document];
        // Title every group of windows, front first.
        IDocumentPresentation::PresentationList list = qvh::detail::windows::ZOrder();
        auto begin = list.begin();
        while (begin != list.end()) {
            InterfacePtr<IDocumentPresentation> keep(*begin, IID_IDOCUMENTPRESENTATION);
            auto boundary = (*begin)->SetTitlesOfSameContent(begin, list.end());
            // A boundary that does not move on would title the same group forever.
            if (boundary <= begin || boundary > list.end()) boundary = begin + 1;
            begin = boundary;
        }
        InterfacePtr<ISubject> subject(document, IID_ISUBJECT);
        if (subject) subject->Change(kDocumentWindowsUpdatedMsg, IID_IDOCUMENTWINDOWLIST, document);
    }

    int32 GetUpdateCount(IDocument* document) const override {
        auto it = fUpdates.find(document);
        return it == fUpdates.end() ? 0 : it->second;
    }

    void SetFrontDocument(IDocument* document) override { fFront = document; }
    IDocument* GetFrontDocument() const override { return fFront; }
    IDocumentPresentation* GetFrontPresentation() const override { return qvh::detail::windows::Active(); }

private:
    std::map<IDocument*, int32> fUpdates;
    IDocument* fFront = nullptr;
};

class PresentationCmdData final : public CZQUnknown<IPresentationCmdData>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Set(IDocumentPresentation* presentation, bool16 flag) override {
        fPresentation = presentation;
        fFlag = flag ? 1 : 0;
    }
    IDocumentPresentation* GetPresentation() const override { return fPresentation; }
    bool16 GetFlag() const override { return fFlag; }

private:
    IDocumentPresentation* fPresentation = nullptr;
    bool16 fFlag = 0;
};

// Closing a window changes no document: nothing of it is recorded for undo,
// and the document's recording pauses while the views leave it.
class CloseLayoutCmd final : public Command {
public:
    explicit CloseLayoutCmd(IZQUnknown* boss) : Command(boss) { SetUndoability(kUndoNotRequired); }

    IDataBase* GetTargetDataBase() const override {
        IDocumentPresentation* presentation = Presentation();
        IDocument* document = presentation && qvh::detail::windows::IsOpen(presentation) ? presentation->GetDocument()
                                                                                         : nullptr;
        return document ? document->GetDataBase() : Command::GetTargetDataBase();
    }

protected:
    void Do() override {
        IDocumentPresentation* presentation = Presentation();
        if (!presentation || !qvh::detail::windows::IsOpen(presentation)) {
            QV_ASSERT_FAIL("CloseLayoutCmd - no open presentation to close");
            ErrorUtils::ZQSetGlobalErrorCode(kFailure);
            return;
        }
        qvh::detail::windows::Close(presentation);
    }

private:
    IDocumentPresentation* Presentation() const {
        InterfacePtr<IPresentationCmdData> data(fBoss, IID_IPRESENTATIONCMDDATA);
        return data ? data->GetPresentation() : nullptr;
    }
};

void ContributeWindowUtils(qvh::detail::HostBossContribution& contribution) {
    using qvh::detail::RegisterHostImplementation;
    RegisterHostImplementation<DocumentWindowUtils>(kDocumentWindowUtilsImpl);
    RegisterHostImplementation<PresentationCmdData>(kPresentationCmdDataImpl);
    RegisterHostImplementation<CloseLayoutCmd>(kCloseLayoutCmdImpl);
    contribution.addIns.push_back({kUtilsBoss, {{IID_IDOCUMENTWINDOWUTILS, kDocumentWindowUtilsImpl}}});
    contribution.bosses.push_back({kCloseLayoutCmdBoss,
                                   std::nullopt,
                                   {{IID_ICOMMAND, kCloseLayoutCmdImpl}, {IID_IPRESENTATIONCMDDATA, kPresentationCmdDataImpl}}});
}
qvh::detail::HostBossContributorRegistrar gWindowUtilsContributor(&ContributeWindowUtils);

} // namespace
