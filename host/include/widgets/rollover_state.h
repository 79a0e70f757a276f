#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Hover state of a layout view and the switches of hover feedback.
//
// IRolloverState sits on the layout view's boss: which item the
// pointer rests over (the tools write it as the pointer moves), whether
// rollover is on for the view (off while a tracker owns the pointer), and
// whether the selection handles of a text-tool selection are shown. It is
// state of the window, never of the document.
//
// IInterfacePrefsUtils (IID_IINTERFACEPREFSUTILS, on the utilities boss) holds the session's
// switches of the interface: handle rollover, content rollover, gesture
// input, keeping locked items out of the selection. All start on; tests and
// preferences set them.
//
// Main thread only.
#include "doc/uid.h"
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

constexpr ZQIID IID_IROLLOVERSTATE{119568};
constexpr ZQIID IID_IINTERFACEPREFSUTILS{91155};
constexpr ImplementationID kRolloverStateImpl{210401};
constexpr ImplementationID kInterfacePrefsUtilsImpl{210402};

class IRolloverState : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IROLLOVERSTATE;
    // The current rollover item (nil reference when none); the pointer
    // stays valid as long as the view lives.
    virtual UIDRef* GetRolloverItem() = 0;
    // The handles-shown flag of a text-tool selection.
    virtual void SetHandlesShown(bool16 shown) = 0;
    virtual bool16 GetHandlesShown() const = 0;
    // Rollover on or off for the view (a tracker turns it off while it
    // runs); off also forgets the current item.
    virtual void SetRolloverEnabled(bool16 on) = 0;
    // The flag "a rollover is current" (non-zero while an item is set
    // and rollover is on), valid as long as the view lives.
    virtual int16* GetRolloverFlag() = 0;
    // Sets the current item (nil reference: none) and the flag with it.
    virtual void SetRolloverItem(const UIDRef& item) = 0;
    virtual bool16 IsRolloverEnabled() const = 0;
};

class IInterfacePrefsUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IINTERFACEPREFSUTILS;
    // Content rollover: 1 on, 0 off.
    virtual int32 GetContentRollover() = 0;
    // Handle rollover on.
    virtual bool16 IsHandleRolloverEnabled() = 0;
    virtual void SetContentRollover(int32 value) = 0;
    virtual void SetHandleRolloverEnabled(bool16 on) = 0;
    // Touch gestures are taken (false: the views ignore them).
    virtual bool16 AreGesturesEnabled() = 0;
    virtual void SetGesturesEnabled(bool16 on) = 0;
    // Locked items are kept from the selection, so that an item that
    // is locked while selected leaves it (on unless set off).
    virtual bool16 PreventsSelectingLockedItems() = 0;
    virtual void SetPreventsSelectingLockedItems(bool16 on) = 0;
};
QVHOST_PUBLIC_END
