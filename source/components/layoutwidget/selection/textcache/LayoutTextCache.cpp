/*
 * Keeps one entry per selected item that holds text, each with its own list of text focuses, and
 * offers all of them to readers as one flat sequence. Rebuild applies the target's added and
 * removed items, RefreshItems remakes the focuses of given items, and RemoveFocusesOfModel drops
 * one whose story is gone. fIndex mirrors positions in fEntries, so the two must change together.
 * Ending a focus takes two steps: DeleteFocus tells the story's focus manager, then Release gives
 * up the list's reference. The destructor expects the cache to have been emptied with Clear.
 */
#include "selection/textcache/LayoutTextCache.h"

#include <algorithm>

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "doc/database.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "runtime/idle_task.h"
#include "sel/concrete_selection.h"
#include "sel/layout_target.h"
#include "sel/selection_item_utils.h"
#include "sel/text_focus.h"

QV_REGISTER_IMPLEMENTATION(LayoutTextCache, kLayoutTextCacheImpl)

namespace {
// What a focus is asked for by the text suites: a range of the whole story.
constexpr int32_t kWholeStoryFocus = 735;

bool HoldsText(ISelectionItemUtils* utils, const UIDRef& item) {
    return utils && (utils->IsTextFrame(item) || utils->IsTextOnPath(item));
}
} // namespace

LayoutTextCache::LayoutTextCache(IZQUnknown* boss) : CZQUnknown(boss) {}

LayoutTextCache::~LayoutTextCache() {
    if (!fEntries.empty()) QV_ASSERT_FAIL("Layout cache not emptied on destructor!");
    for (Entry& entry : fEntries) delete entry.focuses;
}

LayoutTextCache::Entry* LayoutTextCache::Find(UID item) {
    auto it = fIndex.find(item);
    return it == fIndex.end() ? nullptr : &fEntries[it->second];
}

void LayoutTextCache::Reindex() {
    fIndex.clear();
    for (size_t i = 0; i < fEntries.size(); ++i) fIndex.emplace(fEntries[i].item, i);
}

// Free only releases references, so callers end the focuses through DeleteFocuses or DeleteFocus
// first. Erasing position 1 of 3 moves the last entry from 2 to 1 and forces a reindex; erasing
// position 2 moves nothing.
void LayoutTextCache::Erase(UID item) {
    auto it = fIndex.find(item);
    if (it == fIndex.end()) return;
    const size_t at = it->second;
    Free(fEntries[at].focuses);
    fEntries.erase(fEntries.begin() + static_cast<std::ptrdiff_t>(at));
    if (at == fEntries.size()) fIndex.erase(item);  // the last one: no position moved
    else Reindex();
}

void LayoutTextCache::EraseAll(const UIDSet& items) {
    if (items.Empty()) return;
    auto gone = std::remove_if(fEntries.begin(), fEntries.end(), [&](Entry& entry) {
        if (!items.Contains(entry.item)) return false;
        Free(entry.focuses);
        entry.focuses = nullptr;
        return true;
    });
    if (gone == fEntries.end()) return;
    // Past `gone` lie only leftover values, some of them pointers that kept entries still own, so
    // they are erased without being freed.
    fEntries.erase(gone, fEntries.end());
    Reindex();
}

// Answers nil when the container has no text to focus or the story yields no usable focus.
// Otherwise the caller receives one reference and must release it.
ITextSelectionTarget* LayoutTextCache::MakeFocus(ITextContainer* container) {
    if (!container || !container->HasTextToFocus()) return nullptr;
    InterfacePtr<IZQUnknown> model(container->QueryTextModel());
    InterfacePtr<ITextFocusManager> manager(model.get(), IID_ITEXTFOCUSMANAGER);
    if (!manager) return nullptr;
    InterfacePtr<ITextFocus> focus(manager->NewFocus(RangeData{0, container->GetTextLength(), 0}, kWholeStoryFocus));
    if (!focus) return nullptr;
    InterfacePtr<IObjectRefData> owner(focus.get(), IID_IOBJECTREFDATA);
    InterfacePtr<ILayoutTarget> target(fBoss, IID_ILAYOUTTARGET);
    if (owner) owner->Set(target.get());
    auto* selectionTarget = static_cast<ITextSelectionTarget*>(focus->QueryInterface(IID_ITEXTSELECTIONTARGET));
    // Without this interface the focus cannot be kept in a list, so it is handed back to its
    // manager instead of staying behind in the story.
    if (!selectionTarget) manager->DeleteFocus(focus.get());
    return selectionTarget;  // its reference stands for the focus's creation reference
}

