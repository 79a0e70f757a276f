#pragma once
// The page (spread) selection suite on the abstract selection: what the
// layout's other suites ask of the selected pages. Until the spread
// selection carries it, queries for it find nil.
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "doc/uid.h"
#include "om/unknown.h"

class ISpreadSelectionSuite : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISPREADSELECTIONSUITE;
    // Fills `key` with the spread selection's key object (UID 0 when
    // there is none) and returns it.
    virtual UIDRef* GetKeyObject(UIDRef* key) = 0;
};
