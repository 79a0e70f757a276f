#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The session switch (IID_ISESSIONSWITCH on the session boss, an IBoolData of
// cmd/command_data.h): a yes/no the rollover tools of other modules turn on
// while their feedback follows the pointer; the selection tool's press turns
// it off for the rest of the press. Off when the session starts.
#include "ids/id_type.h"

constexpr ZQIID IID_ISESSIONSWITCH{119577};
QVHOST_PUBLIC_END
