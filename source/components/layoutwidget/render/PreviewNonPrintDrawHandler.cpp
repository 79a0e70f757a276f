/*
 * Decides item by item whether content that does not print is left out of a drawing, and answers
 * the dispatcher accordingly. The before-item event runs ShouldWatch and brings the two further
 * registrations in line with its result; the content event then asks IsNonPrinting, and the
 * after-item event ends the watch. fWatching carries the state between these events and changes
 * only together with the registrations.
 */
#include "render/PreviewNonPrintDrawHandler.h"

#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "doc/graphic_attributes.h"
#include "gfx/draw_manager.h"
#include "gfx/graphics_data.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "session/view_mode.h"
#include "widgets/control_view.h"

QV_REGISTER_IMPLEMENTATION(PreviewNonPrintDrawHandler, kPreviewNonPrintDrawHandlerImpl)

namespace {

constexpr int32 kHandlerPriority = 1;

InterfacePtr<IDrwEvtDispatcher> SessionDispatcher() {
    return InterfacePtr<IDrwEvtDispatcher>(GetExecutionContextSession(), IID_IDRWEVTDISPATCHER);
}

// Whether the drawing shows its items as they print: the view is in a
// special mode, or the drawing's flags and options ask for it.
bool ShouldWatch(const DrawEventData& data) {
    const GraphicsData& gd = *data.graphicsData;
    InterfacePtr<IPreviewPrefs> prefs(gd.controlView, IID_IPREVIEWPREFS);
    // The view's mode wins over flags and options; a view without preview preferences falls
    // through to them.
    if (prefs && prefs->GetViewMode() != IPreviewPrefs::kNormal) return true;
    const IDrawOptionSource* options = gd.optionSource;
    if (!options) return false;
    // With the preview flag set and option 47620 at 1 this test fails, yet a non-zero option 71956
    // still answers true below.
    if ((data.flags & kViewDrawPreviewFlag) && options->GetOption(kNonPrintOptionPreviewOff, 0) == 0) return true;
    return options->GetOption(kNonPrintOptionHideNonPrinting, 0) != 0;
}

} // namespace

PreviewNonPrintDrawHandler::PreviewNonPrintDrawHandler(IZQUnknown* boss) : CZQUnknown(boss) {}

void PreviewNonPrintDrawHandler::Register(IDrwEvtDispatcher* dispatcher) {
    if (dispatcher) dispatcher->RegisterHandler(kBeforeItemDrawEvent, this, kHandlerPriority);
}

void PreviewNonPrintDrawHandler::UnRegister(IDrwEvtDispatcher* dispatcher) {
    if (dispatcher) dispatcher->UnRegisterHandler(kBeforeItemDrawEvent, this);
}

bool16 PreviewNonPrintDrawHandler::HandleEvent(uint32 eventID, DrawEventData* data) {
    // An ignored event returns before the switch, so it leaves fWatching and the registrations as
    // they were.
    if (!data || (data->flags & kNonPrintIgnoreEventFlag)) return 0;
    switch (eventID) {
    case kBeforeItemDrawEvent:
        BeforeItem(*data);
        return 0;
    case kAfterItemDrawEvent:
        if (fWatching) StopWatching();
        return 0;
    case kBeforeItemContentDrawEvent:
        return IsNonPrinting(data->object);
    default:
        QV_ASSERT_FAIL("reviewNonPrintDrawHandler shouldn't be watching this event!");
        return 0;
    }
}

void PreviewNonPrintDrawHandler::BeforeItem(const DrawEventData& data) {
    if (!data.graphicsData) return;
    const bool watch = ShouldWatch(data);
    // Acting only on a change keeps a second before-item event in a row from registering the same
    // handlers twice.
    if (watch && !fWatching) StartWatching();
    else if (!watch && fWatching) StopWatching();
}

void PreviewNonPrintDrawHandler::StartWatching() {
    InterfacePtr<IDrwEvtDispatcher> dispatcher = SessionDispatcher();
    // Without a dispatcher fWatching stays 0, so the next before-item event that asks for watching
    // tries again.
    if (!dispatcher) return;
    dispatcher->RegisterHandler(kBeforeItemContentDrawEvent, this, kHandlerPriority);
    dispatcher->RegisterHandler(kAfterItemDrawEvent, this, kHandlerPriority);
    fWatching = 1;
}

void PreviewNonPrintDrawHandler::StopWatching() {
    InterfacePtr<IDrwEvtDispatcher> dispatcher = SessionDispatcher();
    if (!dispatcher) return;
    dispatcher->UnRegisterHandler(kBeforeItemContentDrawEvent, this);
    dispatcher->UnRegisterHandler(kAfterItemDrawEvent, this);
    fWatching = 0;
}

bool16 PreviewNonPrintDrawHandler::IsNonPrinting(IZQUnknown* item) const {
    InterfacePtr<IItemGraphicAttrs> attributes(item, IID_IITEMGRAPHICATTRS);
    // An item without graphic attributes counts as printing and is not held back here.
    if (!attributes) return 0;
    Utils<IGraphicAttributeUtils> utils;
    if (!utils) return 0;
    bool16 nonPrinting = 0;
    utils->IsNonPrinting(attributes.get(), &nonPrinting);
    return nonPrinting;
}
