#pragma once
// Sets the session's default transform reference point (the position in the
// command's IMoveReferencePointCmdData). The session workspace's observers
// hear of it (message kSetDefaultRefPointPositionMsg, protocol
// IID_IDEFAULTREFPOINTPOSITION, the command as data).
#include "cmd/command.h"

// The session workspace's default reference point preference.
constexpr ZQIID IID_IDEFAULTREFPOINTPOSITION{2077};

class SetDefaultRefPointPositionCmd : public Command {
public:
    explicit SetDefaultRefPointPositionCmd(IZQUnknown* boss);
    ~SetDefaultRefPointPositionCmd() override;

protected:
    void Do() override;
    void DoNotify() override;
    std::string CreateName() override;
};
