#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The selection highlight suite (406) of a view's selection manager: told
// when a view becomes the active one or stops being it, so that the
// selection's highlight in that view is drawn again (an active and an
// inactive view show a selection differently).
//
//   InterfacePtr<ISelectionManager> manager(Utils<ISelectionUtils>()->QueryViewSelectionManager(view));
//   InterfacePtr<ISelectionHighlightSuite> suite(manager, IID_ISELECTIONHIGHLIGHTSUITE);
//   if (suite) suite->ViewActivationChanged(view);
//
// The whole view is marked for the next paint (the highlight
// is drawn with the view's content); a nil view is reported and ignored.
//
// DrawSelection draws the selection's feedback into a context: each
// concrete selection taking part (ISelectionManager::GetConcreteSelectionClasses,
// in that order) draws its own through its highlighter
// (ISelectionHighlighter, 406 on the concrete selection).
// Main thread only.
#include <cstdint>
#include "om/unknown.h"
#include "runtime/geometry.h"
#include "sel/selection_ids.h"

class IControlView;
class IGraphicsContext;

constexpr ZQIID IID_ISELECTIONHIGHLIGHTSUITE{406};
// Host-chosen, in the selection area's block.
constexpr ImplementationID kSelectionHighlightSuiteImpl{0xF05011};

class ISelectionHighlightSuite : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISELECTIONHIGHLIGHTSUITE;
    // The feedback for the content rectangle `contentArea` (pasteboard
    // coordinates) of the drawing.
    virtual void DrawSelection(IGraphicsContext* context, const ZQRect& contentArea) = 0;
    // `view` became or stopped being the active view. (The drawing of the
    // GPU path comes with its caller.)
    virtual void ViewActivationChanged(IControlView* view) = 0;
};

QVHOST_PUBLIC_END
