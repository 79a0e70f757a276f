#pragma once
// The application's tool manager, and its path-selection mode: while the
// mode is on, the selection tools pick path points rather than whole items.
// A change of the mode is told on the tool manager's subject
// (kPathSelectionModeChangedMsg, protocol kToolManagerProtocol, no data).
//
// Host choice: the application's boss is its own tool manager; it carries
// both interfaces and the subject. The mode starts off (0). Main thread only.
#include <cstdint>

#include "ids/id_type.h"
#include "om/unknown.h"

#include "host/export.h"
QVHOST_PUBLIC_BEGIN

// Host-chosen (tools: 0xF0F500-0xF0F5FF): the tool manager on the application's boss.
constexpr ZQIID IID_ITOOLMANAGER{0xF0F510};
constexpr ZQIID IID_IPATHSELECTIONMODE{346};
constexpr ZQIID kToolManagerProtocol{296};
constexpr ClassID kPathSelectionModeChangedMsg{118992};
constexpr ImplementationID kHostToolManagerImpl{0xF0F511};
constexpr ImplementationID kHostPathSelectionModeImpl{0xF0F512};

// IID_ITOOLMANAGER on the application's boss; the boss also carries the
// path-selection mode and the subject the mode's changes are told on.
class IToolManager : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITOOLMANAGER;
};

// IID_IPATHSELECTIONMODE on the tool manager's boss.
class IPathSelectionMode : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPATHSELECTIONMODE;
    // Non-zero while path points rather than whole items are selected.
    virtual uint16_t Get() const = 0;
    virtual void Set(uint16_t mode) = 0;
};

QVHOST_PUBLIC_END
