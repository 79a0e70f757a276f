#pragma once
// Scrolls a layout view so that a point (data IID_IPOINTDATA) lies at its centre. The
// view is the control data named by the layout command data (IID_ILAYOUTCMDDATA); the
// panorama's observers hear of it (message 118808, protocol IID_IPANORAMA,
// the command as data).
#include "cmd/command.h"

class IPanorama;

class ScrollToPointCmd : public Command {
public:
    explicit ScrollToPointCmd(IZQUnknown* boss);
    ~ScrollToPointCmd() override;

    // The document's database when the layout data names one, so that the
    // document's observers see the command; else as the base decides.
    IDataBase* GetTargetDataBase() const override;

protected:
    void Do() override;
    void DoNotify() override;

private:
    // The panorama of the view the data names, a reference added (nil without one).
    IPanorama* QueryPanorama() const;
};
