// Touch gestures on a layout window as a person makes them, through the
// window's own input: a begin, steps, an end. Each table gives the steps and
// what the view, the document and the usage log show after each.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../window/layout_open_window_test_support.h"
#include "public/ids/LayoutUIActionIDs.h"
#include "cmd/undo_history.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "runtime/event_loop.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "session/action_manager.h"
#include "session/application.h"
#include "session/presentation_mode.h"
#include "session/usage_log.h"
#include "toolkit/gesture_capture.h"
#include "toolkit/ui_window.h"
#include "toolkit/window_input.h"
#include "widgets/event_handler.h"
#include "widgets/panel_control_data.h"
#include "widgets/panorama.h"
#include "tracking/resize_tracking.h"
#include "widgets/input_services.h"
#include "widgets/rollover_state.h"
#include "widgets/sprite.h"
#include "testkit/picture.h"
#include "testkit/host_hooks.h"

namespace {

using open_window_test::OpenWindowTest;
using open_window_test::RegisterTestImplementation;

constexpr ImplementationID kDirectionComponentImpl{0xF0ED71};
constexpr ClassID kDirectionComponent{0xF0ED71};
constexpr ZQReal kTolerance = 1e-6;

enum Kind : int32_t { kBegin = 1, kEnd = 2, kRotate = 3, kMagnify = 4, kDirectional = 5, kPan = 6 };

// Serves the directional gesture's actions; those listed in Enabled() are enabled.
struct DirectionComponent : CActionComponent {
    using CActionComponent::CActionComponent;
    void UpdateActionStates(IActiveContext*, ActionStateList& list, const ZQPoint&, IZQUnknown*) override {
        for (int32 i = 0; i < list.Length(); ++i) {
            const auto& on = Enabled();
            list.SetNthActionState(i, std::find(on.begin(), on.end(), list.GetNthAction(i)) != on.end() ? kActionEnabled : 0);
        }
    }
    static std::vector<ActionID>& Enabled() {
        static std::vector<ActionID> enabled;
        return enabled;
    }
};

class GestureTest : public OpenWindowTest {
protected:
    void SetUp() override {
        OpenWindowTest::SetUp();
        {
            qvh::model::BuildingScope building(document);
            InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
            InterfacePtr<ILayerList> layers(document, IID_ILAYERLIST);
            const UID layer = qvh::model::SpreadLayerFor(document, spreads->GetNthSpreadUID(0),
                                                         layers->GetNthLayerUID(0), false);
            qvh::model::ItemSpec spec;
            spec.kind = "rect";
            spec.bounds = {100, 100, 300, 200};
            item = qvh::model::AddItem(document, layer, spec);
        }
        window = Open(document);
        ASSERT_TRUE(window);
        DocumentPresentation::From(window)->SetSize({1000, 700});
        view = LayoutWidgetOf(window, kDocStatusPanelWidgetID);
        ASSERT_TRUE(view);
        ui = qelui::ui::UI_Window::FindForView(view);
        ASSERT_TRUE(ui);
        input = std::make_unique<qvh::WindowInput>(*ui);
        panorama = InterfacePtr<IPanorama>(view, IID_IPANORAMA);
        Settle();
        qvh::UsageLog::ClearEvents();
        qvh::UsageLog::SetLoggingOn(true);
        qvh::AssertionLog::Clear();
    }
    void TearDown() override {
        qvh::test::SetTouchMode(false);
        if (Utils<IInterfacePrefsUtils> prefs; prefs) prefs->SetGesturesEnabled(1);
        qelui::ui::UI_NodeManager::Get(false)->EndGestureCapture(false);
        input.reset();
        panorama = InterfacePtr<IPanorama>();
        OpenWindowTest::TearDown();
    }

