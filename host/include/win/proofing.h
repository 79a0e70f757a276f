#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The proofing setup of a document window (IID_IPROOFING): whether drawing in the
// window simulates an output device, and the brackets every drawing of the
// window's views opens around its use of a raster port.
//
// The host draws in device RGB and simulates no device: proofing is always
// off and the brackets change no pixel. They are still real brackets: each
// begin is balanced by its end (an end without a begin is reported), so that
// callers' steps happen in order. Every document window carries it (find it
// with QueryParentFor from a view). Main thread only.
#include "gfx/color_management.h"
#include "ids/id_type.h"
#include "om/unknown.h"

class IRasterPort;

constexpr ZQIID IID_IPROOFING{32013};
constexpr ImplementationID kHostProofingImpl{0xF03709};

class IProofing : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPROOFING;
    // Begin, the second begin step, end and the second end step of a
    // drawing through `port` (the port may be nil).
    virtual void BeginProofing(IRasterPort* port) = 0;
    virtual void BeginProofingStep2() = 0;
    virtual void EndProofing(IRasterPort* port) = 0;
    virtual void EndProofingStep2() = 0;
    // The on-query: whether drawing simulates an output device (never here).
    virtual bool16 IsProofingOn() const = 0;
    // A port is being prepared to draw under this setup (band tasks tell it).
    virtual void PreparingPort(IRasterPort* port) = 0;
    // The rendering settings of drawings under this setup (a reference added).
    virtual IRenderingSettings* QueryRenderingSettings() = 0;
    // Brackets open now (begins not yet ended), for tests.
    virtual int32 GetOpenBrackets() const = 0;
};

namespace qvh::win {
// Registers the implementation (the windows' contribution calls it).
void RegisterProofing();
} // namespace qvh::win
QVHOST_PUBLIC_END
