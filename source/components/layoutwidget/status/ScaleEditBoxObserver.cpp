/*
 * Zooms the layout view to the percentage committed in the zoom box. It listens to the text of its
 * own boss; on a commit it reads the number, limits it, converts it to a panorama scale and runs a
 * zoom command. The box is then refilled through the ScaleStatusViewObserver on the same boss,
 * which also attaches and detaches this observer along with itself.
 */
#include "status/ScaleEditBoxObserver.h"

#include <cmath>

#include "cmd/command.h"
#include "om/utils.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "status/ScaleStatusViewObserver.h"
#include "status/StatusLookups.h"
#include "toolkit/ql_utils.h"
#include "utils/ScreenResolution.h"
#include "widgets/control_view.h"
#include "widgets/dialog_controller.h"
#include "widgets/panorama.h"
#include "widgets/status_widgets.h"
#include "widgets/widget_data.h"

QV_REGISTER_IMPLEMENTATION(ScaleEditBoxObserver, kScaleEditBoxObserverImpl)

ScaleEditBoxObserver::~ScaleEditBoxObserver() = default;

void ScaleEditBoxObserver::AutoAttach() {
    if (InterfacePtr<ISubject> subject{fBoss, IID_ISUBJECT})
        subject->AttachObserver(this, IID_ITEXTCONTROLDATA, IID_ISCALEEDITBOXOBSERVER);
}

void ScaleEditBoxObserver::AutoDetach() {
    if (InterfacePtr<ISubject> subject{fBoss, IID_ISUBJECT})
        subject->DetachObserver(this, IID_ITEXTCONTROLDATA, IID_ISCALEEDITBOXOBSERVER);
}

void ScaleEditBoxObserver::Update(const ClassID& message, ISubject*, const ZQIID&, void*) {
    if (message != kTextChangedMessage) return;
    InterfacePtr<IEditCommitState> state(fBoss, IID_IEDITCOMMITSTATE);
    // Text changes outside a commit are ignored. A box without the commit state interface has each
    // text change treated as a commit.
    if (state && !state->IsCommitting()) return;
    InterfacePtr<ITextValueData> value(fBoss, IID_ITEXTVALUEDATA);
    InterfacePtr<ILayoutControlData> controlData(status_lookups::QueryLayoutControlDataOfWidget(fBoss));
    InterfacePtr<IControlView> view(controlData.get(), IID_ICONTROLVIEW);
    Utils<ILayoutUIUtils> utils;
    auto showZoomAgain = [&] {
        InterfacePtr<IObserver> observer(fBoss, IID_IOBSERVER);
        if (auto* shown = dynamic_cast<ScaleStatusViewObserver*>(observer.get())) shown->Refresh();
    };
    if (!value || !view || !utils) return;
    bool16 blank = 0, valid = 0;
    double p = value->GetTextAsValue(&blank, &valid, 0);
    // Only a number within the box's limits reaches the zoom command.
    if (blank || !valid || !std::isfinite(p)) return showZoomAgain();
    // The finite check has to come first: fmax drops a NaN in favour of its other argument, so a
    // NaN would end up here as the minimum zoom.
    p = std::fmin(std::fmax(p, kZoomBoxMinimum), kZoomBoxMaximum);
    const double s = ZoomBoxScale(p, ScreenResolution(view.get()), QV::os_utils::GetViewScaleFactorReal(view.get()));
    InterfacePtr<IPanorama> panorama(controlData.get(), IID_IPANORAMA);
    // Both scales include the screen's resolution, hence the argument 1, where Refresh passes 0.
    // The small slack makes an unchanged scale count as zooming out despite rounding.
    const bool16 zoomingOut = panorama && s <= panorama->GetXScaleFactor(1) + 1e-8;
    InterfacePtr<ICommand> zoom(utils->CreateZoomCmd(view.get(), s, 0, zoomingOut, nullptr, 0));
    if (zoom && CmdUtils::ProcessCommand(zoom.get()) == kSuccess)
        // A typed percentage is no fit: the view keeps it when it goes to
        // another spread.
        controlData->SetViewFlags(kViewFitNone);
    // Runs after a failed command too, so the box goes back to the view's actual zoom instead of
    // keeping a percentage that was not applied.
    showZoomAgain();
}
