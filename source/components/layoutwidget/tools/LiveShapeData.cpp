#include "tools/LiveShapeData.h"

#include "om/object_model.h"
#include "om/session.h"
#include "om/utils.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "runtime/assert.h"
#include "sel/concrete_selection.h"
#include "sel/layout_target.h"
#include "sel/selection.h"
#include "session/active_context.h"
#include "widgets/control_view.h"
#include "widgets/tools.h"

QV_REGISTER_IMPLEMENTATION(CLiveShapeData, kLiveShapeDataImpl)
QV_REGISTER_IMPLEMENTATION(LiveModeEnableTracker, kLiveModeEnableTrackerImpl)

namespace {

// The items of the layout selection of the front view; false (reported)
// when the selection is not there to ask.
bool LayoutSelection(UIDList& items, const char* concreteMissing, const char* targetMissing) {
    Utils<ILayoutUIUtils> layoutUtils;
    InterfacePtr<IControlView> view(layoutUtils ? layoutUtils->QueryFrontView() : nullptr);
    Utils<ISelectionUtils> utils;
    InterfacePtr<ISelectionManager> manager(utils && view ? utils->QueryViewSelectionManager(view.get()) : nullptr);
    // No selection at all: nothing to ask, and nothing to report.
    if (!manager) return false;
    InterfacePtr<IConcreteSelection> concrete(manager->QueryConcreteSelectionBoss(kConcreteLayoutSelectionBoss));
    if (!concrete) {
        QV_ASSERT_FAIL("%s", concreteMissing);
        return false;
    }
    InterfacePtr<ILayoutTarget> target(concrete.get(), IID_ILAYOUTTARGET);
    if (!target) {
        QV_ASSERT_FAIL("%s", targetMissing);
        return false;
    }
    items = target->GetItemList(0, 0);
    return true;
}

} // namespace

CLiveShapeData::~CLiveShapeData() { delete fItems; }

void CLiveShapeData::SetLiveCornerData(UIDList* items, int32 cornerValue) {
    if (!items) QV_ASSERT_FAIL("itemList is Null in CLiveShapeData::SetLiveCornerData");
    if (fItems != items) delete fItems;
    fItems = items;
    fCornerValue = cornerValue;
}

void CLiveShapeData::SetMode(uint32 mode, bool16 record) {
    if (mode > 1) QV_ASSERT_FAIL("Invalid mode");
    if (mode == fMode && !record) return;
    fMode = mode;
    if (!record) return;
    UIDList items;
    if (!LayoutSelection(items, "CLiveShapeData::SetMode - iLayoutCSB not found !",
                         "CLiveShapeData::iLayoutTarget - selection not found !"))
        return;
    // The item is recorded for the context the user works in; without one
    // there is nothing to record it for.
    ISession* session = GetExecutionContextSession();
    if (!session || !session->GetActiveContext()) {
        QV_ASSERT_FAIL("CLiveShapeData::iLayoutTarget - userContext not found !");
        return;
    }
    if (items.Length() != 1) return;
    fRecordedItem = items.GetRef(0);
    // The item's handles show the live corners; the corner utility that
    // says which paths have them is the application's, and this host has
    // none, so no handles need redrawing.
}

bool16 CLiveShapeData::GetMode() {
    UIDList items;
    if (LayoutSelection(items, "CLiveShapeData::GetMode - iLayoutCSB not found !",
                        "CLiveShapeData::GetMode - selection not found !")) {
        if (items.Length() != 1) {
            SetMode(0, 0);
        } else if (items.GetRef(0) != fRecordedItem) {
            SetMode(0, 0);
            fRecordedItem = items.GetRef(0);
        }
    }
    return fMode == 1 ? 1 : 0;
}

LiveModeEnableTracker::LiveModeEnableTracker(IZQUnknown* boss) : CTracker(boss) { fAutoScroll = 0; }

bool16 LiveModeEnableTracker::EndTracking(IEvent* event) {
    InterfacePtr<ILiveShapeData> own(this, IID_ILIVESHAPEDATA);
    const UIDList* items = own ? own->GetItemList() : nullptr;
    const bool haveItems = items && !items->IsEmpty();
    if (!haveItems) QV_ASSERT_FAIL("Invalid item list found");
    Utils<IToolboxUtils> toolbox;
    InterfacePtr<ITool> tool(toolbox ? toolbox->QueryActiveTool(kPointerToolBoss) : nullptr);
    const ClassID cls = tool ? ::GetClass(tool.get()) : ClassID{0};
    if (cls == kPointerToolBoss) {
        InterfacePtr<ILiveShapeData> toolData(tool.get(), IID_ILIVESHAPEDATA);
        if (toolData) toolData->SetMode(1, 1);
    }
    // Under the direct selection tool the first item goes to the corner
    // utility, which this host does not have.
    return CTracker::EndTracking(event);
}
