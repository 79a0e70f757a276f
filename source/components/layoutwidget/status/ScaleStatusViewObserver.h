#pragma once
// Keeps the zoom box showing the view's zoom: whenever the view's panorama
// zooms it writes the percentage into the box and selects the preset that
// matches it. Lives on the zoom box and attaches the box's entry observer
// with it.
#include "om/unknown.h"
#include "subj/observer.h"

class ScaleStatusViewObserver : public CObserver {
public:
    explicit ScaleStatusViewObserver(IZQUnknown* boss) : CObserver(boss, IID_IOBSERVER) {}
    ~ScaleStatusViewObserver() override;
    void AutoAttach() override;
    void AutoDetach() override;
    void LazyUpdate(ISubject* subject, const ZQIID& protocol, const LazyNotificationData* data) override;
    // Writes the view's zoom into the box.
    void Refresh();

private:
    InterfacePtr<ISubject> fPanorama;
};

// The percentage a zoom box shows for a panorama scale (without the screen's
// resolution) on a display of `displayScale`.
double ZoomBoxPercent(double panoramaScale, float displayScale);
// The panorama scale (with the screen's resolution `dpi`) a percentage
// typed into the zoom box asks for on a display of `displayScale`.
double ZoomBoxScale(double percent, double dpi, float displayScale);
