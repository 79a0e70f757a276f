#pragma once
// The data of a reference-point command: one of the nine positions of the
// transform reference point (0 to 8, row by row from the top left).
#include "om/unknown.h"
#include "runtime/geometry.h"

constexpr ZQIID IID_IMOVEREFERENCEPOINTCMDDATA{118814};

class IMoveReferencePointCmdData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IMOVEREFERENCEPOINTCMDDATA;
    virtual void SetPosition(uint32 position) = 0;
    virtual uint32 GetPosition() const = 0;
};
