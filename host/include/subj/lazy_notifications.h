#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The lazy phase: queued LazyUpdate notifications are delivered here. The
// host's event loop runs it once per turn; tests call it directly.
#include <cstddef>

class IDataBase;

namespace qvh {

// Delivers every lazy notification queued before the call whose database has
// no open command sequence (those stay queued, in order). Notifications queued
// while it runs wait for the next phase, so an observer that broadcasts from
// its LazyUpdate cannot keep one phase running. Answers the number delivered.
size_t FlushLazyNotifications();
// Queued notifications (deferred ones included).
size_t PendingLazyNotificationCount();

// Provided by the command processor: whether a command sequence of `database`
// is open. Lazy notifications of a database wait while it answers true.
bool IsCommandSequenceOpen(IDataBase* database);

// Replaces how the lazy phase asks whether a sequence is open (tests; nil
// restores the default: IsCommandSequenceOpen when the command processor is
// linked in, otherwise "no sequence open").
using CommandSequenceOpenQuery = bool (*)(IDataBase* database);
void SetCommandSequenceOpenQuery(CommandSequenceOpenQuery query);

} // namespace qvh
QVHOST_PUBLIC_END
