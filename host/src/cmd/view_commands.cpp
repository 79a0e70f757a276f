// The host's view commands: zoom a view to a scale about a point (kZoomCmdBoss),
// fit the spread of a page into a view (kFitSpreadInViewCmdBoss), fit the page in view (kFitPageCmdBoss)
// and fit every spread (kFitAllCmdBoss), with their data (IID_IZOOMCMDDATA, IID_IFITCMDDATA, and the generic
// point data IID_IPOINTDATA other view commands carry).
//
// A view command changes what a view shows, not a document, so
// it is not recorded for undo (the zoom of a view is no step of a document's
// history). Each acts on the view's panorama: the scale, then the centre.
#include <algorithm>
#include <cmath>
#include <string>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "cmd/command.h"
#include "cmd/command_data.h"
#include "doc/doc_utils.h"
#include "doc/document.h"
#include "doc/spread.h"
#include "ids/host_impl_ids.h"
#include "om/utils.h"
#include "sel/selection.h"
#include "widgets/control_view.h"
#include "widgets/panorama.h"
#include "widgets/widget_ids.h"

namespace qvh::detail {
namespace {

// The scales a view command sets stay within the zoom range of a layout
// view: 5% to 4000%.
constexpr ZQReal kMinViewScale = 0.05;
constexpr ZQReal kMaxViewScale = 40.0;

void FailView(const std::string& name, const std::string& why) {
    ErrorUtils::ZQSetGlobalErrorCode(kFailure, name + ": " + why);
}

// Scales and centres the view's panorama, then asks for a paint of the view.
void ZoomView(IControlView* view, IPanorama* panorama, ZQReal scale, const ZQPoint& center) {
    panorama->SetScaleFactors(scale, scale);
    panorama->ScrollViewCenterTo(center);
    view->InvalidateRect(nullptr);
}

class ZoomCmdData : public CZQUnknown<IZoomCmdData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Set(IControlView* view, ZQReal scale, const ZQPoint& point, uint16 option, int32_t flag) override {
        fView = view;
        fScale = scale;
        fPoint = point;
        fOption = option;
        fFlag = flag;
    }
    IControlView* GetView() const override { return fView; }
    ZQReal GetScale() const override { return fScale; }
    ZQPoint GetPoint() const override { return fPoint; }
    uint16 GetOption() const override { return fOption; }
    int32_t GetFlag() const override { return fFlag; }

private:
    IControlView* fView = nullptr;
    ZQReal fScale = 1.0;
    ZQPoint fPoint;
    uint16 fOption = 0;
    int32_t fFlag = 0;
};

class PointData : public CZQUnknown<IPointData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Set(const ZQPoint& point) override { fPoint = point; }
    ZQPoint GetPoint() const override { return fPoint; }

private:
    ZQPoint fPoint;
};

class FitCmdData : public CZQUnknown<IFitCmdData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Set(IControlView* view) override { fView = view; }
    IControlView* GetView() const override { return fView; }

private:
    IControlView* fView = nullptr;
};

class ZoomCmd : public Command {
public:
    explicit ZoomCmd(IZQUnknown* boss) : Command(boss) { SetUndoability(kUndoNotRequired); }

protected:
    void Do() override {
        InterfacePtr<IZoomCmdData> data(this, IID_IZOOMCMDDATA);
        IControlView* view = data ? data->GetView() : nullptr;
        if (!view) return FailView("Zoom", "no view given");
        InterfacePtr<IPanorama> panorama(view, IID_IPANORAMA);
        if (!panorama) return FailView("Zoom", "the view has no panorama");
        const ZQReal scale = data->GetScale();
        // A scale that is not a positive number would leave the view showing
        // nothing (or everything at once): refused, the view stays.
        if (!(scale > 0.0) || !std::isfinite(scale))
            return FailView("Zoom", "the scale " + std::to_string(scale) + " is not a positive number");
        const ZQPoint point = data->GetPoint();
        if (!std::isfinite(point.x) || !std::isfinite(point.y)) return FailView("Zoom", "the point is not finite");
        ZoomView(view, panorama.get(), scale, point);
    }
    std::string CreateName() override { return "Zoom"; }
};

