#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Host command kWindowActivatedCmdBoss, processed by a view when its window becomes active. It
// carries no data and changes no database; the host uses it only as the
// moment at which commands that follow an activation may assume the window
// is the front one.
//
// It is not recorded for undo; processing it counts the
// processings (readable in tests) and does nothing else.
#include "ids/id_type.h"

constexpr ClassID kWindowActivatedCmdBoss{3594};
// Host-chosen (0xF0EC20-0xF0EC2F).
constexpr ImplementationID kWindowActivatedCmdImpl{0xF0EC21};

QVHOST_PUBLIC_END
