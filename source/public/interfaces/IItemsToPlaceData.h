#pragma once
// The place tracker's view of what is loaded for placing: every operation
// takes the document whose place gun is meant and forwards to that gun or to
// the host's place-gun utility. A nil document, or a document without a gun,
// is reported and answers the neutral result (nil UID, false or 0).
#include "doc/uid.h"
#include "ids/id_type.h"
#include "runtime/geometry.h"
#include "om/unknown.h"
#include "public/ids/LayoutUIInterfaceIDs.h"

class IDocument;

class IItemsToPlaceData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IITEMSTOPLACEDATA;
    // The gun's current item: the one the next placement places.
    virtual UID GetFirstPlaceItem(IDocument* doc) = 0;
    virtual bool16 IsGunLoaded(IDocument* doc) = 0;
    virtual int32 CountPlaceItems(IDocument* doc) = 0;
    // Past the current item: pictures, then text; the alternate forms keep
    // the item, putting it last.
    virtual int32 AdvanceGun(IDocument* doc) = 0;
    virtual int32 AdvanceGunAlt(IDocument* doc) = 0;
    virtual int32 AdvanceGunText(IDocument* doc) = 0;
    virtual int32 AdvanceGunTextAlt(IDocument* doc) = 0;
    // Handed unchanged to the host's placing operations; always false here.
    virtual bool16 GetPlaceModeFlag() = 0;
};
