#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// IID_ISCRIPTSELECTION on a selection: taking script objects into the selection for a
// scripting request.
//
// The host has no scripting yet, so no selection carries this
// interface and callers find nil: no selection takes script objects.
#include "cmd/command.h"
#include "om/unknown.h"
#include "win/presentation.h"

constexpr ZQIID IID_ISCRIPTSELECTION{30484};

class IScriptSelection : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISCRIPTSELECTION;
    // Takes from `objects` those this selection accepts (they leave the list)
    // and records them in `targetingBoss`, for `mode` (0 replace, 1 add,
    // 2 remove, 3 key object).
    virtual ErrorCode TakeScriptObjects(ScriptObjectList& objects, IScriptRequestData* requestData,
                                        IZQUnknown* targetingBoss, int32 mode) = 0;
};
QVHOST_PUBLIC_END
