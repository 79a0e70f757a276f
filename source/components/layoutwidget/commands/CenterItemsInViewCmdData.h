/*
 * Holds the view for the centring command; until SetView is called the pointer is null, and the
 * command then asserts and stops.
 */
#pragma once
#include "commands/ICenterItemsInViewCmdData.h"
#include "runtime/alloc.h"

class CenterItemsInViewCmdData : public CZQUnknown<ICenterItemsInViewCmdData>, public qvh::HostAllocated {
public:
    explicit CenterItemsInViewCmdData(IZQUnknown* boss) : CZQUnknown(boss) {}

    void SetView(IControlView* view) override { fView = view; }
    IControlView* GetView() const override { return fView; }

private:
    IControlView* fView = nullptr;
};
