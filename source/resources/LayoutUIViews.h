#pragma once
// The plug-in's view resources, written with the typed ID constants. The
// resource generator writes them into the resource file; tests that link the
// plug-in straight in register them with the host themselves.
//
// VIEW kLayoutPanelViewRsrcID, the content of a layout window: a top panel holding the split
// panel, which holds the two panes (the second hidden until the window is
// split). Frames are for a default content of 600 x 400; each frame's
// binding makes it follow its parent's size, and the panes keep their
// layout widgets clear of the scroll bars themselves.
#include <string>
#include <vector>

#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIWidgetIDs.h"
#include "widgets/hosted_widget.h"
#include "widgets/panel_control_data.h"
#include "widgets/ruler.h"
#include "widgets/status_widgets.h"
#include "widgets/view_resource.h"
#include "widgets/widget_data.h"
#include "widgets/widget_parent.h"
#include "widgets/dialog_controller.h"
#include "transformdialogs/TransformDialogs.h"
#include "guides/GuideOptionsDialog.h"

namespace layoutui_views {

constexpr RsrcID kLayoutPanelViewRsrcID{1300};

// Widgets of a layout window besides those public/ids/LayoutUIWidgetIDs.h names.
constexpr WidgetID kZoomStatusWidgetID{118914};
constexpr WidgetID kStatusPanelWidgetID{118881};
constexpr WidgetID kPanelOverlayWidgetID{36751};
constexpr WidgetID kRegionObserverWidgetID{119555};
// The strip the status area's boxes and buttons stand on (chosen here).
constexpr WidgetID kStatusRowBackgroundWidgetID{0xF1D002};
// The resource IDs that tell the two scroll bars apart.
constexpr RsrcID kVerticalScrollBarRsrcID{109};
constexpr RsrcID kHorizontalScrollBarRsrcID{110};

// Default content size, scroll-bar and ruler thickness (window units).
constexpr ZQReal kWidth = 600, kHeight = 400, kBar = 16;

inline qvh::ViewNode Node(ClassID c, WidgetID w, ZQRect frame, uint32_t bind, bool visible = true,
                          std::vector<qvh::ViewNode> children = {}, RsrcID rsrc = RsrcID{0}) {
    qvh::ViewNode n;
    n.classID = c;
    n.widget = w;
    n.rsrc = rsrc;
    n.frame = frame;
    n.binding = bind;
    n.visible = visible;
    n.children = std::move(children);
    return n;
}

// The status area's widths: the zoom box, a button, the page box and the
// page navigation panel (two buttons each side of the page box).
constexpr ZQReal kStatusRowHeight = kBar - 2, kZoomBoxWidth = 56, kStatusButtonWidth = 16, kPageBoxWidth = 50,
                 kPageNavigationWidth = 4 * kStatusButtonWidth + kPageBoxWidth;

// The page navigation panel at (x, y): first and previous, the page box,
// next and last.
inline qvh::ViewNode PageNavigationPanel(ZQReal x, ZQReal y) {
    const ZQReal b = kStatusRowHeight, u = kStatusButtonWidth;
    auto button = [&](WidgetID id, ZQReal left, RsrcID arrow) {
        return Node(kPageNavigateButtonBoss, id, {left, 0, left + u, b}, kBindNone, true, {}, arrow);
    };
    std::vector<qvh::ViewNode> children;
    children.push_back(button(kFirstPageButtonWidgetID, 0, kStatusButtonFirst));
    children.push_back(button(kPreviousPageButtonWidgetID, u, kStatusButtonPrevious));
    children.push_back(Node(kPageNavigateBoxBoss, kPageNavigateWidgetID, {2 * u, 0, 2 * u + kPageBoxWidth, b}, kBindNone));
    children.push_back(button(kNextPageButtonWidgetID, 2 * u + kPageBoxWidth, kStatusButtonNext));
    children.push_back(button(kLastPageButtonWidgetID, 3 * u + kPageBoxWidth, kStatusButtonLast));
    return Node(kPageNavigatePanelBoss, kPageNavigatePanelWidgetID, {x, y, x + kPageNavigationWidth, y + b},
                kBindLeft | kBindBottom, true, std::move(children));
}

// One pane; the first also holds the window's status widgets at the left of
// its horizontal scroll bar.
inline qvh::ViewNode Pane(WidgetID id, bool first) {
    const ZQReal w = kWidth, h = kHeight, b = kBar;
    // The layout widget reaches one unit under each scroll bar.
    const ZQRect layoutFrame{b, b, w - b + 1, h - b + 1};
    std::vector<qvh::ViewNode> children;
    children.push_back(Node(kHostRulerCornerBoss, kRulerCornerWidgetID, {0, 0, b, b}, kBindLeft | kBindTop));
    children.push_back(Node(kHostHorizontalRulerBoss, kHorizontalRulerWidgetID, {b, 0, w - b + 1, b},
                            kBindLeft | kBindTop | kBindRight));
    children.push_back(Node(kHostVerticalRulerBoss, kVerticalRulerWidgetID, {0, b, b, h - b + 1},
                            kBindLeft | kBindTop | kBindBottom));
    // Inside the layout widget, covering it: the OpenGL surface (hidden
    // until the view draws on the GPU) with its overlay, the panel overlay
    // and the region observer (plain widgets that draw nothing).
    const ZQRect inner{0, 0, layoutFrame.Width(), layoutFrame.Height()};
    qvh::ViewNode openGL = Node(kLayoutOpenGLWidgetBoss, kLayoutOpenGLViewWidgetID, inner, kBindAll, false,
                                {Node(kHostWidgetBoss, kLayoutOpenGLOverlayWidgetID, inner, kBindAll, false)});
    children.push_back(Node(kLayoutWidgetBoss, kLayoutWidgetID, layoutFrame, kBindAll, true,
                            {std::move(openGL), Node(kHostWidgetBoss, kPanelOverlayWidgetID, inner, kBindAll),
                             Node(kHostWidgetBoss, kRegionObserverWidgetID, inner, kBindAll)}));
    children.push_back(Node(kLayoutScrollBarBoss, kLayoutVerticalScrollBarWidgetID, {w - b, 0, w, h - b},
                            kBindTop | kBindRight | kBindBottom, true, {}, kVerticalScrollBarRsrcID));
    ZQReal left = 0;
    if (first) {
        children.push_back(Node(kHostToolkitWidgetBoss, kStatusPanelWidgetID, {0, h - b, 30, h}, kBindLeft | kBindBottom));
        // The boxes and buttons stand on a plain strip that covers the row
        // the layout widget reaches under the status area; they keep two
        // units clear of it, so that what they paint never meets the view's
        // edge at any display scale.
        children.push_back(Node(kHostToolkitWidgetBoss, kStatusRowBackgroundWidgetID,
                                {30, h - b, 30 + kZoomBoxWidth + kPageNavigationWidth, h}, kBindLeft | kBindBottom));
        children.push_back(Node(kHostToolkitPanelBoss, kZoomStatusWidgetID,
                                {30, h - kStatusRowHeight, 30 + kZoomBoxWidth, h}, kBindLeft | kBindBottom, true,
                                {Node(kLayoutZoomBoxBoss, kLayoutZoomBoxWidgetID, {0, 0, kZoomBoxWidth, kStatusRowHeight},
                                      kBindNone)}));
        children.push_back(PageNavigationPanel(30 + kZoomBoxWidth, h - kStatusRowHeight));
        left = 30 + kZoomBoxWidth + kPageNavigationWidth;
    }
    children.push_back(
        Node(kHostToolkitWidgetBoss, kPaneOptionalWidgetID, {left, h - b, left + 30, h}, kBindLeft | kBindBottom));
    children.push_back(Node(kLayoutScrollBarBoss, kLayoutHorizontalScrollBarWidgetID, {left + 30, h - b, w - b, h},
                            kBindLeft | kBindRight | kBindBottom, true, {}, kHorizontalScrollBarRsrcID));
    return Node(kLayoutPanelBoss, id, {0, 0, w, h}, kBindNone, first, std::move(children));
}

// VIEW 3000 and 3050, the group alerts: a message over the host's OK and
// Cancel buttons and one button of the alert's own.
constexpr RsrcID kGroupAlertViewRsrcID{3000};
constexpr RsrcID kGroupOverrideableAlertViewRsrcID{3050};

inline qvh::ViewNode Texted(qvh::ViewNode node, std::string text) {
    node.text = std::move(text);
    return node;
}

inline qvh::ViewNode GroupAlert(RsrcID id, const std::string& message, WidgetID own, const std::string& ownLabel) {
    const ZQReal w = 420, h = 150, button = 100, gap = 12, bottom = h - gap, top = bottom - 24;
    std::vector<qvh::ViewNode> children;
    children.push_back(Texted(Node(kHostStaticTextWidgetBoss, WidgetID{0}, {gap, gap, w - gap, top - gap}, kBindNone),
                              message));
    children.push_back(Texted(Node(kHostButtonWidgetBoss, kOKButtonWidgetID,
                                   {w - gap - button, top, w - gap, bottom}, kBindNone),
                              "OK"));
    children.push_back(Texted(Node(kHostButtonWidgetBoss, kCancelButtonWidgetID,
                                   {w - 2 * (gap + button), top, w - gap - button - gap, bottom}, kBindNone),
                              "Cancel"));
    children.push_back(Texted(Node(kHostButtonWidgetBoss, own, {gap, top, gap + button, bottom}, kBindNone), ownLabel));
    return Node(kHostDialogPanelBoss, WidgetID{0}, {0, 0, w, h}, kBindNone, true, std::move(children), id);
}

// The transform dialogs: a title, labelled fields, boxes and the OK, Cancel
// and Copy buttons.
struct DialogPart {
    enum Kind { kField, kCheck, kRadio, kClusterStart, kClusterEnd } kind;
    WidgetID widget;
    std::string label;
};
inline qvh::ViewNode TransformDialog(RsrcID id, ClassID panel, const std::string& title,
                                     const std::vector<DialogPart>& parts, WidgetID copy) {
    const ZQReal w = 320, gap = 10, row = 26;
    ZQReal y = gap;
    std::vector<qvh::ViewNode> children;
    children.push_back(Texted(Node(kHostStaticTextWidgetBoss, WidgetID{0}, {gap, y, w - gap, y + 20}, kBindNone), title));
    y += row;
    std::vector<qvh::ViewNode>* into = &children;
    qvh::ViewNode cluster;
    for (const DialogPart& part : parts) {
        switch (part.kind) {
            case DialogPart::kField:
                into->push_back(Texted(Node(kHostStaticTextWidgetBoss, WidgetID{0}, {gap, y, 120, y + 20}, kBindNone),
                                       part.label));
                into->push_back(Node(kHostEditBoxWidgetBoss, part.widget, {130, y, w - gap, y + 20}, kBindNone));
                break;
            case DialogPart::kCheck:
                into->push_back(Texted(Node(kHostCheckBoxWidgetBoss, part.widget, {gap, y, w - gap, y + 20}, kBindNone),
                                       part.label));
                break;
            case DialogPart::kRadio:
                into->push_back(Texted(Node(kHostRadioButtonWidgetBoss, part.widget, {gap, y, w - gap, y + 20}, kBindNone),
                                       part.label));
                break;
            case DialogPart::kClusterStart:
                cluster = Node(kHostClusterPanelBoss, part.widget, {0, y, w, y + 3 * row}, kBindNone);
                into = &cluster.children;
                continue;
            case DialogPart::kClusterEnd:
                children.push_back(std::move(cluster));
                into = &children;
                continue;
        }
        y += row;
    }
    const ZQReal bw = 90;
    children.push_back(Texted(Node(kHostButtonWidgetBoss, kOKButtonWidgetID, {w - gap - bw, y, w - gap, y + 24}, kBindNone), "OK"));
    children.push_back(Texted(Node(kHostButtonWidgetBoss, kCancelButtonWidgetID, {w - 2 * (gap + bw), y, w - gap - bw - gap, y + 24}, kBindNone), "Cancel"));
    children.push_back(Texted(Node(kHostButtonWidgetBoss, copy, {gap, y, gap + bw, y + 24}, kBindNone), "Copy"));
    return Node(panel, WidgetID{0}, {0, 0, w, y + 24 + gap}, kBindNone, true, std::move(children), id);
}

// The guide options dialog: its view threshold (a percentage) and colour
// (a swatch's name) fields, OK and Cancel.
inline qvh::ViewNode GuideOptionsDialogView() {
    const ZQReal w = 320, gap = 10, row = 26;
    ZQReal y = gap;
    std::vector<qvh::ViewNode> children;
    children.push_back(Texted(Node(kHostStaticTextWidgetBoss, WidgetID{0}, {gap, y, w - gap, y + 20}, kBindNone), "Ruler Guides"));
    y += row;
    for (auto [widget, label] : {std::pair{kGuideThresholdWidgetID, "View Threshold"}, std::pair{kGuideColorWidgetID, "Colour"}}) {
        children.push_back(Texted(Node(kHostStaticTextWidgetBoss, WidgetID{0}, {gap, y, 120, y + 20}, kBindNone), label));
        children.push_back(Node(kHostEditBoxWidgetBoss, widget, {130, y, w - gap, y + 20}, kBindNone));
        y += row;
    }
    const ZQReal bw = 90;
    children.push_back(Texted(Node(kHostButtonWidgetBoss, kOKButtonWidgetID, {w - gap - bw, y, w - gap, y + 24}, kBindNone), "OK"));
    children.push_back(Texted(Node(kHostButtonWidgetBoss, kCancelButtonWidgetID, {w - 2 * (gap + bw), y, w - gap - bw - gap, y + 24}, kBindNone), "Cancel"));
    return Node(kGuideOptionsDialogBoss, WidgetID{0}, {0, 0, w, y + 24 + gap}, kBindNone, true, std::move(children),
                kGuideOptionsDialogRsrcID);
}

inline std::vector<qvh::ViewResource> TransformDialogViews() {
    using P = DialogPart;
    return {
        {kMoveDialogRsrcID_, TransformDialog(kMoveDialogRsrcID_, kMoveDialogBoss, "Move",
                                             {{P::kField, kMoveHorizontalWidgetID, "Horizontal"},
                                              {P::kField, kMoveVerticalWidgetID, "Vertical"},
                                              {P::kField, kMoveDistanceWidgetID, "Distance"},
                                              {P::kField, kMoveAngleWidgetID, "Angle"}},
                                             kMoveCopyButtonWidgetID)},
        {kRotateDialogRsrcID, TransformDialog(kRotateDialogRsrcID, kRotateDialogBoss, "Rotate",
                                              {{P::kField, kRotateAngleWidgetID, "Angle"}}, kRotateCopyButtonWidgetID)},
        {kScaleDialogRsrcID, TransformDialog(kScaleDialogRsrcID, kScaleDialogBoss, "Scale",
                                             {{P::kField, kScaleWidthWidgetID, "Width"},
                                              {P::kField, kScaleHeightWidgetID, "Height"},
                                              {P::kCheck, kScaleConstrainWidgetID, "Constrain"}},
                                             kScaleCopyButtonWidgetID)},
        {kShearDialogRsrcID, TransformDialog(kShearDialogRsrcID, kShearDialogBoss, "Shear",
                                             {{P::kField, kShearAngleWidgetID, "Shear Angle"},
                                              {P::kClusterStart, kShearAxisClusterWidgetID, ""},
                                              {P::kRadio, kShearHorizontalAxisWidgetID, "Horizontal"},
                                              {P::kRadio, kShearVerticalAxisWidgetID, "Vertical"},
                                              {P::kRadio, kShearCustomAxisWidgetID, "Custom"},
                                              {P::kClusterEnd, WidgetID{0}, ""},
                                              {P::kField, kShearAxisAngleWidgetID, "Axis Angle"}},
                                             kShearCopyButtonWidgetID)},
    };
}

inline std::vector<qvh::ViewResource> LayoutUIViewResources() {
    const ZQRect all{0, 0, kWidth, kHeight};
    qvh::ViewNode split = Node(kHostSplitPanelBoss, kSplitLayoutPanelWidgetID, all, kBindAll, true,
                               {Pane(kDocStatusPanelWidgetID, true), Pane(kSecondLayoutPaneWidgetID, false)});
    qvh::ViewNode top = Node(kHostToolkitPanelBoss, WidgetID{0}, all, kBindAll, true, {std::move(split)},
                             kLayoutPanelViewRsrcID);
    return {qvh::ViewResource{kLayoutPanelViewRsrcID, std::move(top)},
            qvh::ViewResource{kGroupAlertViewRsrcID,
                              GroupAlert(kGroupAlertViewRsrcID,
                                         "Some of the items to group are locked. The group will be locked only in "
                                         "part, unless you lock all of it.",
                                         kGroupAlertLockGroupWidgetID, "Lock Group")},
            qvh::ViewResource{kGroupOverrideableAlertViewRsrcID,
                              GroupAlert(kGroupOverrideableAlertViewRsrcID,
                                         "The items to group lie on different layers. Grouping them moves them all "
                                         "onto the layer of the frontmost item.",
                                         kGroupAlertOverrideWidgetID, "Override")}};
}

inline std::vector<qvh::ViewResource> AllLayoutUIViewResources() {
    std::vector<qvh::ViewResource> all = LayoutUIViewResources();
    for (qvh::ViewResource& view : TransformDialogViews()) all.push_back(std::move(view));
    all.push_back(qvh::ViewResource{kGuideOptionsDialogRsrcID, GuideOptionsDialogView()});
    return all;
}

} // namespace layoutui_views
