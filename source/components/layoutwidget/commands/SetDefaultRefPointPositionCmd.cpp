/*
 * Stores the position carried by the command's data in the default reference point preference of
 * the session workspace, then tells that workspace's observers. Do and DoNotify each look the
 * workspace up through the session of the execution context and keep nothing between them, so
 * without a session nothing is stored and no message goes out.
 */
#include "commands/SetDefaultRefPointPositionCmd.h"

#include "commands/IMoveReferencePointCmdData.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "doc/document.h"
#include "om/session.h"
#include "runtime/assert.h"
#include "session/workspace.h"
#include "subj/subject.h"

QV_REGISTER_IMPLEMENTATION(SetDefaultRefPointPositionCmd, kSetDefaultRefPointPositionCmdImpl)

SetDefaultRefPointPositionCmd::SetDefaultRefPointPositionCmd(IZQUnknown* boss) : Command(boss) {
    SetUndoability(kUndoNotRequired);
}

SetDefaultRefPointPositionCmd::~SetDefaultRefPointPositionCmd() = default;

std::string SetDefaultRefPointPositionCmd::CreateName() { return "SetDefaultRefPointPositionCmd"; }

void SetDefaultRefPointPositionCmd::Do() {
    InterfacePtr<IMoveReferencePointCmdData> data(this, IID_IMOVEREFERENCEPOINTCMDDATA);
    if (!data) return;
    const uint32 position = data->GetPosition();
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<IDefaultRefPointPosition> preference(workspace.get(), IID_IDEFAULTREFPOINTPOSITION);
    // The position is unsigned, so one upper test covers the range: 0 to 8 name the nine points,
    // and 9 is the first value to assert.
    if (position > 8)
        QV_ASSERT_FAIL("Why are you setting default ref point to something other than one of the nine points?");
    // Stored even when out of range: readers treat a position that names no
    // point as the centre.
    if (preference) preference->SetPosition(position);
}

void SetDefaultRefPointPositionCmd::DoNotify() {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    // QueryInterface hands over a reference of its own; the InterfacePtr takes it and releases it
    // on leaving.
    InterfacePtr<ISubject> subject(workspace ? static_cast<ISubject*>(workspace->QueryInterface(IID_ISUBJECT)) : nullptr);
    if (subject)
        subject->Change(kSetDefaultRefPointPositionMsg, IID_IDEFAULTREFPOINTPOSITION, static_cast<ICommand*>(this));
}