class FitSpreadInViewCmd : public Command {
public:
    explicit FitSpreadInViewCmd(IZQUnknown* boss) : Command(boss) { SetUndoability(kUndoNotRequired); }

protected:
    void Do() override {
        InterfacePtr<ILayoutCmdData> layout(this, IID_ILAYOUTCMDDATA);
        InterfacePtr<IUIDData> pageData(this, IID_IUIDDATA);
        ILayoutCmdTarget* target = layout ? layout->GetLayoutControlData() : nullptr;
        InterfacePtr<IControlView> view(target, IID_ICONTROLVIEW);
        InterfacePtr<IPanorama> panorama(target, IID_IPANORAMA);
        if (!view || !panorama) return FailView("Fit Spread", "no view with a panorama given");
        if (!pageData) return FailView("Fit Spread", "no page given");
        const UIDRef page = pageData->GetRef();
        const UIDRef document = layout->GetDocument();
        InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
        UIDRef spread;
        for (int32_t i = 0; spreads && page.GetDataBase() == document.GetDataBase() && i < spreads->GetSpreadCount(); ++i) {
            InterfacePtr<ISpread> candidate(spreads->QueryNthSpread(i));
            if (candidate && candidate->GetPageIndex(page.GetUID()) >= 0)
                spread = UIDRef(document.GetDataBase(), spreads->GetNthSpreadUID(i));
        }
        if (spread.GetDataBase() == nullptr)
            return FailView("Fit Spread", "UID " + std::to_string(page.GetUID().Get()) + " is not a page of the document");
        Utils<IBoundsUtils> bounds;
        const ZQRect spreadBounds = bounds ? bounds->GetBounds(spread, kPasteboardSpace, ZQMatrix{}, 0) : ZQRect{};
        const ZQRect frame = view->GetFrame();
        if (spreadBounds.IsEmpty() || frame.IsEmpty())
            return FailView("Fit Spread", "the spread or the view has no area");
        const ZQReal scale =
            std::clamp(std::min(frame.Width() / spreadBounds.Width(), frame.Height() / spreadBounds.Height()),
                       kMinViewScale, kMaxViewScale);
        ZoomView(view.get(), panorama.get(), scale, spreadBounds.GetCenter());
    }
    std::string CreateName() override { return "Fit Spread"; }
};

// The document a view shows: the database its view selection works in.
IDataBase* ViewDataBase(IControlView* view) {
    InterfacePtr<IViewSelection> selection(view, IID_IVIEWSELECTION);
    return selection ? selection->GetDataBase() : nullptr;
}

// Zooms so that `area` (pasteboard) fills the view and centres it there.
void FitArea(const std::string& name, IControlView* view, IPanorama* panorama, const ZQRect& area) {
    const ZQRect frame = view->GetFrame();
    if (area.IsEmpty() || frame.IsEmpty()) return FailView(name, "the area or the view is empty");
    const ZQReal scale = std::clamp(std::min(frame.Width() / area.Width(), frame.Height() / area.Height()),
                                    kMinViewScale, kMaxViewScale);
    ZoomView(view, panorama, scale, area.GetCenter());
}

// The distance from `point` to `rect` (0 inside).
ZQReal DistanceTo(const ZQRect& rect, const ZQPoint& point) {
    const ZQReal dx = point.x < rect.left ? rect.left - point.x : (point.x > rect.right ? point.x - rect.right : 0.0);
    const ZQReal dy = point.y < rect.top ? rect.top - point.y : (point.y > rect.bottom ? point.y - rect.bottom : 0.0);
    return std::hypot(dx, dy);
}

