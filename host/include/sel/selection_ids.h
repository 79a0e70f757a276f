#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// IDs of the host's selection area: interfaces the callers number keep their
// numbers; host-chosen ones lie in 0xF05000-0xF050FF.
#include "ids/id_type.h"

constexpr ZQIID IID_ISELECTIONMANAGER{495};
constexpr ZQIID IID_IVIEWSELECTION{1632};
constexpr ZQIID IID_ISELECTIONUTILS{90371};
constexpr ZQIID IID_ISELECTIONQUERYSUITE{459};

// The abstract selection of one view: the boss whose ISelectionManager the
// view's selection (1632) holds.
constexpr ClassID kAbstractSelectionBoss{0xF05001};

constexpr ImplementationID kSelectionManagerImpl{0xF05001};
constexpr ImplementationID kViewSelectionImpl{0xF05002};
constexpr ImplementationID kSelectionUtilsImpl{0xF05003};
QVHOST_PUBLIC_END
