// The reference point's draw handler and the selection tool's hover: a
// drawing of the selection feedback over the hovered frame starts the hover
// afresh (so that the feedback it painted over is drawn again), and a
// tracker that ends lets the hover start.
#include "reference_point_test_support.h"

#include <optional>

#include "gfx/draw_events.h"
#include "gfx/graphics_data.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/interfaces/IGenericHandleDrawUtils.h"
#include "refpoint/ReferencePointDrawing.h"
#include "toolkit/window_input.h"
#include "tools/PointerToolMouseWatcher.h"

namespace refpoint_test {
namespace {

// The window as qvhost opens it: the start-up services have run (they
// register the draw handlers).
class ReferencePointHoverTest : public HandlesTest {
protected:
    void BeforeOpen() override { host().RunStartupServices(); }
    void SetUp() override {
        HandlesTest::SetUp();
        if (HasFatalFailure()) return;
        // The graphic frame's placed image as big as the frame: the frame
        // has content to grab.
        InterfacePtr<IHierarchy> frame(Ref(fItems.image), IID_IHIERARCHY);
        ASSERT_TRUE(frame && frame->GetChildCount() == 1);
        InterfacePtr<IPlacedImage> placed(UIDRef(DB(), frame->GetChildUID(0)), IID_IPLACEDIMAGE);
        ASSERT_TRUE(placed);
        placed->SetLink("frame.png", 120, 80, 1);
        ASSERT_TRUE(Utils<IToolboxUtils>()->SetActiveTool(kPointerToolBoss));
        Paint();
        InterfacePtr<ITool> tool(Utils<IToolboxUtils>()->QueryTool(kPointerToolBoss));
        watcher = InterfacePtr<IEventWatcher>(tool.get(), IID_IPOINTERTOOLMOUSEWATCHER);
        ASSERT_TRUE(watcher);
    }
    void TearDown() override {
        PointerHoverState::Get().Reset();
        watcher.reset();
        HandlesTest::TearDown();
    }
    // The hover as the watcher leaves it over the graphic frame.
    void HoverOverImage() {
        PointerHoverState& hover = PointerHoverState::Get();
        hover.Reset();
        hover.rolloverFrame = Ref(fItems.image);
        hover.rolloverDocument = UIDRef(DB(), DB()->GetRootUID());
    }
    InterfacePtr<IEventWatcher> watcher;
};

TEST_F(ReferencePointHoverTest, DrawingTheSelectionOverTheHoveredFrameStartsTheHoverAfresh) {
    InterfacePtr<IGeometry> frame(Ref(fItems.image), IID_IGEOMETRY);
    const ZQPolygon4 grab = Utils<IGenericHandleDrawUtils>()->GetContentRolloverPolygon(view, frame.get());
    ASSERT_FALSE(grab.IsEmpty());
    const ZQMatrix V = view->GetContentToWindowMatrix();
    const ZQRect over = V.Transform(ZQRect{grab.p[0].x, grab.p[0].y, grab.p[2].x, grab.p[2].y});
    struct Case {
        const char* what;
        std::optional<ZQRect> drawn;  // window pixels; nothing: no clip, the whole view
        uint32 flags;
        bool afresh;
    };
    const Case cases[] = {
        {"over the frame's grab zone", over.Inset(-2, -2), 0, true},
        {"over it with the symbol left out", over.Inset(-2, -2), kReferencePointIgnoreEventFlag, true},
        {"elsewhere in the view", ZQRect{0, 0, 4, 4}, 0, false},
        {"the whole view", std::nullopt, 0, true},
    };
    InterfacePtr<IDrwEvtDispatcher> dispatcher(GetExecutionContextSession(), IID_IDRWEVTDISPATCHER);
    ASSERT_TRUE(dispatcher);
    for (const Case& c : cases) {
        HoverOverImage();
        GraphicsData gd;
        gd.controlView = view;
        gd.contentToWindow = V;
        gd.drawEventDispatcher = dispatcher.get();
        gd.hasUpdateBox = c.drawn.has_value();
        if (c.drawn) gd.updateBox = *c.drawn;
        dispatcher->SendEvent(kSelectionEndDrawEvent, nullptr, &gd, c.flags);
        // Started afresh: the hover forgot the frame, and the watcher watches.
        EXPECT_EQ(PointerHoverState::Get().rolloverFrame == UIDRef{}, c.afresh) << c.what;
        EXPECT_TRUE(watcher->IsWatching()) << c.what;
    }
    // While the hover feedback itself is drawn nothing starts again.
    HoverOverImage();
    PointerHoverState::Get().drawingRollover = 1;
    GraphicsData gd;
    gd.controlView = view;
    gd.contentToWindow = V;
    dispatcher->SendEvent(kSelectionEndDrawEvent, nullptr, &gd, 0);
    PointerHoverState::Get().drawingRollover = 0;
    EXPECT_EQ(PointerHoverState::Get().rolloverFrame, Ref(fItems.image));
}

TEST_F(ReferencePointHoverTest, ATrackerThatEndsLetsTheHoverStart) {
    watcher->StopWatching();
    ASSERT_FALSE(watcher->IsWatching());
    // A click on the empty pasteboard with the selection tool: a tracker
    // runs from the press to the release.
    qvh::WindowInput input(*ui);
    const RECT box = view->GetBBox();
    const ZQPoint empty{static_cast<ZQReal>(box.left + 3), static_cast<ZQReal>(box.bottom - 3)};
    input.Press(qvh::WindowInput::Button::kLeft, empty, {}, 1000);
    Paint();
    input.Release(qvh::WindowInput::Button::kLeft, empty, {}, 1050);
    Paint();
    EXPECT_TRUE(watcher->IsWatching());
}

} // namespace
} // namespace refpoint_test