    void Settle() { host().GetEventLoop().RunUntilIdle(); }
    // The centre of the view, in window units.
    ZQPoint Middle() const {
        const RECT box = view->GetBBox();
        return ZQPoint{std::floor((box.left + box.right) / 2.0), std::floor((box.top + box.bottom) / 2.0)};
    }
    void Step(int32_t kind, double value = 0, ZQPoint at = {-1, -1}) {
        if (at.x < 0) at = Middle();
        input->Gesture(kind, at, value, {}, host().GetEventLoop().GetClock().NowMs());
        Settle();
    }
    void Select(UID uid) {
        Utils<ISelectionUtils> selection;
        InterfacePtr<ISelectionManager> manager(selection->QueryViewSelectionManager(view));
        InterfacePtr<ILayoutSelectionSuite> suite(manager.get(), IID_ILAYOUTSELECTIONSUITE);
        ASSERT_TRUE(suite);
        suite->SelectPageItems(UIDList(UIDRef(document->GetDataBase(), uid)), Selection::kReplace,
                               Selection::kDontScroll);
        Settle();
    }
    // The item's turn on the pasteboard, counter-clockwise as seen, 0 to 360.
    double ItemAngle() const {
        InterfacePtr<ITransform> transform(UIDRef(document->GetDataBase(), item), IID_ITRANSFORM);
        const ZQMatrix m = transform->GetInnerToPasteboardMatrix();
        double degrees = std::atan2(-m.b, m.a) * 180.0 / 3.14159265358979323846;
        if (degrees < -kTolerance) degrees += 360.0;
        return degrees;
    }
    int32_t QuarterTurns() const {
        InterfacePtr<ISpreadViewRotation> rotation(SpreadRef(document, 0), IID_ISPREADVIEWROTATION);
        return rotation ? rotation->GetQuarterTurns() : -1;
    }
    double Scale() const { return panorama->GetXScaleFactor(1); }
    int32_t ReadOut() const {
        InterfacePtr<IIntData> readOut(GetExecutionContextSession(), IID_IZOOMREADOUT);
        return readOut ? readOut->GetInt() : -1;
    }
    std::vector<std::string> UsageEvents() const {
        std::vector<std::string> names;
        for (const qvh::UsageLogEvent& e : qvh::UsageLog::Events()) names.push_back(e.group + "/" + e.name);
        return names;
    }
    // The scale at which the visible page (600 x 800) fits the view.
    double FitScale() const {
        const RECT box = view->GetBBox();
        const double s = std::min((box.right - box.left) / 600.0, (box.bottom - box.top) / 800.0);
        return std::floor(s / 0.01 + 0.5) * 0.01;
    }
    // The pasteboard point under the window point `at`.
    ZQPoint Under(const ZQPoint& at) const {
        Utils<ILayoutUIUtils> utils;
        return utils->GlobalToContentPoint(input->GlobalOf(at), view);
    }