// kFitPageCmdBoss: the page at the view's centre (the nearest one when the centre is
// between pages) fills the view.
class FitPageCmd : public Command {
public:
    explicit FitPageCmd(IZQUnknown* boss) : Command(boss) { SetUndoability(kUndoNotRequired); }

protected:
    void Do() override {
        InterfacePtr<IFitCmdData> data(this, IID_IFITCMDDATA);
        IControlView* view = data ? data->GetView() : nullptr;
        InterfacePtr<IPanorama> panorama(view, IID_IPANORAMA);
        if (!view || !panorama) return FailView("Fit Page", "no view with a panorama given");
        IDataBase* database = ViewDataBase(view);
        InterfacePtr<IPageList> pages(database ? UIDRef(database, database->GetRootUID()) : UIDRef{}, IID_IPAGELIST);
        // A view that shows no page has nothing to fit: it stays as it is.
        if (!pages || pages->GetPageCount() == 0) return;
        Utils<IBoundsUtils> bounds;
        if (!bounds) return FailView("Fit Page", "no bounds utility");
        const ZQPoint centre = panorama->GetViewCenter();
        ZQRect best;
        ZQReal bestDistance = 0;
        for (int32_t i = 0; i < pages->GetPageCount(); ++i) {
            const ZQRect r = bounds->GetBounds(UIDRef(database, pages->GetNthPageUID(i)), kPasteboardSpace, ZQMatrix{}, 1);
            if (r.IsEmpty()) continue;
            const ZQReal d = DistanceTo(r, centre);
            if (best.IsEmpty() || d < bestDistance) {
                best = r;
                bestDistance = d;
            }
        }
        FitArea("Fit Page", view, panorama.get(), best);
    }
    std::string CreateName() override { return "Fit Page"; }
};

// kFitAllCmdBoss: every spread of the document fills the view.
class FitAllCmd : public Command {
public:
    explicit FitAllCmd(IZQUnknown* boss) : Command(boss) { SetUndoability(kUndoNotRequired); }

protected:
    void Do() override {
        InterfacePtr<IFitCmdData> data(this, IID_IFITCMDDATA);
        IControlView* view = data ? data->GetView() : nullptr;
        InterfacePtr<IPanorama> panorama(view, IID_IPANORAMA);
        if (!view || !panorama) return FailView("Fit All", "no view with a panorama given");
        IDataBase* database = ViewDataBase(view);
        InterfacePtr<ISpreadList> spreads(database ? UIDRef(database, database->GetRootUID()) : UIDRef{},
                                          IID_ISPREADLIST);
        if (!spreads || spreads->GetSpreadCount() == 0) return;  // nothing to fit
        UIDList all(database);
        for (int32_t i = 0; i < spreads->GetSpreadCount(); ++i) all.Append(spreads->GetNthSpreadUID(i));
        Utils<IBoundsUtils> bounds;
        FitArea("Fit All", view, panorama.get(), bounds ? bounds->GetBounds(all, kPasteboardSpace, ZQMatrix{}, 0) : ZQRect{});
    }
    std::string CreateName() override { return "Fit All"; }
};

void Contribute(HostBossContribution& all) {
    RegisterHostImplementation<ZoomCmdData>(kZoomCmdDataImpl);
    RegisterHostImplementation<PointData>(kPointDataImpl);
    RegisterHostImplementation<FitCmdData>(kFitCmdDataImpl);
    RegisterHostImplementation<ZoomCmd>(kZoomCmdImpl);
    RegisterHostImplementation<FitSpreadInViewCmd>(kFitSpreadInViewCmdImpl);
    RegisterHostImplementation<FitPageCmd>(kFitPageCmdImpl);
    RegisterHostImplementation<FitAllCmd>(kFitAllCmdImpl);

    auto& b = all.bosses;
    b.push_back({kZoomCmdBoss, std::nullopt, {{IID_ICOMMAND, kZoomCmdImpl}, {IID_IZOOMCMDDATA, kZoomCmdDataImpl}}});
    b.push_back({kFitSpreadInViewCmdBoss,
                 std::nullopt,
                 {{IID_ICOMMAND, kFitSpreadInViewCmdImpl},
                  {IID_ILAYOUTCMDDATA, kLayoutCmdDataImpl},
                  {IID_IUIDDATA, kUIDDataImpl}}});
    b.push_back({kFitPageCmdBoss, std::nullopt, {{IID_ICOMMAND, kFitPageCmdImpl}, {IID_IFITCMDDATA, kFitCmdDataImpl}}});
    b.push_back({kFitAllCmdBoss, std::nullopt, {{IID_ICOMMAND, kFitAllCmdImpl}, {IID_IFITCMDDATA, kFitCmdDataImpl}}});
}

HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail
