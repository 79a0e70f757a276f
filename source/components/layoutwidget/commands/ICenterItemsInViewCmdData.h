#pragma once
// The data of the command that centres page items in a view: the view.
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "om/unknown.h"

class IControlView;

class ICenterItemsInViewCmdData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ICENTERITEMSINVIEWCMDDATA;
    // The view is held without a reference: the command is processed while
    // its caller holds the view.
    virtual void SetView(IControlView* view) = 0;
    virtual IControlView* GetView() const = 0;
};
