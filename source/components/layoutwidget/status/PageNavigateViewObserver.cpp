/*
 * Turns changes in the document and in the window's view into Invalidate calls on the widget data,
 * without working out the shown page itself. Spread, master spread and layer changes arrive
 * through LazyUpdate, panorama changes at once through Update, and both end in MarkOutOfDate. The
 * subjects found while attaching are held in fDocument and fView, and detaching goes through these
 * same subjects, so it does not depend on finding the layout again.
 */
#include "status/PageNavigateViewObserver.h"

#include "ids/host_iids.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "runtime/assert.h"
#include "status/IPageNavigateWidgetData.h"
#include "status/StatusLookups.h"
#include "widgets/panorama.h"

QV_REGISTER_IMPLEMENTATION(PageNavigateViewObserver, kPageNavigateViewObserverImpl)

namespace {
// What the view and the document tell lazily, and the panorama's message
// that leaves the shown page as it is.
constexpr ZQIID kDocumentProtocols[] = {IID_IMASTERSPREADLIST, IID_ISPREADLIST, IID_ICURRENTSPREAD};
constexpr ZQIID kViewProtocols[] = {IID_IACTIVESPREADPROTOCOL, IID_IACTIVELAYER};
constexpr ClassID kPanoramaUnmovedMsg{1953};
} // namespace

PageNavigateViewObserver::~PageNavigateViewObserver() = default;

void PageNavigateViewObserver::AutoAttach() {
    // Done before the layout lookup, so that the entry observer is attached even when no layout
    // control data is found.
    if (InterfacePtr<IObserver> entry{fBoss, IID_IPAGENAVIGATEEDITBOXOBSERVER}) entry->AutoAttach();
    InterfacePtr<ILayoutControlData> controlData(status_lookups::QueryLayoutControlDataOfWidget(fBoss));
    if (!controlData) return;
    // A held subject means it is already attached, so a second AutoAttach does not attach twice. A
    // document that was absent the first time can still be picked up by a later call.
    if (!fDocument && controlData->GetDocument()) {
        fDocument = InterfacePtr<ISubject>(controlData->GetDocument(), IID_ISUBJECT);
        for (const ZQIID& protocol : kDocumentProtocols)
            if (fDocument) fDocument->AttachObserver(this, protocol, IID_IOBSERVER, kLazyAttachment);
    }
    if (!fView) {
        fView = InterfacePtr<ISubject>(controlData.get(), IID_ISUBJECT);
        if (fView) {
            for (const ZQIID& protocol : kViewProtocols)
                fView->AttachObserver(this, protocol, IID_IOBSERVER, kLazyAttachment);
            fView->AttachObserver(this, IID_IPANORAMA, IID_IOBSERVER, kImmediateAttachment);
        }
    }
    // Changes made before the attachment were not reported here, so the widget starts out of date.
    // The protocol is only passed along; PageNavigateWidgetData::Invalidate does not look at it.
    MarkOutOfDate(IID_IPANORAMA);
}

void PageNavigateViewObserver::AutoDetach() {
    if (fDocument) {
        // Protocol, IID and kind of attachment repeat those of AutoAttach; a change to one side
        // needs the same change on the other.
        for (const ZQIID& protocol : kDocumentProtocols)
            fDocument->DetachObserver(this, protocol, IID_IOBSERVER, kLazyAttachment);
        fDocument = InterfacePtr<ISubject>();
    }
    if (fView) {
        for (const ZQIID& protocol : kViewProtocols) fView->DetachObserver(this, protocol, IID_IOBSERVER, kLazyAttachment);
        fView->DetachObserver(this, IID_IPANORAMA, IID_IOBSERVER, kImmediateAttachment);
        fView = InterfacePtr<ISubject>();
    }
    if (InterfacePtr<IObserver> entry{fBoss, IID_IPAGENAVIGATEEDITBOXOBSERVER}) entry->AutoDetach();
}

void PageNavigateViewObserver::Update(const ClassID& message, ISubject*, const ZQIID& protocol, void*) {
    if (protocol == IID_IPANORAMA && message != kPanoramaUnmovedMsg) MarkOutOfDate(protocol);
}

void PageNavigateViewObserver::LazyUpdate(ISubject*, const ZQIID& protocol, const LazyNotificationData*) {
    // A protocol found in neither array ends in the assertion, so a new lazy attachment belongs in
    // one of these two arrays, which also drive attaching and detaching.
    for (const ZQIID& p : kDocumentProtocols)
        if (p == protocol) return MarkOutOfDate(protocol);
    for (const ZQIID& p : kViewProtocols)
        if (p == protocol) return MarkOutOfDate(protocol);
    QV_ASSERT_FAIL("Unrecognized message ID");
}

void PageNavigateViewObserver::MarkOutOfDate(const ZQIID& protocol) {
    InterfacePtr<IPageNavigateWidgetData> data(status_lookups::QueryWidgetData(fBoss));
    if (data) data->Invalidate(protocol);
}