// Nil means the item has no text container; an empty list means it has one but no focus came of
// it. Callers have to allow for both, and own the list they get.
LayoutTextCache::Focuses* LayoutTextCache::MakeFocuses(const UIDRef& item) {
    Utils<ISelectionItemUtils> utils;
    if (!utils) return nullptr;
    InterfacePtr<ITextContainer> first, second;
    if (utils->IsTextFrame(item)) {
        InterfacePtr<IMainItemTOPData> source(item, IID_IMAINITEMTOPDATA);
        if (source) first.reset(source->QueryTextContainer());
    }
    if (utils->IsTextOnPath(item)) {
        InterfacePtr<IMainItemTOPData> source(item, IID_IMAINITEMTOPDATA);
        if (source) second.reset(source->QueryTextContainer());
    }
    if (!first && !second) return nullptr;
    auto* made = new Focuses;
    // The path's focus goes in before the frame's because MergeFocuses reads the list backwards:
    // {path, frame} here becomes {frame, path} in the entry.
    if (ITextSelectionTarget* focus = MakeFocus(second.get())) made->push_back(focus);
    if (ITextSelectionTarget* focus = MakeFocus(first.get())) made->push_back(focus);
    return made;
}

// Appends the focuses the entry does not hold yet and takes a reference for each, so the caller
// still has to free `made`. The result tells whether anything was appended.
bool LayoutTextCache::MergeFocuses(Entry& entry, const Focuses* made) {
    if (!made) return false;
    bool appended = false;
    for (auto it = made->rbegin(); it != made->rend(); ++it) {
        if (std::find(entry.focuses->begin(), entry.focuses->end(), *it) != entry.focuses->end()) continue;
        (*it)->AddRef();
        entry.focuses->push_back(*it);
        appended = true;
    }
    return appended;
}

void LayoutTextCache::Free(Focuses* focuses) {
    if (!focuses) return;
    for (ITextSelectionTarget* focus : *focuses) focus->Release();
    delete focuses;
}

// The manager is reached through the focus's own text model. If the model is gone there is no
// manager to tell, and the caller's Release is all that remains to be done.
void LayoutTextCache::DeleteFocus(ITextSelectionTarget* focus) {
    InterfacePtr<ITextFocus> text(focus, IID_ITEXTFOCUS);
    InterfacePtr<IZQUnknown> model(text ? text->QueryTextModel() : nullptr);
    InterfacePtr<ITextFocusManager> manager(model.get(), IID_ITEXTFOCUSMANAGER);
    if (manager) manager->DeleteFocus(text.get());
}

bool LayoutTextCache::DeleteFocuses(Focuses& focuses) {
    const bool any = !focuses.empty();
    while (!focuses.empty()) {
        ITextSelectionTarget* focus = focuses.back();
        // The list's reference keeps the focus alive during the manager's call, so it is released
        // last.
        DeleteFocus(focus);
        focuses.pop_back();
        focus->Release();
    }
    return any;
}

// The entry is made even when the item yields no focus, so an empty text frame still counts as an
// entry. The result is true only when a focus was added, which is what Rebuild takes as a change.
bool LayoutTextCache::AddItem(const UIDRef& item) {
    Entry* entry = Find(item.GetUID());
    if (!entry) {
        fEntries.push_back({item.GetUID(), new Focuses});
        fIndex.emplace(item.GetUID(), fEntries.size() - 1);
        entry = &fEntries.back();
    }
    Focuses* made = MakeFocuses(item);
    bool merged = MergeFocuses(*entry, made);
    Free(made);
    return merged;
}

