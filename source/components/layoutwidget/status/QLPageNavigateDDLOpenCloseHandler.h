#pragma once
// Fills the page box's list each time it opens: the document's pages (a
// window around the visible page for a long document, page_list), then "-"
// and the master spreads, with the UID of each entry beside it; the visible
// page is selected. Closing the list hands the key focus back.
#include "runtime/alloc.h"
#include "widgets/status_widgets.h"

class QLPageNavigateDDLOpenCloseHandler : public CZQUnknown<IDropDownListOpenCloseHandler>,
                                          public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void HandlePreOpenDropDown() override;
    void HandlePostCloseDropDown() override;
};