    UID item{0};
    IDocumentPresentation* window = nullptr;
    IControlView* view = nullptr;
    qelui::ui::UI_Window* ui = nullptr;
    std::unique_ptr<qvh::WindowInput> input;
    InterfacePtr<IPanorama> panorama;
};

struct Turn {
    double degrees;  // the step
    double angle;    // the item's angle after it
};

TEST_F(GestureTest, AnItemRotationInTouchModeSnapsToTheGridHoldsAndLetsGo) {
    Select(item);
    qvh::UndoHistory history(document->GetDataBase());
    const size_t stepsBefore = history.StepNames().size();
    // Outside touch mode the item turns by the whole degrees of each step
    // once the fingers have turned more than 3 degrees (what they turned
    // before is not made up).
    const Turn free[] = {{2, 0}, {5, 5}, {5, 10}, {0.4, 10}, {5, 15}, {5, 20}, {5, 25}, {5, 30}, {5, 35}, {8, 43}};
    Step(kBegin);
    for (const Turn& t : free) {
        Step(kRotate, t.degrees);
        EXPECT_NEAR(ItemAngle(), t.angle, kTolerance) << "after " << t.degrees;
    }
    Step(kEnd);
    EXPECT_EQ(history.StepNames().size(), stepsBefore + 1) << "one gesture, one undo step";
    EXPECT_TRUE(UsageEvents().empty()) << "no usage events outside touch mode";

    qvh::test::SetTouchMode(true);
    const Turn snapping[] = {
        {1, 43}, {1, 43},   // 3 degrees or less: nothing
        {1.2, 45},          // caught within 7 of 45: turned exactly there
        {5, 45}, {6, 45},   // held while the drift is 15 or less
        {5, 57},            // let go with a jump of 12
        {2, 59},            // free again
    };
    Step(kBegin);
    for (const Turn& t : snapping) {
        Step(kRotate, t.degrees);
        EXPECT_NEAR(ItemAngle(), t.angle, kTolerance) << "after " << t.degrees;
    }
    Step(kEnd);
    EXPECT_EQ(UsageEvents(), std::vector<std::string>{"TWSGestures/GesRotateItem"});
    ASSERT_TRUE(history.Undo());
    EXPECT_NEAR(ItemAngle(), 43, kTolerance) << "the whole gesture is undone at once";
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

// The session shows the tracking state (the host's choice): a rotation
// tells the session's feedback utility it began and ended, and holds the
// cursor it began with whatever else sets the cursor meanwhile; at the end
// the cursor from before comes back.
TEST_F(GestureTest, ARotationHoldsItsCursorAndTellsTheSessionItsTracking) {
    Select(item);
    qvh::SetViewCursor(view, 275);
    const qvh::TrackingFeedbackState before = qvh::GetTrackingFeedbackState();
    Step(kBegin);
    Step(kRotate, 5);
    const qvh::TrackingFeedbackState during = qvh::GetTrackingFeedbackState();
    EXPECT_TRUE(during.tracking);
    EXPECT_EQ(during.kind, 7);
    EXPECT_EQ(during.begins, before.begins + 1);
    qvh::SetViewCursor(view, 300);  // a hover, say, shows another cursor
    Step(kRotate, 5);
    EXPECT_NEAR(ItemAngle(), 10, kTolerance);
    EXPECT_EQ(qvh::GetCurrentCursor(), 275) << "the rotation's cursor is held";
    qvh::SetViewCursor(view, 300);
    Step(kEnd);
    const qvh::TrackingFeedbackState after = qvh::GetTrackingFeedbackState();
    EXPECT_FALSE(after.tracking);
    EXPECT_EQ(after.ends, before.ends + 1);
    EXPECT_EQ(after.begins, before.begins + 1) << "one gesture, one tracking";
    EXPECT_EQ(qvh::GetCurrentCursor(), 275) << "the cursor from before the rotation";
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
    qvh::ForgetViewCursor(view);
}

// The window's pixels, byte for byte.
std::vector<unsigned char> Pixels(qelui::ui::UI_Window* ui) { return qvh::test::PixelBytes(ui->GetSurface()); }

TEST_F(GestureTest, ARotationInTouchModeOutlinesTheItemInTheOverlayAndLeavesNoPixelBehind) {
    Select(item);
    qvh::test::SetTouchMode(true);
    Settle();
    const std::vector<unsigned char> before = Pixels(ui);
    InterfacePtr<ISprite> sprite(view, IID_ISPRITE);
    ASSERT_TRUE(sprite);

    Step(kBegin);
    EXPECT_TRUE(sprite->ValidSprite()) << "the gesture starts the sprite on the selection";
    EXPECT_FALSE(sprite->IsShown()) << "nothing is shown before a step";
    // The second step turns the fingers past the start and is caught by the
    // snap at 0 degrees: the item holds still, so only the sprite can have
    // changed the window.
    Step(kRotate, 2);
    Step(kRotate, 2);
    ASSERT_NEAR(ItemAngle(), 0, kTolerance);
    ASSERT_TRUE(sprite->IsShown());
    const RECT shown = sprite->GetShownBounds();
    EXPECT_LT(shown.left, shown.right);
    EXPECT_LT(shown.top, shown.bottom);
    EXPECT_NE(Pixels(ui), before) << "the overlay shows the outline";

    Step(kEnd);
    EXPECT_FALSE(sprite->ValidSprite());
    EXPECT_FALSE(sprite->IsShown());
    EXPECT_EQ(Pixels(ui) == before, true) << "the end puts back every pixel the sprite covered";
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(GestureTest, AnItemTurnedInTouchModeShowsNoTraceOfItsSpriteAfterTheEnd) {
    Select(item);
    qvh::test::SetTouchMode(true);
    Step(kBegin);
    for (double d : {2.0, 2.0, 5.0, 20.0}) Step(kRotate, d);
    ASSERT_GT(ItemAngle(), 1.0) << "the item turned";
    Step(kEnd);
    const std::vector<unsigned char> after = Pixels(ui);
    // What a full repaint of the window shows now.
    ui->Invalidate(nullptr);
    Settle();
    EXPECT_EQ(Pixels(ui) == after, true) << "no outline is left over the turned item";
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(GestureTest, SnappingNeverHappensOnTheStepThatOpensTheGesture) {
    Select(item);
    qvh::test::SetTouchMode(true);
    // The first step alone passes the 3 degrees: it turns freely even though
    // the item is within 7 of 0 after it.
    Step(kBegin);
    Step(kRotate, 4);
    EXPECT_NEAR(ItemAngle(), 4, kTolerance);
    Step(kRotate, 1);  // now caught: back to 0
    EXPECT_NEAR(ItemAngle(), 0, kTolerance);
    Step(kEnd);
}

TEST_F(GestureTest, RotationStepsBelowHalfADegreeTurnNothing) {
    Select(item);
    Step(kBegin);
    for (int i = 0; i < 20; ++i) Step(kRotate, 0.4);  // 8 degrees in all
    EXPECT_NEAR(ItemAngle(), 0, kTolerance);
    Step(kEnd);
}

TEST_F(GestureTest, TheDocumentTurnsByQuarterTurnsOutsideTouchModeOnly) {
    struct Case {
        double degrees;
        int32_t turns;  // the spread's quarter turns after the step
    };
    const Case cases[] = {{20, 0}, {20, 0}, {10, 1},   // 50 in all: a quarter turn, the count starts again
                          {30, 1}, {20, 2},            // 50 again
                          {-30, 2}, {-20, 1}};         // -50: back
    Step(kBegin);
    for (const Case& c : cases) {
        Step(kRotate, c.degrees);
        EXPECT_EQ(QuarterTurns(), c.turns) << "after " << c.degrees;
    }
    Step(kEnd);
    qvh::UndoHistory history(document->GetDataBase());
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(QuarterTurns(), 0) << "the gesture's turns are one undo step";

    qvh::test::SetTouchMode(true);
    Step(kBegin);
    for (const Case& c : cases) Step(kRotate, c.degrees);
    EXPECT_EQ(QuarterTurns(), 0);
    Step(kEnd);
    EXPECT_EQ(UsageEvents(), std::vector<std::string>{"TWSGestures/GesRotateDoc"});
}

TEST_F(GestureTest, AMagnifyZoomsByTheStepRoundedToAHundredthWithinTheRangeAndReportsTheZoom) {
    const double fit = FitScale();
    const double start = Scale();
    struct Case {
        const char* what;
        double to;        // the zoom asked for, relative to 100 %
        double scale;     // the scale after the step
        int32_t readOut;
    };
    const Case cases[] = {
        {"to 95 %", 0.95, 0.95, 100},
        {"to 150 %", 1.5, 1.5, 150},
        {"to 4500 %: out of range", 45.0, 1.5, 150},
        {"to the fit-page zoom and a little", fit + 0.034, std::floor((fit + 0.034) * 100 + 0.5) / 100, 2},
        {"to 3 %: out of range", 0.03, std::floor((fit + 0.034) * 100 + 0.5) / 100, 2},
    };
    Step(kBegin);
    EXPECT_EQ(ReadOut(), 100) << "a gesture begins reading 100";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Step(kMagnify, c.to / Scale() - 1.0);
        EXPECT_NEAR(Scale(), c.scale, kTolerance);
        EXPECT_EQ(ReadOut(), c.readOut);
    }
    Step(kEnd);
    EXPECT_NE(Scale(), start);
    EXPECT_TRUE(UsageEvents().empty()) << "outside touch mode the end neither snaps nor reports";
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(GestureTest, AMagnifyKeepsThePointUnderTheFingersWhereItIs) {
    const ZQPoint fingers{Middle().x - 150, Middle().y + 80};
    Step(kBegin, 0, fingers);
    // At 150 % the pasteboard overflows the view both ways (below, the zoom
    // command zooms about the view's centre).
    Step(kMagnify, 1.5 / Scale() - 1.0, fingers);
    const ZQPoint under = Under(fingers);
    for (double to : {2.0, 3.0, 1.75}) {
        Step(kMagnify, to / Scale() - 1.0, fingers);
        EXPECT_NEAR(Scale(), to, kTolerance);
        const ZQPoint now = Under(fingers);
        // Within the pixel the view scrolls by.
        EXPECT_NEAR(now.x, under.x, 1.0 / to) << to;
        EXPECT_NEAR(now.y, under.y, 1.0 / to) << to;
    }
    Step(kEnd, 0, fingers);
}

// A magnify over a frame whose content (not the frame) is selected scales the
// content, as one undo step, and leaves the view's zoom alone; with the frame
// itself selected the same fingers zoom the view.
TEST_F(GestureTest, AMagnifyOverSelectedFrameContentScalesTheContentNotTheView) {
    const std::filesystem::path png = std::filesystem::temp_directory_path() /
                                      ("gesture-content-" + std::to_string(::getpid()) + ".png");
    cairo_surface_t* pixels = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 120, 80);
    ASSERT_EQ(cairo_surface_write_to_png(pixels, png.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(pixels);
    UID frame{0}, content{0};
    {
        qvh::model::BuildingScope building(document);
        InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
        InterfacePtr<ILayerList> layers(document, IID_ILAYERLIST);
        qvh::model::ItemSpec spec;
        spec.kind = "image";
        spec.bounds = {350, 300, 550, 500};
        spec.image = png.string();
        frame = qvh::model::AddItem(document, qvh::model::SpreadLayerFor(document, spreads->GetNthSpreadUID(0),
                                                                         layers->GetNthLayerUID(0), false),
                                    spec);
        InterfacePtr<IHierarchy> hierarchy(UIDRef(document->GetDataBase(), frame), IID_IHIERARCHY);
        content = hierarchy->GetChildUID(0);
    }
    std::filesystem::remove(png);
    auto toPasteboard = [&](UID uid) {
        InterfacePtr<ITransform> transform(UIDRef(document->GetDataBase(), uid), IID_ITRANSFORM);
        return transform->GetInnerToPasteboardMatrix();
    };
    // The fingers over the middle of the picture (120 x 80 from the frame's left top).
    const ZQPoint picture = toPasteboard(content).Transform(ZQPoint{60, 40});
    const ZQPoint window = view->GetContentToWindowMatrix().Transform(picture);
    const ZQPoint fingers{std::floor(window.x), std::floor(window.y)};
    struct Case {
        const char* what;
        UID selected;
        bool scalesContent;
    };
    for (const Case& c : {Case{"the content", content, true}, Case{"the frame", frame, false}}) {
        SCOPED_TRACE(c.what);
        Select(c.selected);
        const double scale = Scale();
        const ZQMatrix before = toPasteboard(content), frameBefore = toPasteboard(frame);
        Step(kBegin, 0, fingers);
        Step(kMagnify, 0.5, fingers);
        Step(kEnd, 0, fingers);
        EXPECT_EQ(toPasteboard(frame), frameBefore);
        if (c.scalesContent) {
            EXPECT_NEAR(toPasteboard(content).a, before.a * 1.5, kTolerance);
            EXPECT_NEAR(Scale(), scale, kTolerance) << "the view keeps its zoom";
            qvh::UndoHistory history(document->GetDataBase());
            ASSERT_TRUE(history.Undo());
            EXPECT_EQ(toPasteboard(content), before) << "the gesture's scaling is one undo step";
        } else {
            EXPECT_EQ(toPasteboard(content), before);
            EXPECT_NEAR(Scale(), std::floor(scale * 150 + 0.5) / 100, kTolerance) << "the view zooms instead";
        }
    }
}

TEST_F(GestureTest, InTouchModeTheEndOfAMagnifySnapsTo100PercentOrTheFitPageZoom) {
    qvh::test::SetTouchMode(true);
    struct Case {
        double to;
        double after;  // the scale once the gesture ended
    };
    const double fit = FitScale();
    const Case cases[] = {{0.95, 1.0}, {1.08, 1.0}, {fit + 0.05, fit}, {2.0, 2.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        qvh::UsageLog::ClearEvents();
        Step(kBegin);
        Step(kMagnify, c.to / Scale() - 1.0);
        Step(kEnd);
        EXPECT_NEAR(Scale(), c.after, 0.005);
        EXPECT_EQ(UsageEvents(), std::vector<std::string>{"TWSGestures/GesMagnifyDoc"});
    }
}

TEST_F(GestureTest, APanFollowsTheFingersBeyondItsDeadBandAndEverySecondStepAfterTheFirstTwo) {
    Step(kBegin);
    Step(kMagnify, 2.0 / Scale() - 1.0);
    Step(kEnd);
    ASSERT_NEAR(Scale(), 2.0, kTolerance);
    const ZQPoint centre = panorama->GetViewCenter();
    struct Case {
        double x;       // where the fingers are (window units)
        double moved;   // how far the view's centre moved in all (pasteboard units)
    };
    const double y = Middle().y;
    const Case cases[] = {
        {500, 0},   // the first step: where the pan starts
        {502, 0},   // 2 units: within the dead band, the start stays
        {480, 10},  // 20 units to the left: 10 points at 200 %
        {470, 10},  // swallowed by the throttle
        {460, 20},  // 20 from where the view last followed
        {440, 20},  // swallowed
        {400, 50},  // the fingers moved 100 units in all: 50 points
    };
    Step(kBegin, 0, {500, y});
    for (const Case& c : cases) {
        Step(kPan, 0, {c.x, y});
        EXPECT_NEAR(panorama->GetViewCenter().x - centre.x, c.moved, kTolerance) << "at " << c.x;
        EXPECT_NEAR(panorama->GetViewCenter().y, centre.y, kTolerance);
    }
    Step(kEnd, 0, {400, y});
    EXPECT_TRUE(UsageEvents().empty());
}

TEST_F(GestureTest, APanKeepsThePointUnderTheFingersAtAnyZoom) {
    Step(kBegin);
    Step(kMagnify, 3.0 / Scale() - 1.0);
    Step(kEnd);
    const ZQPoint start{520, Middle().y};
    const ZQPoint under = Under(start);
    Step(kBegin, 0, start);
    Step(kPan, 0, start);  // a pan's first step comes where the fingers went down
    ZQPoint at = start;
    for (int i = 0; i < 9; ++i) {
        at = ZQPoint{at.x - 7, at.y + 5};  // 7 and 5 units: not whole points at 300 %
        Step(kPan, 0, at);
        Step(kPan, 0, at);  // the throttle lets every second step through
    }
    Step(kEnd, 0, at);
    const ZQPoint now = Under(at);
    EXPECT_NEAR(now.x, under.x, 1.0 / 3 + kTolerance);
    EXPECT_NEAR(now.y, under.y, 1.0 / 3 + kTolerance);
}

// With gestures turned off in the session's interface preferences every
// gesture event is answered and changes nothing: no capture begins, the
// view neither zooms nor scrolls, the spread does not turn.
TEST_F(GestureTest, WithGesturesTurnedOffTheViewIgnoresThemAndAnswersEach) {
    Utils<IInterfacePrefsUtils> prefs;
    ASSERT_TRUE(prefs);
    prefs->SetGesturesEnabled(0);
    const double scale = Scale();
    const ZQPoint centre = panorama->GetViewCenter();
    const struct {
        int32_t kind;
        double value;
        double x;
    } steps[] = {{kBegin, 0, 500}, {kMagnify, 0.5, 500}, {kPan, 0, 500}, {kPan, 0, 400}, {kPan, 0, 300},
                 {kRotate, 50, 300}, {kEnd, 0, 300}};
    for (const auto& step : steps) {
        EXPECT_TRUE(input->Gesture(step.kind, {step.x, Middle().y}, step.value, {},
                                   host().GetEventLoop().GetClock().NowMs()))
            << "kind " << step.kind;
        Settle();
        EXPECT_EQ(qelui::ui::UI_NodeManager::Get(false)->GetGestureCapture(), nullptr) << "kind " << step.kind;
    }
    prefs->SetGesturesEnabled(1);
    EXPECT_EQ(Scale(), scale);
    EXPECT_EQ(panorama->GetViewCenter(), centre);
    EXPECT_EQ(QuarterTurns(), 0);
    // Turned on again, the same steps zoom the view.
    Step(kBegin);
    Step(kMagnify, 0.5);
    Step(kEnd);
    EXPECT_NE(Scale(), scale);
}

TEST_F(GestureTest, InTouchModeThePanEndReCentresThePageAndTellsOfAPageChange) {
    qvh::test::SetTouchMode(true);
    const double y = Middle().y;
    Step(kBegin, 0, {500, y});
    for (double x : {500.0, 400.0, 300.0}) Step(kPan, 0, {x, y});
    Step(kEnd, 0, {300, y});
    // At the fit-page zoom the page that shows is centred again.
    Utils<ILayoutUIUtils> utils;
    const UID page = utils->GetFrontVisiblePageUID();
    Utils<IBoundsUtils> bounds;
    const ZQPoint pageCentre =
        bounds->GetBounds(UIDRef(document->GetDataBase(), page), kPasteboardSpace, ZQMatrix{}, 0).GetCenter();
    EXPECT_NEAR(panorama->GetViewCenter().x, pageCentre.x, 0.5);
    EXPECT_NEAR(panorama->GetViewCenter().y, pageCentre.y, 0.5);
    EXPECT_EQ(UsageEvents(), std::vector<std::string>{"TWSGestures/GesPanDoc"});
}

TEST_F(GestureTest, ADirectionalGesturePerformsTheFirstEnabledActionOfItsList) {
    InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
    RegisterTestImplementation<DirectionComponent>(om.get(), kDirectionComponentImpl);
    qvh::test::ScopedBossDefinitions components(std::vector<qvh::BossDefinition>{
        {kDirectionComponent, std::nullopt, {{IID_IACTIONCOMPONENT, kDirectionComponentImpl}}}});
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IActionManager> actions(application->QueryActionManager());
    const ActionID previousPage{24336}, nextPage{24335};
    for (ActionID a : {previousPage, nextPage, kGoToPreviousSpreadActionID, kGoToNextSpreadActionID,
                       kLayoutScrollVariant1ActionID, kLayoutScrollVariant2ActionID})
        if (!actions->IsActionIDRegistered(a)) { ASSERT_TRUE(actions->AddAction(kDirectionComponent, a, "step", "Layout")); }
    struct Case {
        int32_t direction;
        std::vector<ActionID> enabled;
        std::vector<ActionID> performed;
    };
    const Case cases[] = {
        {1, {previousPage, kGoToPreviousSpreadActionID}, {previousPage}},
        {1, {kGoToPreviousSpreadActionID}, {kGoToPreviousSpreadActionID}},
        {2, {nextPage, kGoToNextSpreadActionID}, {nextPage}},
        {2, {kGoToNextSpreadActionID}, {kGoToNextSpreadActionID}},
        {3, {kLayoutScrollVariant2ActionID}, {kLayoutScrollVariant2ActionID}},
        {4, {kGoToNextSpreadActionID, kLayoutScrollVariant1ActionID}, {kGoToNextSpreadActionID}},
        {4, {kLayoutScrollVariant1ActionID}, {kLayoutScrollVariant1ActionID}},
        {3, {}, {}},
        {7, {previousPage, nextPage}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("direction " + std::to_string(c.direction));
        DirectionComponent::Enabled() = c.enabled;
        qvh::Actions::ClearPerformed();
        Step(kBegin);
        Step(kDirectional, c.direction);
        // The gesture is a directional one now: rotation does nothing.
        Step(kRotate, 60);
        Step(kEnd);
        std::vector<ActionID> performed;
        for (const auto& p : qvh::Actions::Performed()) performed.push_back(p.action);
        EXPECT_EQ(performed, c.performed);
        EXPECT_EQ(QuarterTurns(), 0);
    }
}

TEST_F(GestureTest, ABeginWhileAnItemGestureIsStillOpenEndsItsSequenceKeepingWhatItDid) {
    Select(item);
    qvh::UndoHistory history(document->GetDataBase());
    const size_t before = history.StepNames().size();
    Step(kBegin);
    Step(kRotate, 10);
    ASSERT_NEAR(ItemAngle(), 10, kTolerance);
    // The end never comes; the next gesture begins.
    Step(kBegin);
    EXPECT_EQ(qvh::test::AssertionTexts().find("fGestureCmdSequence == nil") != std::string::npos, true)
        << qvh::test::AssertionTexts();
    Step(kRotate, 10);
    Step(kEnd);
    EXPECT_NEAR(ItemAngle(), 20, kTolerance);
    EXPECT_EQ(history.StepNames().size(), before + 2) << "each gesture its own undo step";
    ASSERT_TRUE(history.Undo());
    EXPECT_NEAR(ItemAngle(), 10, kTolerance);
    ASSERT_TRUE(history.Undo());
    EXPECT_NEAR(ItemAngle(), 0, kTolerance);
}

// The front document window gives up its widgets' key focus to a gesture
// only while it shows, within two levels of its panel, the widget that asks
// for it (depth 0: no such widget).
TEST_F(GestureTest, AGestureTakesTheKeyFocusFromTheFrontWindowOnlyWhileItShowsTheWidgetThatAsksForIt) {
    constexpr WidgetID kAsksForTheFocus{91361};
    InterfacePtr<IKeyFocusHandler> focus(QueryKeyFocusHandler(nullptr));
    InterfacePtr<IEventHandler> handler(view, IID_IEVENTHANDLER);
    InterfacePtr<IPanelControlData> top(window, IID_IPANELCONTROLDATA);
    ASSERT_TRUE(focus && handler && top);
    struct Case {
        int depth;
        bool released;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, true}, Case{3, false}}) {
        SCOPED_TRACE(c.depth);
        // A chain of panels below the window's panel; the last carries the ID.
        InterfacePtr<IControlView> outer;
        IPanelControlData* into = top.get();
        for (int level = 1; level <= c.depth; ++level) {
            InterfacePtr<IControlView> panel(
                static_cast<IControlView*>(::CreateObject(kHostPanelWidgetBoss, IID_ICONTROLVIEW)));
            ASSERT_TRUE(panel);
            into->AddWidget(panel.get(), level == c.depth ? kAsksForTheFocus : WidgetID{0xF0ED72});
            InterfacePtr<IPanelControlData> children(panel.get(), IID_IPANELCONTROLDATA);
            into = children.get();  // the chain keeps it
            if (level == 1) outer = std::move(panel);
        }
        ASSERT_TRUE(focus->SetKeyFocus(handler.get(), 1));
        Step(kBegin);
        EXPECT_EQ(focus->GetKeyFocusWidget(), c.released ? nullptr : view);
        Step(kEnd);
        if (outer) top->RemoveWidget(outer.get());
    }
    focus->ReleaseKeyFocus(1);
}

// --- The wheel's edges ------------------------------------------------------------

TEST_F(GestureTest, InPresentationModeTheWheelNeitherScrollsNorZooms) {
    Utils<IPresentationModeUtils> presentation;
    ASSERT_TRUE(presentation);
    presentation->SetPresentationMode(1, window);
    const double scale = Scale();
    const ZQPoint centre = panorama->GetViewCenter();
    const auto now = host().GetEventLoop().GetClock().NowMs();
    EXPECT_TRUE(input->Wheel(Middle(), {}, ZQPoint{0, -3}, now));
    EXPECT_TRUE(input->Wheel(Middle(), qvh::InputModifiers{false, false, true}, ZQPoint{0, 1}, now));
    Settle();
    EXPECT_EQ(Scale(), scale);
    EXPECT_EQ(panorama->GetViewCenter(), centre);
    presentation->SetPresentationMode(0, window);
}

TEST_F(GestureTest, AWheelZoomStopsAtTheEndsOfTheZoomRange) {
    // A page so tall that the window fits it at 5 %, the least zoom.
    IDocument* tall = qvh::model::NewDocument("Tall");
    {
        qvh::model::BuildingScope building(tall);
        qvh::model::AddLayer(tall, "Layer 1");
        const UID spread = qvh::model::AddSpread(tall, qvh::model::SpreadSpec{});
        qvh::model::PageSpec page;
        page.size = {600, 20000};
        qvh::model::AddPage(tall, spread, page);
    }
    IDocumentPresentation* tallWindow = Open(tall);
    ASSERT_TRUE(tallWindow);
    DocumentPresentation::From(tallWindow)->SetSize({1000, 700});
    Settle();
    IControlView* tallView = LayoutWidgetOf(tallWindow, kDocStatusPanelWidgetID);
    InterfacePtr<IPanorama> tallPanorama(tallView, IID_IPANORAMA);
    const double fitted = tallPanorama->GetXScaleFactor(1);
    ASSERT_NEAR(fitted, 0.05, kTolerance);
    qvh::WindowInput tallInput(*qelui::ui::UI_Window::FindForView(tallView));
    const RECT box = tallView->GetBBox();
    const ZQPoint middle{(box.left + box.right) / 2.0, (box.top + box.bottom) / 2.0};
    auto wheel = [&](double notches, bool step) {
        tallInput.Wheel(middle, qvh::InputModifiers{step, false, true}, ZQPoint{0, notches},
                        host().GetEventLoop().GetClock().NowMs());
        Settle();
        return tallPanorama->GetXScaleFactor(1);
    };
    // Out, with and without the step flag: the ladder has nothing below 5 %.
    EXPECT_NEAR(wheel(-1, false), 0.05, kTolerance);
    EXPECT_NEAR(wheel(-1, true), 0.05, kTolerance);
    // In, step by step to 4000 %, and no further.
    const double ladder[] = {0.125, 0.25, 0.5, 0.75, 1, 1.25, 1.5, 2, 3, 4, 6, 8, 12, 16, 24, 32, 40, 40};
    for (double expected : ladder) EXPECT_NEAR(wheel(1, false), expected, kTolerance);
    EXPECT_NEAR(wheel(1, true), 40, kTolerance);
    // At 4000 % a notch is less than a point: the wheel still scrolls by it.
    const ZQPoint centre = tallPanorama->GetViewCenter();
    tallInput.Wheel(middle, {}, ZQPoint{0, -1}, host().GetEventLoop().GetClock().NowMs());
    Settle();
    EXPECT_NEAR(tallPanorama->GetViewCenter().y - centre.y, tallPanorama->GetPanoramaDelta().y, kTolerance);
    EXPECT_GT(tallPanorama->GetViewCenter().y, centre.y);
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

} // namespace