// Additions are applied before removals, so an item in both lists ends up without an entry. Only
// focuses gained or lost count as a change; an entry that comes or goes without any does not.
void LayoutTextCache::Rebuild() {
    InterfacePtr<ILayoutTarget> target(fBoss, IID_ILAYOUTTARGET);
    InterfacePtr<IConcreteSelection> csb(fBoss, IID_ICONCRETESELECTION);
    if (!target || !csb) return;
    IDataBase* db = csb->GetDataBase();
    UIDList added(db), removed(db);
    target->GetItemChanges(&added, &removed);
    Utils<ISelectionItemUtils> utils;
    bool changed = false;
    for (int32_t i = added.Length() - 1; i >= 0; --i) {
        const UIDRef item(db, added.At(i));
        if (HoldsText(utils.get(), item)) changed |= AddItem(item);
    }
    UIDSet gone({&removed});
    for (int32_t i = removed.Length() - 1; i >= 0; --i) {
        const UIDRef item(db, removed.At(i));
        if (!HoldsText(utils.get(), item)) continue;
        if (Entry* entry = Find(item.GetUID())) {
            changed |= DeleteFocuses(*entry->focuses);
            gone.Insert(item.GetUID());
        }
    }
    // The entries stay in place while their focuses are deleted, so the positions Find relies on
    // hold until this single pass.
    EraseAll(gone);
    InterfacePtr<IIdleTask> idle(fBoss, IID_ITEXTIDLETASK);
    if (changed) {
        if (idle) {
            if (fEntries.empty()) idle->UninstallTask();
            else idle->InstallTask(0);
        }
        // Sent after entries and index are settled, so a listener that reads the cache sees the
        // new state.
        if (InterfacePtr<ITextSelectionTarget> text(fBoss, IID_ITEXTSELECTIONTARGET); text) text->FocusesChanged();
    } else if (fEntries.empty() && idle) {
        // The last text item held no focus: nothing is left to watch.
        idle->UninstallTask();
    }
}

// Remakes the focuses of each item. A cached item gets new ones or, if it no longer yields any,
// loses its entry; an item not cached is added only if it is selected and has a focus to offer.
void LayoutTextCache::RefreshItems(const UIDList& items) {
    InterfacePtr<IConcreteSelection> csb(fBoss, IID_ICONCRETESELECTION);
    InterfacePtr<ILayoutTarget> target(fBoss, IID_ILAYOUTTARGET);
    IDataBase* db = csb ? csb->GetDataBase() : items.GetDataBase();
    for (int32_t i = items.Length() - 1; i >= 0; --i) {
        const UIDRef item(db, items.At(i));
        Entry* entry = Find(item.GetUID());
        Focuses* made = MakeFocuses(item);
        const bool some = made && !made->empty();
        if (!entry) {
            // AddItem makes focuses of its own, so the ones made above served only as a test and
            // are deleted either way.
            if (some && target && target->IsItemSelected(item.GetUID())) AddItem(item);
            // The focuses made here are not kept: their story lets them go.
            if (made) DeleteFocuses(*made);
            delete made;
            continue;
        }
        if (some) {
            // MergeFocuses only appends, so the old focuses have to go first or they would stay in
            // front of the new ones.
            DeleteFocuses(*entry->focuses);
            MergeFocuses(*entry, made);
        } else {
            DeleteFocuses(*entry->focuses);
            Erase(item.GetUID());
        }
        // Drops only the references of `made`; the entry took its own in MergeFocuses, or the list
        // was empty or nil.
        Free(made);
    }
}

void LayoutTextCache::Clear() {
    while (!fEntries.empty()) {
        // This empties the list and releases its references, so the vector can then be deleted by
        // itself. Working from the back moves no other entry.
        DeleteFocuses(*fEntries.back().focuses);
        delete fEntries.back().focuses;
        fEntries.pop_back();
    }
    fIndex.clear();
}

ITextFocus* LayoutTextCache::GetTextAt(uint32_t index) {
    for (Entry& entry : fEntries) {
        if (index < entry.focuses->size())
            return static_cast<ITextFocus*>((*entry.focuses)[index]->QueryInterface(IID_ITEXTFOCUS));
        // With entries of 2 and 1 focuses, index 2 passes the first entry, becomes 0 and picks the
        // second entry's only focus. The subtraction cannot wrap, since index is at least the size
        // here.
        index -= static_cast<uint32_t>(entry.focuses->size());
    }
    return nullptr;
}

int32_t LayoutTextCache::CountFocuses() const {
    size_t count = 0;
    for (const Entry& entry : fEntries) count += entry.focuses->size();
    return static_cast<int32_t>(count);
}

void LayoutTextCache::RemoveFocusesOfModel(IZQUnknown* model) {
    for (Entry& entry : fEntries) {
        for (auto it = entry.focuses->begin(); it != entry.focuses->end(); ++it) {
            InterfacePtr<ITextFocus> text(*it, IID_ITEXTFOCUS);
            InterfacePtr<IZQUnknown> own(text ? text->QueryTextModel() : nullptr);
            // Models are matched by pointer identity, and a focus that no longer names a model is
            // passed over.
            if (!own || own.get() != model) continue;
            ITextSelectionTarget* focus = *it;
            DeleteFocus(focus);
            entry.focuses->erase(it);
            focus->Release();
            // Erase moves the later entries and leaves `entry` dangling, so the loops must not go
            // on after it.
            if (entry.focuses->empty()) Erase(entry.item);
            return;  // one focus per notice
        }
    }
}
