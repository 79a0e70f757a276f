/*
 * Translates between the layout selection and lists of script objects. Reading goes from the
 * layout target's items, or its key object, to their script interfaces. Selecting goes the other
 * way: the objects are filtered to page items of one database, checked for a common container,
 * compared with the current selection's container if the mode asks for it, and then set on the
 * receiver's layout target. Lists hold one reference per object, and selecting releases those of
 * the objects it took.
 */
#include "selection/scripting/LayoutScriptSuite.h"

#include <algorithm>

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "doc/database.h"
#include "doc/page_item.h"
#include "gfx/hit_test.h"
#include "ids/host_class_ids.h"
#include "om/utils.h"
#include "sel/layout_target.h"

QV_REGISTER_IMPLEMENTATION(LayoutScriptSuite, kLayoutScriptSuiteImpl)

namespace {

// Spreads, pages and master spreads are scripts' objects too, but never
// page items of a selection.
bool IsSelectableClass(ClassID c) { return c != kSpreadBoss && c != kPageBoss && c != kMasterSpreadBoss; }

void Append(ScriptObjectList& objects, const UIDRef& item) {
    // An object without a script interface is left out, so the list can be shorter than the
    // selection.
    if (IZQUnknown* script = InstantiateRef(item, IID_ISCRIPT)) objects.push_back(script);  // the list keeps the reference
}

} // namespace

LayoutScriptSuite::LayoutScriptSuite(IZQUnknown* boss) : CZQUnknown(boss) {}

ErrorCode LayoutScriptSuite::GetSelectionScriptObjects(ScriptObjectList& objects) {
    InterfacePtr<ILayoutTarget> target(fBoss, IID_ILAYOUTTARGET);
    if (!target) return kFailure;
    const UIDList items = target->GetItemList(1, 0);
    for (int32 i = 0; i < items.Length(); ++i) Append(objects, items.GetRef(i));
    return kSuccess;
}

ErrorCode LayoutScriptSuite::GetKeyScriptObject(ScriptObjectList& objects) {
    InterfacePtr<ILayoutTarget> target(fBoss, IID_ILAYOUTTARGET);
    if (!target) return kFailure;
    const UIDRef key = target->GetKeyObject();
    // A selection without a key object is no error: the list gets nothing added and the call
    // succeeds.
    if (key == kInvalidUIDRef) return kSuccess;
    Append(objects, key);
    return kSuccess;
}

UIDList LayoutScriptSuite::CollectItemUIDs(const ScriptObjectList& objects, IScriptRequestData* context) const {
    if (objects.empty()) return UIDList();
    InterfacePtr<IScript> first(objects.front(), IID_ISCRIPT);
    // The first object decides the database. If it has no script interface, db is null and the
    // loop rejects every object.
    IDataBase* db = first ? first->GetDataBase(context) : nullptr;
    UIDList items(db);
    for (IZQUnknown* object : objects) {
        InterfacePtr<IHierarchy> item(object, IID_IHIERARCHY);
        // UIDs from another database could coincide with ones in this list and name different
        // objects, so only objects of the first one's database are let through.
        if (!item || !db || ::GetDataBase(object) != db || !IsSelectableClass(::GetClass(object))) continue;
        items.Append(::GetUID(object));
    }
    return items;
}

// Returns a reference the caller must release, or null when the list is empty, an item has no
// container, or two containers differ.
IHierarchy* LayoutScriptSuite::QueryCommonContainer(const UIDList& items, IScriptRequestData* context) const {
    Utils<ISpreadPointUtils> utils;
    if (!utils) return nullptr;
    InterfacePtr<IHierarchy> common;
    for (int32 i = 0; i < items.Length(); ++i) {
        InterfacePtr<IHierarchy> item(static_cast<IHierarchy*>(InstantiateRef(items.GetRef(i), IID_IHIERARCHY)));
        InterfacePtr<IHierarchy> container(item ? utils->QuerySelectionContainer(item.get(), context, 0) : nullptr);
        if (!container) return nullptr;
        // The first container is moved into common and later ones are compared with it by UIDRef,
        // so items in containers A, A, B end with null at the third.
        if (!common) common = std::move(container);
        else if (::GetUIDRef(common.get()) != ::GetUIDRef(container.get())) return nullptr;
    }
    return common.forget();
}

// Looks at the first selected item only, and takes its container to stand for the whole selection.
// The caller owns the returned reference.
IHierarchy* LayoutScriptSuite::QueryTargetContainer(IScriptRequestData* context) const {
    InterfacePtr<ILayoutTarget> target(fBoss, IID_ILAYOUTTARGET);
    const UIDList items = target ? target->GetItemList(1, 0) : UIDList();
    if (items.IsEmpty()) return nullptr;
    Utils<ISpreadPointUtils> utils;
    InterfacePtr<IHierarchy> item(static_cast<IHierarchy*>(InstantiateRef(items.GetRef(0), IID_IHIERARCHY)));
    return utils && item ? utils->QuerySelectionContainer(item.get(), context, 0) : nullptr;
}

ErrorCode LayoutScriptSuite::SelectScriptObjects(ScriptObjectList& objects, IScriptRequestData* context,
                                                 IZQUnknown* receiver, int32 mode) {
    const UIDList items = CollectItemUIDs(objects, context);
    // When no object passes the filter, the call succeeds, the receiver's selection isn't touched
    // and the list keeps all its objects.
    if (items.IsEmpty()) return kSuccess;
    InterfacePtr<IHierarchy> common(QueryCommonContainer(items, context));
    if (!common) return kNotInOneContainerError;
    InterfacePtr<IHierarchy> current(QueryTargetContainer(context));
    // Only mode 1 ties the new items to the container of the current selection; with nothing
    // selected there is no container to compare and the test is passed.
    if (current && mode == 1 && ::GetUIDRef(current.get()) != ::GetUIDRef(common.get()))
        return kNotInSelectionContainerError;
    // A receiver without a layout target takes nothing: the list is left as
    // it was, and that is no success.
    InterfacePtr<ILayoutTarget> into(receiver, IID_ILAYOUTTARGET);
    if (!into) return kFailure;
    into->SetItemList(items);
    // On success the caller gets back just the objects that were not selected. A page and two
    // items that share a container come back as the page alone, with the references on the two
    // items released.
    ScriptObjectList kept;
    for (IZQUnknown* object : objects) {
        const bool taken = ::GetDataBase(object) == items.GetDataBase() && items.Contains(::GetUID(object));
        if (taken) object->Release();
        else kept.push_back(object);
    }
    // The old list still holds pointers whose references were given up above, so it must be
    // replaced before the caller sees it.
    objects = std::move(kept);
    return kSuccess;
}
