/*
 * Answers for selected pages when a context menu, the scrap, a tool change or a script asks. The
 * answers mostly rest on the page target of the suite's boss. A tool change takes the longest
 * path: the tool's properties, then the locale, decide whether the selection stays, is cleared or
 * gives way to its key object, before the base handles pointer tools. Scripting works in both
 * directions, turning the target's list into script objects and taking pages and spreads out of a
 * script's list to fill a target.
 */
#include "pages/PageSelectionSuites.h"

#include <algorithm>

#include "doc/database.h"
#include "doc/page_item.h"
#include "ids/host_class_ids.h"
#include "om/utils.h"
#include "pages/PageSelectionCommon.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "sel/context_selection.h"
#include "sel/selection.h"
#include "session/locale.h"
#include "utils/SelectionOfView.h"
#include "widgets/control_view.h"
#include "widgets/tools.h"

QV_REGISTER_IMPLEMENTATION(ContextMenuSuiteSpreadCSB, kContextMenuSuiteSpreadCSBImpl)
QV_REGISTER_IMPLEMENTATION(ScrapSuiteSpreadCSB, kScrapSuiteSpreadCSBImpl)
QV_REGISTER_IMPLEMENTATION(ToolChangeSuiteSpreadCSB, kToolChangeSuiteSpreadCSBImpl)
QV_REGISTER_IMPLEMENTATION(SpreadScriptSelectionSuite, kSpreadScriptSelectionSuiteImpl)

using namespace pageselection;

namespace {
// Tools that leave the selection as it is.
constexpr uint32_t kKeepsSelectionProperty = 0x400;
// Tools that select pages, and the tool class that is one of them.
constexpr uint32_t kSelectsPagesProperty = 0x1000;
constexpr ClassID kPageSelectingToolClass{113409};
} // namespace

// --- Context menu ----------------------------------------------------------------------

ContextMenuSuiteSpreadCSB::ContextMenuSuiteSpreadCSB(IZQUnknown* boss) : CZQUnknown(boss) {}
ZQString ContextMenuSuiteSpreadCSB::GetContextMenuName() { return ZQString("RtMousePage"); }

// --- Scrap -----------------------------------------------------------------------------

ScrapSuiteSpreadCSB::ScrapSuiteSpreadCSB(IZQUnknown* boss) : CZQUnknown(boss) {}

// Reads the target, unlike HasItems, which answers 0 even while pages are selected.
bool16 ScrapSuiteSpreadCSB::TargetHoldsItems() {
    InterfacePtr<ILayoutTarget> target = QueryPageTarget(fBoss);
    return target && target->HasItems() ? 1 : 0;
}

// Clear runs only after a successful copy, so nothing is removed that was not copied first. With
// this class's Copy, the result is kFailure and Clear is not reached.
ErrorCode ScrapSuiteSpreadCSB::Cut(IClipboardController* controller) {
    const ErrorCode copied = Copy(controller);
    return copied != kSuccess ? copied : Clear();
}

// Goes through the concrete selection, which passes the request to its owner's suite. Success is
// returned even when the boss has no concrete selection.
ErrorCode ScrapSuiteSpreadCSB::Deselect() {
    InterfacePtr<IConcreteSelection> csb(fBoss, IID_ICONCRETESELECTION);
    if (csb) csb->DeselectAll();
    return kSuccess;
}

// --- Tool change -----------------------------------------------------------------------

ToolChangeSuiteSpreadCSB::ToolChangeSuiteSpreadCSB(IZQUnknown* boss) : CToolChangeSuite(boss) {}

// Only the high byte counts. 0x0105 gives 0x01 and so kSelectKeyObject, as does 0xFF05; 0x0205
// gives kDeselect; 0x0305 matches neither test and gives kNothing.
ToolChangeSuiteSpreadCSB::LocaleRule ToolChangeSuiteSpreadCSB::RuleForLocale(uint16_t localeWord) {
    const uint16_t high = static_cast<uint16_t>(localeWord >> 8);
    if (high == 0xFF || high == 0x01) return LocaleRule::kSelectKeyObject;
    if (high == 0x02) return LocaleRule::kDeselect;
    return LocaleRule::kNothing;
}

