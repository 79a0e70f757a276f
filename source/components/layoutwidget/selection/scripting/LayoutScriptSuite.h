#pragma once
// Scripting's view of the layout selection: the selected page items as
// script objects, the key object's, and selecting the page items a list of
// script objects names (taking them out of the list, so that the rest can be
// offered to other selections).
#include "doc/uid.h"
#include "runtime/alloc.h"
#include "sel/editing_suites.h"

class IHierarchy;

class LayoutScriptSuite : public CZQUnknown<IScriptSelectionSuite>, public qvh::HostAllocated {
public:
    explicit LayoutScriptSuite(IZQUnknown* boss);
    ErrorCode GetSelectionScriptObjects(ScriptObjectList& objects) override;
    ErrorCode GetKeyScriptObject(ScriptObjectList& objects) override;
    ErrorCode SelectScriptObjects(ScriptObjectList& objects, IScriptRequestData* context, IZQUnknown* receiver,
                                  int32 mode) override;

private:
    // The page items among the script objects, in list order.
    UIDList CollectItemUIDs(const ScriptObjectList& objects, IScriptRequestData* context) const;
    // The one container of every item (its spread), a reference added; nil
    // when they do not share one.
    IHierarchy* QueryCommonContainer(const UIDList& items, IScriptRequestData* context) const;
    // The container of the current selection's first item, or nil.
    IHierarchy* QueryTargetContainer(IScriptRequestData* context) const;
};
