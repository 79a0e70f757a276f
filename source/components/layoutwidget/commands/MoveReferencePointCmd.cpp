/*
 * Carries a new reference point from the command's data into a view and, for handle positions,
 * into the session. Do writes the view's state through the host's reference-point utilities and
 * stores the old point back in the data; DoNotify then announces the change on the view's subject
 * with the command attached, from which observers can reach both points.
 */
#include "commands/MoveReferencePointCmd.h"

#include "commands/IMoveReferencePointCmdData.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "doc/database.h"
#include "doc/document.h"
#include "om/utils.h"
#include "subj/subject.h"

QV_REGISTER_IMPLEMENTATION(MoveReferencePointCmd, kMoveReferencePointCmdImpl)

MoveReferencePointCmd::MoveReferencePointCmd(IZQUnknown* boss) : Command(boss) {
    SetUndoability(kUndoNotRequired);
}

MoveReferencePointCmd::~MoveReferencePointCmd() = default;

std::string MoveReferencePointCmd::CreateName() { return "MoveReferencePointCmd"; }

namespace {

// An unchecked downcast: the target put into the data must really be the view's
// ILayoutControlData.
ILayoutControlData* ControlDataOf(ILayoutCmdTarget* target) { return static_cast<ILayoutControlData*>(target); }

// The new default position goes to the session through its own command,
// whose failure leaves the view's move done.
void SetSessionDefault(uint32 position) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetDefaultRefPointPositionCmdBoss));
    InterfacePtr<IMoveReferencePointCmdData> data(command.get(), IID_IMOVEREFERENCEPOINTCMDDATA);
    if (!data) return;
    // Only the position matters here; the null target says that no view is meant.
    data->Set(nullptr, position, ZQPoint{}, ZQRect{});
    (void)CmdUtils::ProcessCommand(command.get());
}

} // namespace

void MoveReferencePointCmd::Do() {
    InterfacePtr<IMoveReferencePointCmdData> data(this, IID_IMOVEREFERENCEPOINTCMDDATA);
    if (!data) return;
    const ZQPoint point = data->GetPoint();
    const uint32 position = data->GetPosition();
    ILayoutCmdTarget* target = data->GetTarget();
    if (target) {
        Utils<IReferencePointUtils> utils;
        InterfacePtr<IReferencePointData> state(utils ? utils->QueryReferencePointData(target) : nullptr);
        // A view that keeps no reference point has nothing to move, and no
        // default to set either.
        if (!state) return;
        // Must come before SetPositionAndPoint, which replaces the point being read here.
        data->SetPreviousPoint(utils->GetPoint(target));
        utils->SetPositionAndPoint(target, position, point);
        const UIDList items = *GetItemList();
        if (position == kRefCustom && !items.IsEmpty()) {
            Utils<IItemReferencePointUtils> itemPoints;
            const ZQPoint centre = itemPoints ? itemPoints->GetReferencePoint(kRefCenter, items, nullptr) : ZQPoint{};
            // The offset runs from the items' centre to the point: a point at (30, 40) with the
            // centre at (20, 10) gives (10, 30). Other positions, or an empty item list, leave the
            // stored offset untouched.
            utils->SetCustomOffset(target, ZQPoint{point.x - centre.x, point.y - centre.y});
        }
        utils->SetBounds(target, data->GetBounds());
    }
    // Stands outside the target block, so a command without a view can still set the session's
    // default.
    if (IsHandlePosition(position)) SetSessionDefault(position);
}

void MoveReferencePointCmd::DoNotify() {
    InterfacePtr<IMoveReferencePointCmdData> data(this, IID_IMOVEREFERENCEPOINTCMDDATA);
    ILayoutCmdTarget* target = data ? data->GetTarget() : nullptr;
    // Without a target there is no view subject to tell, even if the session's default was
    // changed.
    if (!target) return;
    IDocument* document = ControlDataOf(target)->GetDocument();
    IDataBase* database = document ? ::GetDataBase(document) : nullptr;
    InterfacePtr<ISubject> subject(target, IID_ISUBJECT);
    if (subject && database)
        subject->ModelChange(database, kReferencePointChangedMessage, IID_IREFERENCEPOINTCHANGE,
                             static_cast<ICommand*>(this), nullptr);
}
