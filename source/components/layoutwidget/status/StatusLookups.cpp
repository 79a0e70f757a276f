/*
 * Finds the objects the status widgets work on and answers yes-or-no questions about the document.
 * The widget lookups start at the widget itself and go outwards through its parents, or downwards
 * inside a panel. The document questions pass through the spread utilities and answer false when
 * the document, an interface or the utility is absent.
 */
#include "status/StatusLookups.h"

#include "doc/doc_utils.h"
#include "doc/document.h"
#include "doc/spread.h"
#include "om/utils.h"
#include "public/ids/LayoutUIWidgetIDs.h"
#include "public/interfaces/ILayoutControlData.h"
#include "status/IPageNavigateWidgetData.h"
#include "widgets/control_view.h"
#include "widgets/panel_control_data.h"
#include "widgets/widget_parent.h"
#include "widgets/widget_utils.h"

namespace status_lookups {

// At each level the search covers what is related to that widget, then moves to its parent, so the
// nearest match wins and the walk ends where there is no parent. The found pointer is returned
// bare because its reference passes to the caller, who must release it.
ILayoutControlData* QueryLayoutControlDataOfWidget(IZQUnknown* widget) {
    Utils<IWidgetUtils> widgets;
    if (!widget || !widgets) return nullptr;
    InterfacePtr<IZQUnknown> at(widget, IID_IZQUNKNOWN);
    while (at) {
        if (auto* found = static_cast<ILayoutControlData*>(
                widgets->QueryRelatedWidget(at.get(), kLayoutWidgetID, IID_ILAYOUTCONTROLDATA)))
            return found;
        InterfacePtr<IWidgetParent> parent(at.get(), IID_IWIDGETPARENT);
        IZQUnknown* up = parent ? parent->GetParent() : nullptr;
        at = InterfacePtr<IZQUnknown>(up, IID_IZQUNKNOWN);
    }
    return nullptr;
}

IControlView* FindInPanel(IZQUnknown* panel, const WidgetID& id) {
    InterfacePtr<IPanelControlData> children(panel, IID_IPANELCONTROLDATA);
    return children ? children->FindWidget(id, IPanelControlData::kAnyDepth) : nullptr;
}

IPageNavigateWidgetData* QueryWidgetData(IZQUnknown* widget) {
    if (!widget) return nullptr;
    if (auto* own = static_cast<IPageNavigateWidgetData*>(widget->QueryInterface(IID_IPAGENAVIGATEWIDGETDATA)))
        return own;
    InterfacePtr<IWidgetParent> parent(widget, IID_IWIDGETPARENT);
    return parent ? static_cast<IPageNavigateWidgetData*>(parent->QueryParentFor(IID_IPAGENAVIGATEWIDGETDATA))
                  : nullptr;
}

bool IsMasterSpread(IDataBase* database, UID uid) {
    Utils<ISpreadValueUtils> values;
    return database && uid != kInvalidUID && values && values->IsMasterSpread(database, uid);
}

bool IsBoundRightToLeft(IDocument* document) {
    Utils<ISpreadValueUtils> values;
    return document && values && values->IsBoundRightToLeft(document);
}

// False also covers an index that yields no page, so it does not prove that the page exists.
// CanShowSpread differs here: its false for a missing spread means that navigation must not go
// there.
bool IsPageSkipped(IDocument* document, int32 index) {
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    Utils<ISpreadUtils> spreads;
    if (!pages || !spreads) return false;
    const UID page = pages->GetNthPageUID(index);
    return page != kInvalidUID && spreads->IsPageSkipped(UIDRef(GetDataBase(document), page));
}

bool CanShowSpread(IDocument* document, int32 index) {
    InterfacePtr<ISpreadList> list(document, IID_ISPREADLIST);
    Utils<ISpreadUtils> spreads;
    if (!list || !spreads) return false;
    // The index is not range-checked here; an invalid UID from the list is what marks a spread
    // that is not there.
    const UID spread = list->GetNthSpreadUID(index);
    return spread != kInvalidUID && spreads->CanNavigateToSpread(UIDRef(GetDataBase(document), spread));
}

} // namespace status_lookups
