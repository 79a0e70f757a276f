#pragma once
// Called by whoever is about to cache a cursor snap-to in a layout view's
// control data for the current step: the view's snap-to invalidation handler
// starts recording, so that undoing or redoing the step drops the cache.
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "om/unknown.h"

class ISnapToInvalHandlerHelper : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISNAPTOINVALHANDLERHELPER;

    virtual void StartRecordingSnapToInvals() = 0;
};
