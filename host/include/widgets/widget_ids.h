#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// IDs of the host's widgets: interfaces the callers number keep their
// numbers; host-chosen ones lie in 0xF03000-0xF03FFF.
#include "ids/id_type.h"

constexpr ZQIID IID_ICONTROLVIEW{1537};
constexpr ZQIID IID_ISMARTGUIDESVIEWDATA{24330};

// The host's base control view.
constexpr ImplementationID kHostControlViewImpl{0xF03001};
// A widget boss carrying only the base control view: a parent class for test
// bosses that add their own implementations beside the view.
constexpr ClassID kHostControlViewBoss{0xF03001};
QVHOST_PUBLIC_END
