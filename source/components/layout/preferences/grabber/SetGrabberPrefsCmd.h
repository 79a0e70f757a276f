#pragma once
// Sets the hand tool's session preference (IID_IGRABBERPREFS) to the value
// the command carries in its own IID_IGRABBERPREFS data: -1, 0 or 1. A value
// outside that range is reported and refused: the preference keeps what it
// held and the command fails.
#include "cmd/command.h"

class SetGrabberPrefsCmd : public Command {
public:
    explicit SetGrabberPrefsCmd(IZQUnknown* boss);
    ~SetGrabberPrefsCmd() override;

protected:
    void Do() override;
    std::string CreateName() override;
};

namespace grabber {
constexpr int32 kLowestValue = -1;
constexpr int32 kHighestValue = 1;
} // namespace grabber