// A null tool counts as one that does not select pages, so the locale's rule applies to it. Except
// for a tool that keeps the selection, which returns at once, each path ends in
// HandlePointerTools, after the selection has been settled.
void ToolChangeSuiteSpreadCSB::ToolChanged(ITool* tool, IControlView* view) {
    if (tool && tool->HasProperty(kKeepsSelectionProperty)) return;
    const bool selectsPages = tool && (::GetClass(tool) == kPageSelectingToolClass || tool->HasProperty(kSelectsPagesProperty));
    if (!selectsPages) {
        InterfacePtr<ISelectionManager> manager = layoutselection::OfView(view);
        InterfacePtr<IContextSelection> selection(manager.get(), IID_ICONTEXTSELECTION);
        switch (RuleForLocale(static_cast<uint16_t>(WLocaleSetting::GetLocale().GetLocaleWord()))) {
        // Without a key object there is nothing to carry over, so this rule then ends like
        // kDeselect.
        case LocaleRule::kSelectKeyObject: {
            InterfacePtr<ILayoutTarget> target = QueryPageTarget(fBoss);
            if (target && target->GetKeyObject().GetUID() != kInvalidUID) SelectKeyObjectAsPageItem(view);
            else if (selection) selection->DeselectAll();
            break;
        }
        case LocaleRule::kDeselect:
            if (selection) selection->DeselectAll();
            break;
        case LocaleRule::kNothing: break;
        }
    }
    HandlePointerTools(tool, view);
}

void ToolChangeSuiteSpreadCSB::SelectKeyObjectAsPageItem(IControlView* view) {
    InterfacePtr<ILayoutTarget> target = QueryPageTarget(fBoss);
    // The key object is read before DeselectAll, because emptying the page selection may take the
    // key object with it.
    const UIDRef key = target ? target->GetKeyObject() : kInvalidUIDRef;
    InterfacePtr<ISelectionManager> manager = layoutselection::OfView(view);
    InterfacePtr<IContextSelection> selection(manager.get(), IID_ICONTEXTSELECTION);
    if (selection) selection->DeselectAll();
    // A key page is no page item: the pages are let go and nothing else is selected.
    if (key.GetUID() == kInvalidUID || pageselection::IsPage(key.GetDataBase(), key.GetUID())) return;
    InterfacePtr<ILayoutSelectionSuite> items(manager.get(), IID_ILAYOUTSELECTIONSUITE);
    if (items) items->SelectPageItems(UIDList(key), Selection::kReplace, Selection::kDontScroll);
}

// --- Scripting -------------------------------------------------------------------------

SpreadScriptSelectionSuite::SpreadScriptSelectionSuite(IZQUnknown* boss) : CZQUnknown(boss) {}

// Items without a script interface are skipped, so fewer objects than selected pages may be
// appended. The pointers are stored raw, and their references stay with the list.
ErrorCode SpreadScriptSelectionSuite::GetSelectionScriptObjects(ScriptObjectList& objects) {
    InterfacePtr<ILayoutTarget> target = QueryPageTarget(fBoss);
    if (!target) return kFailure;
    const UIDList pages = target->GetItemList(1, 0);
    for (int32_t i = 0; i < pages.Length(); ++i)
        if (IZQUnknown* script = InstantiateRef(pages.GetRef(i), IID_ISCRIPT)) objects.push_back(script);
    return kSuccess;
}

// The first object's database decides for the whole list, and objects from another one stay in it.
// From a page, a text frame and a spread of one document, the page and the spread go to the target
// and the frame remains. If the first object yields no database, nothing is claimed and the list
// is left as it was.
ErrorCode SpreadScriptSelectionSuite::SelectScriptObjects(ScriptObjectList& objects, IScriptRequestData* context,
                                                          IZQUnknown* receiver, int32) {
    if (objects.empty()) return kSuccess;
    InterfacePtr<IScript> first(objects.front(), IID_ISCRIPT);
    IDataBase* db = first ? first->GetDataBase(context) : nullptr;
    UIDList claimed(db);
    for (IZQUnknown* object : objects) {
        InterfacePtr<IHierarchy> hierarchy(object, IID_IHIERARCHY);
        if (!hierarchy || !db || ::GetDataBase(object) != db) continue;
        const ClassID cls = ::GetClass(object);
        if (cls == kPageBoss || cls == kSpreadBoss || cls == kMasterSpreadBoss) claimed.Append(::GetUID(object));
    }
    // Returning here keeps a list without pages or spreads from replacing the target's present
    // items with an empty list.
    if (claimed.IsEmpty()) return kSuccess;
    InterfacePtr<ILayoutTarget> target = QueryPageTarget(receiver);
    if (target) target->SetItemList(claimed);
    // The claimed objects leave the list (their references with them); the
    // rest keep their order.
    auto claimedObject = [&](IZQUnknown* object) {
        // UIDs are unique only within one database, so the database is compared as well; otherwise
        // an object of another document with the same number would be taken out too.
        return ::GetDataBase(object) == db && claimed.Contains(::GetUID(object)) && InterfacePtr<IHierarchy>(object, IID_IHIERARCHY);
    };
    // The partition moves the claimed pointers intact to the tail, where they can still be
    // released; std::remove_if would leave unspecified values there.
    auto rest = std::stable_partition(objects.begin(), objects.end(), [&](IZQUnknown* o) { return !claimedObject(o); });
    // Release must come before erase, since the list holds raw pointers and erasing them drops no
    // reference.
    for (auto it = rest; it != objects.end(); ++it) (*it)->Release();
    objects.erase(rest, objects.end());
    return kSuccess;
}
