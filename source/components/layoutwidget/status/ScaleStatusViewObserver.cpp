/*
 * Shows the layout view's zoom in the zoom box and holds the two conversions between panorama
 * scale and percentage. Attaching subscribes to the panorama of the related layout widget,
 * attaches the entry observer on the same boss and fills the box at once. Later panorama messages
 * arrive in lazy batches, and a scaling or following message leads to Refresh, which sets the
 * preset selection first and the text last.
 */
#include "status/ScaleStatusViewObserver.h"

#include <cmath>
#include <cstdlib>

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "status/StatusLookups.h"
#include "toolkit/ql_utils.h"
#include "widgets/control_view.h"
#include "widgets/panorama.h"
#include "widgets/widget_data.h"

QV_REGISTER_IMPLEMENTATION(ScaleStatusViewObserver, kScaleStatusViewObserverImpl)

namespace {
// An absolute difference in percent. It absorbs floating-point rounding: 100.0 * 1.1 comes out
// slightly above 110 and still matches a preset of "110%".
constexpr double kPresetTolerance = 1e-8;

// The number a preset's text stands for ("200%"), nothing when none.
bool PresetValue(const std::string& text, double* value) {
    char* end = nullptr;
    *value = std::strtod(text.c_str(), &end);
    // strtod stops at the percent sign, so "200%" gives 200. It leaves the end at the start when
    // there is no number, and it accepts "inf" and "nan", which the finite check turns away.
    return end != text.c_str() && std::isfinite(*value);
}
} // namespace

double ZoomBoxPercent(double panoramaScale, float displayScale) {
    double p = 100.0 * panoramaScale;
    if (displayScale != 1.0f) p *= displayScale;
    return p;
}

// Undoes ZoomBoxPercent and adds the resolution. For 150 percent at 144 dpi and display scale 2:
// (144 / 72) * 1.5 = 3, divided by 2 gives 1.5. Without the resolution factor that is 0.75, which
// ZoomBoxPercent turns back into 100 * 0.75 * 2 = 150.
double ZoomBoxScale(double percent, double dpi, float displayScale) {
    double s = (dpi / 72.0) * (percent / 100.0);
    if (displayScale != 1.0f) s /= displayScale;
    return s;
}

ScaleStatusViewObserver::~ScaleStatusViewObserver() = default;

void ScaleStatusViewObserver::AutoAttach() {
    InterfacePtr<ILayoutControlData> controlData(status_lookups::QueryLayoutControlDataOfWidget(fBoss));
    // The subject is kept so that a repeated call does not attach to it twice, and so that
    // AutoDetach leaves the very subject that was joined without looking it up again. A call that
    // found no layout widget can be repeated later.
    if (controlData && !fPanorama) {
        fPanorama = InterfacePtr<ISubject>(controlData.get(), IID_ISUBJECT);
        if (fPanorama) fPanorama->AttachObserver(this, IID_IPANORAMA, IID_IOBSERVER, kLazyAttachment);
    }
    if (InterfacePtr<IObserver> entry{fBoss, IID_ISCALEEDITBOXOBSERVER}) entry->AutoAttach();
    Refresh();
}

void ScaleStatusViewObserver::AutoDetach() {
    if (fPanorama) {
        fPanorama->DetachObserver(this, IID_IPANORAMA, IID_IOBSERVER, kLazyAttachment);
        fPanorama = InterfacePtr<ISubject>();
    }
    if (InterfacePtr<IObserver> entry{fBoss, IID_ISCALEEDITBOXOBSERVER}) entry->AutoDetach();
}

void ScaleStatusViewObserver::LazyUpdate(ISubject*, const ZQIID& protocol, const LazyNotificationData* data) {
    if (protocol != IID_IPANORAMA || !data) return;
    const auto* messages = dynamic_cast<const ListLazyNotificationData<int32>*>(data);
    if (!messages) return;
    // One refresh serves the whole batch, since Refresh reads the current zoom and takes nothing
    // from the message.
    for (int32 message : messages->Items())
        if (message == static_cast<int32>(kPanoramaScaledMsg.Get()) ||
            message == static_cast<int32>(kPanoramaFollowedMsg.Get()))
            return Refresh();
}

void ScaleStatusViewObserver::Refresh() {
    InterfacePtr<ILayoutControlData> controlData(status_lookups::QueryLayoutControlDataOfWidget(fBoss));
    InterfacePtr<IPanorama> panorama(controlData.get(), IID_IPANORAMA);
    InterfacePtr<IControlView> view(controlData.get(), IID_ICONTROLVIEW);
    const double p = panorama ? ZoomBoxPercent(panorama->GetXScaleFactor(0), QV::os_utils::GetViewScaleFactorReal(view.get()))
                              : 100.0;
    InterfacePtr<IStringListData> presets(fBoss, IID_ISTRINGLISTDATA);
    InterfacePtr<IListSelectionData> selection(fBoss, IID_ILISTSELECTIONDATA);
    if (presets && selection) {
        double value = 0;
        // A preset that no longer matches is deselected before the search, so at 137 percent with
        // no such preset the list ends with no selection.
        const int32 selected = selection->GetSelected();
        if (selected != IListSelectionData::kNoSelection &&
            (!PresetValue(presets->GetString(selected), &value) || std::fabs(value - p) >= kPresetTolerance))
            selection->Select(IListSelectionData::kNoSelection);
        for (int32 i = 0; i < presets->Length(); ++i) {
            if (PresetValue(presets->GetString(i), &value) && std::fabs(value - p) < kPresetTolerance) {
                selection->Select(i);
                break;
            }
        }
    }
    if (InterfacePtr<ITextValueData> box{fBoss, IID_ITEXTVALUEDATA}) box->SetTextAsValue(p, 1, 0);
}
