#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The View menu's master page overlay: while it is on, each selected page
// shows the frame and the name of the master page applied to it. A switch
// of the session (off at start), on the utilities boss:
//
//   Utils<IMasterOverlayPrefs> overlay;
//   if (overlay && overlay->IsMasterOverlayShown()) ...
//
// Main thread only.
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

// Host-chosen.
constexpr ZQIID IID_IMASTEROVERLAYPREFS{0xF14004};
constexpr ImplementationID kMasterOverlayPrefsImpl{0xF14006};
// The View menu's item that turns the overlay on and off.
constexpr ActionID kMasterOverlayAction{0xF14007};

class IMasterOverlayPrefs : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IMASTEROVERLAYPREFS;
    virtual bool16 IsMasterOverlayShown() const = 0;
    virtual void SetMasterOverlayShown(bool16 shown) = 0;
};
QVHOST_PUBLIC_END
