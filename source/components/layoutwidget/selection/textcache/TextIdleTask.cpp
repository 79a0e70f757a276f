/*
 * Polls the change count of the selection's text and, when it differs from the last one seen,
 * marks the text-attribute suites in the pending selection message and has it broadcast. Polling
 * runs only between InstallTask and UninstallTask, which keep the installed flag in step with the
 * base class.
 */
#include "selection/textcache/TextIdleTask.h"

#include <boost/make_shared.hpp>

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "sel/concrete_selection.h"
#include "sel/text_focus.h"

QV_REGISTER_IMPLEMENTATION(TextIdleTask, kTextIdleTaskImpl)

namespace {
constexpr int32_t kTextIdleInterval = 500;
// The text-attribute suites whose clients follow the selection's text.
constexpr ZQIID kTextAttributeSuite{631};
constexpr ZQIID kTextAttributeSuiteData{28210};
constexpr int32_t kTextAttributeKind = 3;
} // namespace

TextIdleTask::TextIdleTask(IZQUnknown* boss) : CIdleTask(boss) {}

void TextIdleTask::InstallTask(int32_t flags) {
    // Callers may ask again while the task runs; only the first request reaches the base class.
    if (fInstalled) return;
    fInstalled = true;
    CIdleTask::InstallTask(flags);
}

void TextIdleTask::UninstallTask() {
    if (!fInstalled) return;
    fInstalled = false;
    CIdleTask::UninstallTask();
}

int32_t TextIdleTask::RunTask(uint32_t) {
    InterfacePtr<ITextSelectionTarget> text(fBoss, IID_ITEXTSELECTIONTARGET);
    if (!text) return kTextIdleInterval;
    const uint32_t count = text->GetChangeCount();
    // Tested for difference, not for growth, so a count that wraps or restarts is still noticed.
    if (count != fLastChangeCount) {
        PostTextAttributeChange();
        fLastChangeCount = count;
    }
    return kTextIdleInterval;
}

void TextIdleTask::PostTextAttributeChange() {
    InterfacePtr<IConcreteSelection> csb(fBoss, IID_ICONCRETESELECTION);
    if (!csb || !csb->HasSelection()) return;
    InterfacePtr<IPendingSelectionMessage> pending(fBoss, IID_IPENDINGSELECTIONMESSAGE);
    if (!pending) return;
    pending->PrepareForChange();
    SelectionSuiteList& list = pending->GetSuiteList();
    bool added = InsertSuiteEntry(list, kTextAttributeSuite);
    auto it = FindSuiteEntry(list, kTextAttributeSuiteData);
    // The position found may belong to another suite, so its key is checked before the entry is
    // taken as present.
    if (it == list.end() || it->first != kTextAttributeSuiteData) {
        auto data = boost::make_shared<SelectionSuiteData>();
        data->kind = kTextAttributeKind;
        added |= InsertSuiteEntry(list, kTextAttributeSuiteData, data);
    }
    // The marks go out as the selection's change.
    if (added) csb->BroadcastPendingChange();
}
