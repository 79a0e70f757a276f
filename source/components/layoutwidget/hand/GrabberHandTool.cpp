#include "hand/GrabberHandTool.h"

#include "cmd/command.h"
#include "om/utils.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIPluginIDs.h"
#include "public/ids/LayoutUIWidgetIDs.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "widgets/control_view.h"

namespace {
template <typename Tool>
void ReadWriteTool(IZQUnknown* object, IZQStream* stream, ImplementationID id) {
    if (object) static_cast<Tool*>(object)->ReadWrite(stream, id);
}
} // namespace

QV_REGISTER_IMPLEMENTATION_WITH(GrabberHandTool, kGrabberHandToolImpl, &ReadWriteTool<GrabberHandTool>, nullptr,
                                nullptr)

// The hand changes no document and edits no text: a plain tool of the main
// tool box. (It is not a text tool: a text tool would keep the text
// selection alive under it, and the hand selects nothing.)
GrabberHandTool::GrabberHandTool(IZQUnknown* boss) : CTool(boss, kToolKindPlain, 0, 0) {}

void GrabberHandTool::Init() {
    SetName("Grabber Hand Tool");
    SetToolHint(BuildHintStringFromKeys("kHandToolDescription", "kHandToolShiftHint", "kHandToolCommandCtrlHint",
                                        "kHandToolOptionAltHint", "kHandToolArrowsHint", "kHandToolHintExtras"));
    InitWidget(kGrabberHandToolWidgetID, 0, kLayoutUIPluginID, nullptr);
}

void GrabberHandTool::DisplayOptions() {
    // The page in view, fitted to the front window.
    Utils<ILayoutUIUtils> utils;
    InterfacePtr<ILayoutControlData> data(utils ? utils->QueryFrontLayoutControlData() : nullptr);
    InterfacePtr<IControlView> view(data.get(), IID_ICONTROLVIEW);
    if (!view) return;
    ZQPoint origin{0, 0};
    InterfacePtr<ICommand> fit(utils->CreateZoomCmd(view.get(), -1.0, 1, 1, &origin, 1));
    if (fit) CmdUtils::ProcessCommand(fit.get());
}

int32 GrabberHandTool::GetScriptID() const { return hand::kGrabberHandToolScriptID; }
