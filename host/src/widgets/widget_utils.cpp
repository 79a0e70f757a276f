// The widget utility: widgets found below a panel, offscreens put on a
// view's window.
#include "widgets/widget_utils.h"

#include <cmath>

#include "gfx/offscreen.h"
#include "toolkit/ui_window.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "runtime/alloc.h"
#include "widgets/control_view.h"
#include "widgets/panel_control_data.h"

namespace {

class WidgetUtils : public CZQUnknown<IWidgetUtils>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    // The widget from FindWidget is borrowed and not released here; the interface returned carries
    // a reference for the caller. Nil comes back when the parent is no panel, the widget is not
    // found or it lacks the interface.
    IZQUnknown* QueryRelatedWidget(IZQUnknown* parent, const WidgetID& widgetID, const ZQIID& id) override {
        InterfacePtr<IPanelControlData> children(parent, IID_IPANELCONTROLDATA);
        IControlView* widget = children ? children->FindWidget(widgetID, IPanelControlData::kAnyDepth) : nullptr;
        return widget ? widget->QueryInterface(id) : nullptr;
    }

    void CopyOffscreenToWindow(IControlView* view, const RECT& area, QLPlatformBitmap* bitmap, const ZQMatrix& matrix,
                               int32) override {
        if (!view || !bitmap || bitmap->IsUnusable()) return;
        qelui::ui::UI_Window* window = qelui::ui::UI_Window::FindForView(view);
        const RECT bounds = view->GetBBox();
        RECT r{};
        // IntersectRect fails for an empty overlap, so an area wholly outside the view draws
        // nothing.
        if (!window || !IntersectRect(&r, &area, &bounds)) return;
        const ZQRect to = matrix.Transform(ZQRect{static_cast<ZQReal>(r.left), static_cast<ZQReal>(r.top),
                                                  static_cast<ZQReal>(r.right), static_cast<ZQReal>(r.bottom)});
        // Rounds outward so that partly covered pixels are included: 10.2 to 20.6 becomes 10 to
        // 21, where plain casts would stop at 20.
        const RECT destination{static_cast<LONG>(std::floor(to.left)), static_cast<LONG>(std::floor(to.top)),
                               static_cast<LONG>(std::ceil(to.right)), static_cast<LONG>(std::ceil(to.bottom))};
        window->DrawDirectly(destination, [&](inkloom::Inkloom* drawer) {
            // The source is the clipped rectangle, not the whole area, so that it matches the
            // destination computed from it.
            bitmap->CopyToDrawer(drawer, r, destination, matrix, nullptr, kOffscreenCopyForegroundToScreen,
                                 "WidgetUtils::CopyOffscreenToWindow", 0);
        });
    }
};

// Adds the implementation to the utilities boss, beside what other contributors put there.
void ContributeWidgetUtils(qvh::detail::HostBossContribution& contribution) {
    qvh::detail::RegisterHostImplementation<WidgetUtils>(kWidgetUtilsImpl);
    contribution.addIns.push_back({kUtilsBoss, {{IID_IWIDGETUTILS, kWidgetUtilsImpl}}});
}
qvh::detail::HostBossContributorRegistrar gWidgetUtilsContributor(&ContributeWidgetUtils);

} // namespace
