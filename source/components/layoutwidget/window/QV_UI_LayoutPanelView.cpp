#include "window/QV_UI_LayoutPanelView.h"

#include <any>
#include <cmath>
#include <vector>

#include "utils/FloatMatrix3x3.h"
#include "toolkit/inkloom.h"
#include "toolkit/ql_utils.h"
#include "widgets/control_view.h"

namespace {

// A child whose scale is this close to 0 shows nothing.
constexpr float kMinimumScale = 1e-6f;

// Begin on construction, End on every way out (also when a child's user data
// is of the wrong type and the cast throws).
class SurfaceState {
public:
    explicit SurfaceState(inkloom::Surface* surface) : fSurface(surface) { fSurface->Begin(); }
    ~SurfaceState() { fSurface->End(); }
    SurfaceState(const SurfaceState&) = delete;
    SurfaceState& operator=(const SurfaceState&) = delete;

private:
    inkloom::Surface* fSurface;
};

// The view's bounds in device pixels, rounded outward.
inkloom::IntRect DeviceBounds(const IControlView* view) {
    const RECT box = view->GetBBox();
    float left = static_cast<float>(box.left), top = static_cast<float>(box.top);
    float right = static_cast<float>(box.right), bottom = static_cast<float>(box.bottom);
    const float scale = QV::os_utils::GetViewScaleFactorReal(view);
    if (scale != 1.0f) {
        left *= scale;
        top *= scale;
        right *= scale;
        bottom *= scale;
    }
    const auto l = static_cast<int32_t>(std::floor(left)), t = static_cast<int32_t>(std::floor(top));
    const auto r = static_cast<int32_t>(std::ceil(right)), b = static_cast<int32_t>(std::ceil(bottom));
    return {l, t, r - l, b - t};
}

bool NeedsPainting(const inkloom::IntRect& bounds, const std::vector<inkloom::IntRect>& updates) {
    for (const inkloom::IntRect& update : updates)
        if (!update.IsEmpty() && bounds.Overlaps(update)) return true;
    return false;
}

} // namespace

QV_UI_LayoutPanelView::QV_UI_LayoutPanelView(IControlView* panel) : QV_UI_PanelView(panel) {}
QV_UI_LayoutPanelView::~QV_UI_LayoutPanelView() = default;

void QV_UI_LayoutPanelView::UI_Draw(inkloom::Inkloom* drawer) {
    if (!drawer) return;
    inkloom::Surface* surface = drawer->GetSurface();
    const std::vector<inkloom::IntRect> updates = surface->GetUpdateRects();
    // A widget may change the child list while it draws: the children drawn
    // are those of now, each held while it draws.
    std::vector<qelui::ui::UI_Node*> children;
    for (int32_t i = 0; i < UI_GetChildCount(); ++i)
        if (qelui::ui::UI_Node* child = UI_GetChild(i)) children.push_back(child);
    for (qelui::ui::UI_Node* child : children) child->AddRefCount();
    struct Release {
        std::vector<qelui::ui::UI_Node*>& nodes;
        ~Release() {
            for (qelui::ui::UI_Node* node : nodes) node->ReleaseRefCount();
        }
    } release{children};
    for (qelui::ui::UI_Node* child : children) {
        if (child->UI_ReceivesEventsFromOS() || !child->UI_IsShown()) continue;
        SurfaceState state(surface);
        const qelui::ui::UI_Matrix toParent = child->UI_GetSelfToParentMatrix();
        if (std::fabs(toParent.sx) <= kMinimumScale || std::fabs(toParent.sy) <= kMinimumScale) continue;
        const std::any& data = child->GetUserData();
        if (!data.has_value()) continue;
        IControlView* view = std::any_cast<IControlView*>(data);
        if (!view || !NeedsPainting(DeviceBounds(view), updates)) continue;

        FloatMatrix3x3 m = IdentityFloatMatrix3x3();
        if (!(toParent.sx == 1.0f && toParent.sy == 1.0f))
            ConcatFloatMatrix3x3(m, ScaleFloatMatrix3x3(toParent.sx, toParent.sy));
        ConcatFloatMatrix3x3(m, TranslationFloatMatrix3x3(toParent.tx, toParent.ty));
        surface->Transform(m.data());
        // The local rectangle is in the child's own coordinates, so the clip
        // goes on once the drawer is in them.
        if (child->UI_GetClipToSelfEnabled()) child->UI_ClipToRect(drawer, child->UI_GetLocalRectF());
        child->UI_DispatchDraw(drawer);
    }
}
