#pragma once
// The floor colour code of presentation mode: which colour kind fills the
// area around the pages while a window presents. Kept for the session, never
// stored in documents.
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

class IPresentationModeFloorColor : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPRESENTATIONMODEFLOORCOLOR;
    // The code; 8 until set.
    virtual uint32 GetFloorColor() const = 0;
    virtual void SetFloorColor(uint32 color) = 0;
};

// The code a new holder starts with (the colour kind entering presentation
// mode selects).
constexpr uint32 kDefaultPresentationModeFloorColor = 8;
