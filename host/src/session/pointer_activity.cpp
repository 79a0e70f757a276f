// The application's pointer notices are taken by its cursor manager
// (widgets/cursors.h, host/src/widgets/cursors.cpp), which answers 262.
#include "session/pointer_activity.h"
