#pragma once
// Zooms and scrolls a view (data IID_IFITCMDDATA) so that the command's page items fill
// it, inside an automatic undo sequence of the view's document, and tells the
// view's observers (message kFitPageItemInWindowMsg, protocol IID_IPANORAMA, the command as
// data).
#include "cmd/command.h"

class FitPageItemInWindowCmd : public Command {
public:
    explicit FitPageItemInWindowCmd(IZQUnknown* boss);
    ~FitPageItemInWindowCmd() override;

    // The host's processor calls this for the work of the command: the fit
    // runs inside the auto-undo sequence and notifies from within it.
    void ProcessDo() override;
    // Notified already inside ProcessDo.
    void ProcessDoNotify() override {}

protected:
    void Do() override;
    void DoNotify() override;
};
