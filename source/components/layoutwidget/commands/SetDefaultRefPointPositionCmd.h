#pragma once
// Sets the session's default transform reference point (the position in the
// command's IMoveReferencePointCmdData). The session workspace's observers
// hear of it (message kSetDefaultRefPointPositionMsg, protocol
// IID_IDEFAULTREFPOINTPOSITION, the command as data).
#include "cmd/command.h"
#include "session/default_ref_point.h"

class SetDefaultRefPointPositionCmd : public Command {
public:
    explicit SetDefaultRefPointPositionCmd(IZQUnknown* boss);
    ~SetDefaultRefPointPositionCmd() override;

protected:
    void Do() override;
    void DoNotify() override;
    std::string CreateName() override;
};
