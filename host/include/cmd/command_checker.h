#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// IID_ICOMMANDCHECKER on a command boss: whether the command, with its data and item list
// as they are now, may be processed. Trackers that try values on the way
// (a rotation by hand) ask it before they show a value, so that what the
// user sees is always what the release can apply.
#include "cmd/command.h"
#include "om/unknown.h"

constexpr ZQIID IID_ICOMMANDCHECKER{11292};

class ICommandChecker : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ICOMMANDCHECKER;
    // kSuccess when the command may be processed; otherwise the error
    // it would fail with, which is also set as the global error (with the
    // reason), unless `quiet`.
    virtual ErrorCode CheckCommand(bool16 quiet) = 0;
};

namespace qvh {
// How many times a command checker of the transform commands was asked
// since the last reset (benchmarks count them per move).
int64_t TransformCheckCount();
void ResetTransformCheckCount();
} // namespace qvh
QVHOST_PUBLIC_END
