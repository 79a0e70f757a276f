#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// 386 on an abstract selection boss: the selection as a context's part. An
// active context that names a selection answers it for 386 (the context's
// current selection), beside the same boss's ISelectionManager (495).
//
// Both requests go to the concrete selections taking part; the selection
// also counts them so that callers can be checked.
#include <vector>

#include "om/unknown.h"
#include "sel/selection_ids.h"

constexpr ZQIID IID_ICONTEXTSELECTION{386};

class IContextSelection : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ICONTEXTSELECTION;
    // Deselects everything (`keepClasses` nil: in every concrete selection).
    virtual void DeselectAll(const std::vector<ClassID>* keepClasses = nullptr) = 0;
    // The concrete-selection classes that take part from now on (the
    // manager's SetConcreteSelectionClasses).
    virtual void SetConcreteSelectionClasses(const std::vector<ClassID>& classes) = 0;
    // Selects everything the selection's view shows.
    virtual void SelectAll() = 0;
};

constexpr ImplementationID kContextSelectionImpl{0xF05021};

QVHOST_PUBLIC_END
