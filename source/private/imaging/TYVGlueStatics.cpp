// The glue's process-wide client-class lists and terminate-list nodes. They
// live in this one source file because their construction order is fixed:
// each node is pushed at the head of the terminate list, so the list runs,
// from its head: option keys, dictionary list, constant dictionary list, port
// terminator, graphix port terminator, graphics-state port terminator. The
// port lists come first so that they outlive their terminators at exit.
#include "private/imaging/TYVClientClasses.h"
#include "private/imaging/ZEBCCOKeys.h"

namespace TYV_NT_MT {

namespace {

TYVVTabListGeneric gZEBPortVTabs(ZEBPortTraits::kMethodCount);
TYVVTabListGeneric gZEBGStatePortVTabs(ZEBGStatePortTraits::kMethodCount);
TYVVTabListGeneric gZEBGraphixPortVTabs(ZEBGraphixPortTraits::kMethodCount);

CZEBGStatePortTerminate gZEBGStatePortTerminate(gZEBGStatePortVTabs);
CZEBGraphixPortTerminate gZEBGraphixPortTerminate(gZEBGraphixPortVTabs);
CZEBPortTerminate gZEBPortTerminate(gZEBPortVTabs);
TDelVTabList<const_QXODictionaryTraits> gConstQXODictionaryVTabs;
TDelVTabList<QXODictionaryTraits> gQXODictionaryVTabs;
ZEB_CCO_keys gZEBCCOKeys;

} // namespace

CZEBPortTerminate& ZEBPortTerminator() { return gZEBPortTerminate; }
CZEBGStatePortTerminate& ZEBGStatePortTerminator() { return gZEBGStatePortTerminate; }
CZEBGraphixPortTerminate& ZEBGraphixPortTerminator() { return gZEBGraphixPortTerminate; }
TDelVTabList<QXODictionaryTraits>& QXODictionaryVTabList() { return gQXODictionaryVTabs; }
TDelVTabList<const_QXODictionaryTraits>& ConstQXODictionaryVTabList() { return gConstQXODictionaryVTabs; }
ZEB_CCO_keys& ZEBCCOKeys() { return gZEBCCOKeys; }

} // namespace TYV_NT_MT
