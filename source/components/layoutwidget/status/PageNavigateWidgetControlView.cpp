/*
 * Fills the panel with one flat colour, after letting the widget data catch up if it was marked
 * invalid. Invalidating only clears a flag and asks for a redraw, so the recalculation happens
 * here, and several changes between two draws cost one Update.
 */
#include "status/PageNavigateWidgetControlView.h"

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "status/IPageNavigateWidgetData.h"
#include "subj/subject.h"
#include "toolkit/inkloom.h"

QV_REGISTER_IMPLEMENTATION_WITH(PageNavigateWidgetControlView, kPageNavigateWidgetControlViewImpl,
                                &ReadWritePageNavigateWidgetControlView, nullptr, nullptr)

void ReadWritePageNavigateWidgetControlView(IZQUnknown* object, IZQStream* stream, ImplementationID id) {
    if (object) static_cast<PageNavigateWidgetControlView*>(object)->ReadWrite(stream, id);
}

namespace {
constexpr uint32_t kPanelColor = 0xD6D6D6;
}

void PageNavigateWidgetControlView::QL_Draw(inkloom::Inkloom* drawer) const {
    InterfacePtr<IPageNavigateWidgetData> data(fBoss, IID_IPAGENAVIGATEWIDGETDATA);
    // Stands before the drawer check, so the data is refreshed even when there is nothing to draw
    // on.
    if (data && !data->IsValid()) data->Update();
    if (!drawer) return;
    const ZQRect frame = GetFrame();
    drawer->FillRect(0, 0, static_cast<float>(frame.Width()), static_cast<float>(frame.Height()), kPanelColor);
}

void PageNavigateWidgetControlView::DoAutoAttach() {
    QLPanelView::DoAutoAttach();
    if (InterfacePtr<IObserver> observer{fBoss, IID_IOBSERVER}) observer->AutoAttach();
}

void PageNavigateWidgetControlView::DoAutoDetach() {
    // The reverse of DoAutoAttach: the observer lets go before the base class detaches.
    if (InterfacePtr<IObserver> observer{fBoss, IID_IOBSERVER}) observer->AutoDetach();
    QLPanelView::DoAutoDetach();
}
