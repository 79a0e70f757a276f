// The view under a screen point (IViewAtPointUtils).
#include "win/view_at_point.h"

#include <vector>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "doc/document.h"
#include "ids/host_class_ids.h"
#include "presentation_internal.h"
#include "widgets/control_view.h"
#include "win/document_window.h"
#include "win/presentation.h"

namespace {

bool FrameHolds(IControlView* view, const ZQPoint& window) {
    const ZQRect frame = view->GetWindowFrame();
    return window.x >= frame.left && window.x < frame.right && window.y >= frame.top && window.y < frame.bottom;
}

class ViewAtPointUtils final : public CZQUnknown<IViewAtPointUtils>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    IControlView* QueryViewAtGlobalPoint(const POINT& global, IDataBase* database, ZQPoint* pasteboard) override {
        const ZQPoint screen{static_cast<ZQReal>(global.x), static_cast<ZQReal>(global.y)};
        for (IDocumentPresentation* window : qvh::detail::windows::ZOrder()) {
            if (!window || !window->IsVisible()) continue;
            InterfacePtr<IPresentationViews> views(window, IID_IPRESENTATIONVIEWS);
            if (!views) continue;
            IDocument* document = views->GetDocument();
            if (database && (!document || document->GetDataBase() != database)) continue;
            std::vector<IControlView*> list;
            views->GetLayoutViews(list);
            for (IControlView* view : list) {
                if (!view || !view->IsVisible(1)) continue;
                ZQPoint at = view->GlobalToWindow(screen);
                if (!FrameHolds(view, at)) continue;
                view->WindowToContentTransform(at);
                if (pasteboard) *pasteboard = at;
                view->AddRef();
                return view;
            }
        }
        return nullptr;
    }
};

void Contribute(qvh::detail::HostBossContribution& all) {
    qvh::detail::RegisterHostImplementation<ViewAtPointUtils>(kViewAtPointUtilsImpl);
    all.addIns.push_back({kUtilsBoss, {{IID_IVIEWATPOINTUTILS, kViewAtPointUtilsImpl}}});
}
qvh::detail::HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
