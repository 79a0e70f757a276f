#pragma once
// The live-corner state of a boss: whether live-corner editing is on (the
// mode, tied to the one item that was selected when it was switched on),
// and the items and the corner a live-corner drag works on.
//
// - The mode falls back to off as soon as GetMode finds the layout selection
//   is no longer that one item.
// - The data owns its item list.
#include "doc/uid.h"
#include "ids/id_type.h"
#include "runtime/geometry.h"
#include "om/unknown.h"
#include "public/ids/LayoutUIInterfaceIDs.h"

class ILiveShapeData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ILIVESHAPEDATA;
    // Takes `items` (nil is reported and kept as none); the list before is freed.
    virtual void SetLiveCornerData(UIDList* items, int32 cornerValue) = 0;
    virtual int32 GetCornerValue() const = 0;        // -1 until set
    virtual const UIDList* GetItemList() const = 0;  // nil until set
    // 0 off, 1 on; `record` also remembers the selected item (and
    // redraws its handles when the corner utility takes its path).
    virtual void SetMode(uint32 mode, bool16 record) = 0;
    virtual uint32 GetRawMode() const = 0;  // as stored
    // Whether the mode is on for the item selected now.
    virtual bool16 GetMode() = 0;
    virtual void SetCornerValue(int32 value) = 0;
    virtual void SetFlags(uint32 flags) = 0;
    virtual uint32 GetFlags() const = 0;
    // The item recorded with the mode (kInvalidUIDRef when none).
    virtual UIDRef GetRecordedItem() const = 0;
};
