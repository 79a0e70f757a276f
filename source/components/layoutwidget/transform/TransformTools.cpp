/*
 * Implements the transform tools once, with the differences between them read from their traits.
 * Init builds the name, hint and button from those values, and DisplayOptions passes them to
 * DisplayTransformOptions, which opens the matching dialog or warns about locked items. The traits
 * are held by reference, so they must outlive the tool; the constants in the header do.
 */
#include "transform/TransformTools.h"

#include "om/session.h"
#include "om/utils.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIPluginIDs.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "runtime/zq_string.h"
#include "session/alerts.h"
#include "session/application.h"
#include "session/dialogs.h"
#include "session/locale.h"
#include "tools/SelectionTools.h"

namespace {
// Adapts a tool's ReadWrite member to the plain function the registration takes. The cast is
// unchecked, so the tool type named here has to be the class registered in the same entry.
template <typename Tool>
void ReadWriteTool(IZQUnknown* object, IZQStream* stream, ImplementationID id) {
    if (object) static_cast<Tool*>(object)->ReadWrite(stream, id);
}
// The tools' button frame.
constexpr ZQRect kTransformToolButtonFrame{0, 0, 30, 24};
} // namespace

QV_REGISTER_IMPLEMENTATION_WITH(RotateTool, kRotateToolImpl, &ReadWriteTool<RotateTool>, nullptr, nullptr)
QV_REGISTER_IMPLEMENTATION_WITH(ScaleTool, kScaleToolImpl, &ReadWriteTool<ScaleTool>, nullptr, nullptr)
QV_REGISTER_IMPLEMENTATION_WITH(ShearTool, kShearToolImpl, &ReadWriteTool<ShearTool>, nullptr, nullptr)

namespace transform {

// The prefix and ending are simply joined: "kRotateTool" and "ShiftHint" give
// "kRotateToolShiftHint". A change to either part therefore has to be matched in the translation
// keys.
std::string HintKey(const TransformToolTraits& traits, const char* ending) {
    return std::string(traits.hintPrefix) + ending;
}

// Locked items are tested first, so that they bring up an explanation; a selection that cannot be
// transformed for another reason makes this return silently.
void DisplayTransformOptions(const TransformToolTraits& traits) {
    if (tools::HaveSelectedItemsAndAllLocked()) {
        ZQString text;
        text.SetKey("AllLockedAlertString");
        text.Translate();
        CAlert::WarningAlert(text.GetUTF8String());
        return;
    }
    Utils<ILayoutUIUtils> utils;
    if (!utils || !utils->CanTransformSelection()) return;
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    // A missing session or application ends up as a null pointer here, so the one test of
    // `dialogs` covers the whole chain.
    InterfacePtr<IDialogMgr> dialogs(application.get(), IID_IDIALOGMGR);
    if (!dialogs) return;
    const RsrcSpec spec{static_cast<int32>(WLocaleSetting::GetLocale().GetLocaleWord()), kLayoutUIPluginID,
                        kViewRsrcType, RsrcID{traits.dialog}, 1};
    // Without the dialog's resource nothing opens.
    InterfacePtr<IDialog> dialog(dialogs->CreateNewDialog(spec, IDialogMgr::kMovableModal, 1, 1, 0));
    if (dialog) dialog->Open(nullptr, 1);
}

} // namespace transform

// Plain tools of the main tool box: they neither create items nor edit text.
TransformTool::TransformTool(IZQUnknown* boss, const TransformToolTraits& traits)
    : CTool(boss, kToolKindPlain, 0, 0), fTraits(traits) {}

// The name is passed untranslated, while the hint is assembled from translation keys.
void TransformTool::Init() {
    SetName(fTraits.name);
    SetToolHint(BuildHintStringFromKeys(transform::HintKey(fTraits, "Description"), transform::HintKey(fTraits, "ShiftHint"),
                                        transform::HintKey(fTraits, "CommandCtrlHint"),
                                        transform::HintKey(fTraits, "OptionAltHint"),
                                        transform::HintKey(fTraits, "ArrowsHint"),
                                        transform::HintKey(fTraits, "HintExtras")));
    InitWidget(fTraits.button, 0, kLayoutUIPluginID, &kTransformToolButtonFrame);
}

void TransformTool::DisplayOptions() { transform::DisplayTransformOptions(fTraits); }
