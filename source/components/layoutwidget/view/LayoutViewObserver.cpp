/*
 * Reacts to panorama notifications on the boss this observer shares with the layout view, in two
 * paths. Update handles immediate messages and processes a command for either saving the UI state
 * or refitting the zoom. LazyUpdate takes the batched messages and refreshes the document's
 * windows. No state is kept between calls: the document, control data and view are queried from
 * the boss each time, and a missing one ends that reaction quietly.
 */
#include "view/LayoutViewObserver.h"

#include <algorithm>
#include <vector>

#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "view/QLLayoutPanorama.h"
#include "cmd/command.h"
#include "cmd/command_data.h"
#include "doc/document.h"
#include "om/utils.h"
#include "subj/subject.h"
#include "widgets/control_view.h"
#include "win/document_window.h"

QV_REGISTER_IMPLEMENTATION(LayoutViewObserver, kLayoutViewObserverImpl)

namespace {

// The messages of a lazy panorama notification: the changed entries of its list.
std::vector<int32> LazyMessages(const LazyNotificationData* data) {
    // Stays empty when data is null or of another notification type, since the cast then yields
    // null; LazyUpdate then finds no match and returns.
    std::vector<int32> messages;
    if (auto* list = dynamic_cast<const ListLazyNotificationData<int32>*>(data))
        list->BreakoutChanges(nullptr, nullptr, &messages);
    return messages;
}

bool Holds(const std::vector<int32>& messages, const ClassID& message) {
    return std::find(messages.begin(), messages.end(), static_cast<int32>(message.Get())) != messages.end();
}

} // namespace

LayoutViewObserver::LayoutViewObserver(IZQUnknown* boss) : CObserver(boss, IID_IOBSERVER) {}

LayoutViewObserver::~LayoutViewObserver() = default;

void LayoutViewObserver::AutoAttach() {
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    if (subject) subject->AttachObserver(this, IID_IPANORAMA, IID_ILAYOUTVIEWOBSERVER, kBothAttachment);
}

void LayoutViewObserver::AutoDetach() {
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    // The four arguments must match those in AutoAttach, or the attachment made there is not the
    // one removed.
    if (subject) subject->DetachObserver(this, IID_IPANORAMA, IID_ILAYOUTVIEWOBSERVER, kBothAttachment);
}

IDocument* LayoutViewObserver::GetViewDocument() {
    InterfacePtr<ILayoutControlData> controlData(this, IID_ILAYOUTCONTROLDATA);
    return controlData ? controlData->GetDocument() : nullptr;
}

void LayoutViewObserver::Update(const ClassID& message, ISubject* subject, const ZQIID& protocol, void* changedBy) {
    if (protocol != IID_IPANORAMA) return;
    // This is a numeric range test, so it relies on the IDs between the two messages all being
    // panorama changes. A message inside the range never reaches the refit branch below.
    if (message.Get() >= kPanoramaScrolledByMsg.Get() && message.Get() <= kPanoramaFollowedMsg.Get()) {
        SaveDocumentUIState();
    } else if (message == kScrollToPointMsg) {
        RefitAfterScroll(changedBy);
    }
}

void LayoutViewObserver::SaveDocumentUIState() {
    IDocument* document = GetViewDocument();
    if (!document) return;
    // The same command the panorama's SaveViewState processes; until the host
    // or another plug-in defines it there is nothing to record the state in.
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kUpdateDocumentUIStateCmdBoss));
    if (!command) return;
    command->SetItemList(UIDList(GetUIDRef(document)));
    CmdUtils::ProcessCommand(command.get());
}

void LayoutViewObserver::RefitAfterScroll(void* sender) {
    InterfacePtr<ILayoutControlData> controlData(this, IID_ILAYOUTCONTROLDATA);
    if (!controlData) return;
    const uint32 fitMode = controlData->GetViewFlags();
    // Only modes 1 to 3 are refitted: with 0 or 4 the view keeps the zoom it has after the scroll.
    if (fitMode < 1 || fitMode > 3) return;
    // The scroll command tells whether the visible spread becomes current.
    bool16 makeVisibleSpreadCurrent = 1;
    if (sender) {
        // A void pointer carries no type, so whoever sends kScrollToPointMsg must pass an ICommand
        // pointer or null. With null, or a command without IID_IBOOLDATA, the flag stays 1.
        InterfacePtr<IBoolData> flag(static_cast<ICommand*>(sender), IID_IBOOLDATA);
        if (flag) makeVisibleSpreadCurrent = flag->GetBool();
    }
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    Utils<ILayoutUIUtils> utils;
    if (!utils || !view) return;
    ZQPoint point{0.0, 0.0};
    InterfacePtr<ICommand> zoom(
        utils->CreateZoomCmd(view.get(), -1.0, static_cast<int32>(fitMode), 1, &point, makeVisibleSpreadCurrent));
    if (zoom) CmdUtils::ProcessCommand(zoom.get());
}

void LayoutViewObserver::LazyUpdate(ISubject* subject, const ZQIID& protocol, const LazyNotificationData* data) {
    if (protocol != IID_IPANORAMA) return;
    const std::vector<int32> messages = LazyMessages(data);
    // One of the two messages is enough, and a batch holding both still updates the windows once.
    // A batch with only scroll messages stops here.
    if (!Holds(messages, kPanoramaScaledMsg) && !Holds(messages, kPanoramaFollowedMsg)) return;
    IDocument* document = GetViewDocument();
    if (!document) return;
    UpdateDocumentWindows(document);
}

void LayoutViewObserver::UpdateDocumentWindows(IDocument* document) {
    Utils<IDocumentWindowUtils> windows;
    if (windows) windows->UpdateDocumentWindows(document);
}
