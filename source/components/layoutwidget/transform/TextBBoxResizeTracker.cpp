/*
 * Decides at the press whether a handle drag resizes or scales. BeginTracking checks the tool, the
 * Command key and the items, and StartScaling then builds and starts a separate scale tracker. If
 * any check or the start fails, the same event goes on to the generic resize.
 */
#include "transform/TextBBoxResizeTracker.h"

#include <memory>

#include "ids/host_class_ids.h"
#include "om/object_model.h"
#include "om/utils.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "tracking/layout_tracker.h"
#include "tracking/resize_tracking.h"
#include "widgets/tools.h"

QV_REGISTER_IMPLEMENTATION(TextBBoxResizeTracker, kTextBBoxResizeTrackerImpl)

namespace {
// The other selection tool class whose Command-drag scales.
constexpr ClassID kSecondSelectionToolClass{105220};

// A single item of another class makes this false, so a mixed selection is resized. An empty list
// is false too.
bool AllTextFrames(const UIDList* items) {
    if (!items || items->IsEmpty() || !items->GetDataBase()) return false;
    for (int32 i = 0; i < items->Length(); ++i)
        if (items->GetDataBase()->GetClass(items->At(i)) != kTextFrameBoss) return false;
    return true;
}
} // namespace

TextBBoxResizeTracker::TextBBoxResizeTracker(IZQUnknown* boss) : GenericItemResizeTracker(boss) {}

bool16 TextBBoxResizeTracker::BeginTracking(IEvent* event) {
    Utils<IToolboxUtils> toolbox;
    InterfacePtr<ITool> active(toolbox ? toolbox->QueryActiveTool(kMainToolType) : nullptr);
    const ClassID tool = active ? ::GetClass(active.get()) : ClassID{0};
    const bool selectionTool = tool == kPointerToolBoss || tool == kSecondSelectionToolClass;
    // StartScaling stands last because it has effects: it may start another tracker, so the plain
    // checks must have passed first.
    if (selectionTool && TrackerModifiers::Of(event).command && AllTextFrames(ItemList()) && StartScaling(event)) {
        // This tracker's own resize never runs.
        Disable();
        return 0;
    }
    return GenericItemResizeTracker::BeginTracking(event);
}

bool TextBBoxResizeTracker::StartScaling(IEvent* event) {
    IResizeTrackerData* own = ResizeData();
    if (!own || !own->GetItemList()) return false;
    InterfacePtr<ITracker> scale(CreateObject2<ITracker>(kScaleTrackerBoss));
    InterfacePtr<IResizeTrackerData> data(scale.get(), IID_IRESIZETRACKERDATA);
    if (!scale || !data) return false;
    scale->SetupTracker(fView, fSnapTo, fItemContext);
    // The scale tracker gets its own copy of the item list, filled in before Initialize and
    // BeginTracking are called.
    data->Set(std::make_unique<UIDList>(*own->GetItemList()), own->GetHandle(), 1);
    scale->Initialize();
    // On failure the InterfacePtr still holds its reference and releases the tracker on return.
    if (!scale->BeginTracking(event)) return false;
    // The tracking machinery runs it from here.
    scale.forget();
    return true;
}
