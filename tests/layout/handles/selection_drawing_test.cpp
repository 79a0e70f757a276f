// The layout selection drawn over the view: what the highlighter draws for
// each kind of selection (as recorded port calls), the overlay areas a
// select and a deselect invalidate, and the window's pixels after a
// deselect.
#include "handles_test_support.h"

#include "utils/NonMarkingZEBGraphicsContext.h"
#include "handles/SelectionBoxHandleShapeSuiteLayoutCSB.h"
#include "cmd/command.h"
#include "cmd/command_data.h"
#include "cmd/undo_history.h"
#include "session/presentation_mode.h"
#include "widgets/selection_box_touch_handle.h"
#include "tracking/tracking.h"

#include <array>
#include <cmath>
#include "testkit/host_hooks.h"

namespace handles_test {
namespace {

using qvh::test::PortCall;
using qvh::test::RecordingPort;

constexpr double kLightBlue[3] = {0.31, 0.60, 1.00};  // the first layer's colour
constexpr double kRed[3] = {1.00, 0.15, 0.15};        // the second's

bool HasColor(const RecordingPort& port, double r, double g, double b) {
    for (const PortCall& call : port.CallsNamed("SetRGBColor"))
        if (std::abs(call.args[0] - r) < 1e-6 && std::abs(call.args[1] - g) < 1e-6 && std::abs(call.args[2] - b) < 1e-6)
            return true;
    return false;
}

// The squares of side `side` among the rectangles added to paths.
int Squares(const RecordingPort& port, double side) {
    int n = 0;
    for (const PortCall& call : port.CallsNamed("AddRectToPath"))
        if (std::abs(call.args[2] - call.args[0] - side) < 1e-9 && std::abs(call.args[3] - call.args[1] - side) < 1e-9) ++n;
    return n;
}

double Zoom(IControlView* view) { return MatrixXScale(view->GetContentToWindowMatrix()); }

class SelectionDrawingTest : public HandlesTest {};

TEST_F(SelectionDrawingTest, OneItemShowsItsOutlineAndEightHandlesInItsLayersColour) {
    Select(List({fItems.a}));
    RecordingPort port;
    Record(port);
    EXPECT_TRUE(HasColor(port, kLightBlue[0], kLightBlue[1], kLightBlue[2])) << port.Text();
    EXPECT_EQ(Squares(port, kHandleSize), 8) << port.Text();
    EXPECT_GE(port.CallsNamed("Stroke").size(), 1u);
    EXPECT_GE(port.CallsNamed("Fill").size(), 1u);
    EXPECT_TRUE(port.CallsNamed("SetDash").empty());
    // An item on the second layer takes that layer's colour.
    Select(List({fItems.c}));
    RecordingPort second;
    Record(second);
    EXPECT_TRUE(HasColor(second, kRed[0], kRed[1], kRed[2])) << second.Text();
    EXPECT_FALSE(HasColor(second, kLightBlue[0], kLightBlue[1], kLightBlue[2]));
}

TEST_F(SelectionDrawingTest, TheKeyObjectIsOutlinedFourDevicePixelsWideOnlyWhileItIsSelected) {
    const double fourPixels = 4.0 / Zoom(view);
    auto keyOutlines = [&](const RecordingPort& port) {
        int n = 0;
        for (const PortCall& call : port.CallsNamed("SetLineWidth"))
            if (std::abs(call.args[0] - fourPixels) < 1e-9) ++n;
        return n;
    };
    Select(List({fItems.a}));
    fTarget->SetKeyObject(Ref(fItems.a));
    RecordingPort selected;
    Record(selected);
    EXPECT_EQ(keyOutlines(selected), 1) << selected.Text();
    // Another selection: the key object is no longer among the items.
    Select(List({fItems.c}));
    RecordingPort outside;
    Record(outside);
    EXPECT_EQ(keyOutlines(outside), 0) << outside.Text();
}

TEST_F(SelectionDrawingTest, SeveralItemsShowTheSelectionBoxWithEightWhiteHandlesAndAHalfTintOutline) {
    Select(List({fItems.a, fItems.b}));
    RecordingPort port;
    Record(port);
    // The outline in half the layer colour, the handles filled white.
    EXPECT_TRUE(HasColor(port, 1 - 0.5 * (1 - kLightBlue[0]), 1 - 0.5 * (1 - kLightBlue[1]), 1.0)) << port.Text();
    EXPECT_TRUE(HasColor(port, 1, 1, 1));
    // Two rounds of eight squares: filled, then laid out again and stroked.
    EXPECT_EQ(Squares(port, kHandleSize), 16) << port.Text();
    // The items show no handles of their own (only their outlines and centres).
    InterfacePtr<ISelectionBoxHandleShapeSuite> box(fCSB.get(), IID_ISELECTIONBOXHANDLESHAPESUITE);
    NonMarkingZEBGraphicsContext context(view);
    EXPECT_TRUE(box->IsSelectionBoxShown(context.GetGraphicsData()));
    Select(List({fItems.a}));
    EXPECT_FALSE(box->IsSelectionBoxShown(context.GetGraphicsData()));
}

// The box of several items is kept between the calls of a paint: it must
// follow every change of the selection and of the document, undo and redo
// among them. Each time it is the box of the items as they now stand.
TEST_F(SelectionDrawingTest, TheBoxOfSeveralItemsFollowsTheSelectionAndEveryChangeOfTheDocument) {
    InterfacePtr<ISelectionBoxHandleShapeSuite> box(fCSB.get(), IID_ISELECTIONBOXHANDLESHAPESUITE);
    ASSERT_TRUE(box);
    NonMarkingZEBGraphicsContext context(view);
    auto polygon = [&] { return box->GetSelectionBoxPolygon(context.GetGraphicsData()); };
    auto move = [&](UID item, ZQPoint offset) {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kMoveCmdBoss));
        ASSERT_TRUE(command);
        command->SetItemList(List({item}));
        InterfacePtr<IMoveCmdData>(command.get(), IID_IMOVECMDDATA)->Set(offset, 0);
        ASSERT_EQ(CmdUtils::ProcessCommand(command.get()), kSuccess);
    };
    auto outlineColoured = [&](const ZQReal (&layer)[3]) {
        RecordingPort port;
        Record(port);
        return HasColor(port, 1 - 0.5 * (1 - layer[0]), 1 - 0.5 * (1 - layer[1]), 1 - 0.5 * (1 - layer[2]));
    };
    qvh::UndoHistory history(DB());
    Select(List({fItems.a, fItems.b}));
    const ZQPolygon4 first = polygon();
    EXPECT_EQ(first.p[2].x, SelectionBoxHandleShapeSuiteLayoutCSB::PolygonOf(Selected()).p[2].x);
    EXPECT_TRUE(outlineColoured(kLightBlue));
    struct Step {
        const char* name;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"an item moved", [&] { move(fItems.b, {40, 30}); }},
        {"the move undone", [&] { ASSERT_TRUE(history.Undo()); }},
        {"the move redone", [&] { ASSERT_TRUE(history.Redo()); }},
        {"another selection", [&] { Select(List({fItems.a, fItems.c})); }},
        {"an item of it moved", [&] { move(fItems.a, {-60, 0}); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        // What a box worked out afresh gives.
        const ZQPolygon4 fresh = SelectionBoxHandleShapeSuiteLayoutCSB::PolygonOf(Selected());
        const ZQPolygon4 kept = polygon();
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(kept.p[i].x, fresh.p[i].x);
            EXPECT_EQ(kept.p[i].y, fresh.p[i].y);
        }
    }
    EXPECT_NE(polygon().p[0].x, first.p[0].x);
}

TEST_F(SelectionDrawingTest, AGroupIsOutlinedInDashesOverAWhiteLine) {
    Select(List({fItems.group}));
    RecordingPort port;
    Record(port);
    const auto dashes = port.CallsNamed("SetDash");
    ASSERT_EQ(dashes.size(), 1u) << port.Text();
    const double sx = Zoom(view);
    ASSERT_EQ(dashes[0].args.size(), 4u);  // count, phase, entries
    EXPECT_NEAR(dashes[0].args[0], 2, 1e-9);
    EXPECT_NEAR(dashes[0].args[1], 0, 1e-9);
    EXPECT_NEAR(dashes[0].args[2], 2.0 / sx, 1e-9);
    EXPECT_NEAR(dashes[0].args[3], 4.0 / sx, 1e-9);
    EXPECT_TRUE(HasColor(port, 1, 1, 1));
    EXPECT_EQ(Squares(port, kHandleSize), 8);
}

TEST_F(SelectionDrawingTest, TextWrapInsetAndClipPathsShowInColoursOfTheirOwn) {
    {
        qvh::model::BuildingScope building(fDocument);
        InterfacePtr<IStandOffData> wrap(Ref(fItems.b), IID_ISTANDOFFDATA);
        ASSERT_TRUE(wrap);
        wrap->Set(1, {6, 6, 6, 6});
        InterfacePtr<IInsetData> insets(Ref(fItems.text), IID_IINSETDATA);
        ASSERT_TRUE(insets);
        insets->SetInset(4);
    }
    Select(List({fItems.b}));
    RecordingPort wrap;
    Record(wrap);
    EXPECT_TRUE(HasColor(wrap, 1 - 0.5 * (1 - kLightBlue[0]), 1 - 0.5 * (1 - kLightBlue[1]), 1.0)) << wrap.Text();
    Select(List({fItems.text}));
    RecordingPort inset;
    Record(inset);
    EXPECT_TRUE(HasColor(inset, 1.0, 1 - 0.5 * (1 - kRed[1]), 1 - 0.5 * (1 - kRed[2]))) << inset.Text();
    // While points are selected, a graphic frame shows its graphic's clipping
    // path in the complement of the layer colour.
    fPoints->SetPathSelectionMode(1);
    Select(List({fItems.image}));
    RecordingPort clip;
    Record(clip);
    EXPECT_TRUE(HasColor(clip, 1 - kLightBlue[0], 1 - kLightBlue[1], 0.0)) << clip.Text();
    fPoints->SetPathSelectionMode(0);
    RecordingPort noClip;
    Record(noClip);
    EXPECT_FALSE(HasColor(noClip, 1 - kLightBlue[0], 1 - kLightBlue[1], 0.0));
}

TEST_F(SelectionDrawingTest, ZeroInsetsShowNoInsetPathAndASwitchedOffWrapNoHandles) {
    // The anchor squares of a path form are a pixel smaller than handles.
    const double anchor = kHandleSize - 1;
    Select(List({fItems.text}));
    RecordingPort none;
    Record(none);
    EXPECT_EQ(Squares(none, anchor), 0) << none.Text();
    {
        qvh::model::BuildingScope building(fDocument);
        InterfacePtr<ITextFrameInsetForm> form(Ref(fItems.text), IID_ITEXTFRAMEINSETFORM);
        InterfacePtr<IInsetData> insets(Ref(fItems.text), IID_IINSETDATA);
        form->SetUsesInsetRect(1);
        insets->SetInsetRect({0, 0, 0.01, 0});
    }
    RecordingPort inset;
    Record(inset);
    EXPECT_EQ(Squares(inset, anchor), 4) << inset.Text();
    {
        qvh::model::BuildingScope building(fDocument);
        InterfacePtr<IStandOffData> wrap(Ref(fItems.text), IID_ISTANDOFFDATA);
        wrap->Set(1, {3, 3, 3, 3});
    }
    RecordingPort wrapped;
    Record(wrapped);
    EXPECT_EQ(Squares(wrapped, anchor), 8) << wrapped.Text();
    {
        qvh::model::BuildingScope building(fDocument);
        InterfacePtr<IStandOffData>(Ref(fItems.text), IID_ISTANDOFFDATA)->SetHandleShapeOff(1);
    }
    // The switch is the item's stand-off's: the insets, a kind of stand-off
    // shape, lose their handles with the wrap's (the outlines stay).
    RecordingPort off;
    Record(off);
    EXPECT_EQ(Squares(off, anchor), 0) << off.Text();
    EXPECT_EQ(off.CallsNamed("MoveTo").size(), 2u);
}

// --- Invalidation and pixels ------------------------------------------------------------

// The region of the handles' painted bounds of `items` in `view`, both forms.
HRGN PaintedHandles(IControlView* view, const UIDList& items) {
    HRGN all = CreateRectRgn(0, 0, 0, 0);
    Utils<IPathUtils> paths;
    for (int32 i = 0; i < items.Length(); ++i)
        for (bool16 form : {0, 1}) {
            InterfacePtr<IHandleShape> shape(paths->QueryHandleShape(form, items.GetRef(i)));
            if (!shape) continue;
            const ZQRect r = shape->GetPaintedHandleBounds(view->GetContentToWindowMatrix());
            HRGN part = CreateRectRgn(static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right),
                                      static_cast<int>(r.bottom));
            CombineRgn(all, all, part, RGN_OR);
            DeleteObject(part);
        }
    return all;
}

struct InvalCase {
    const char* name;
    std::vector<int> before;  // indexes into the fixture's items
    std::vector<int> after;
};

class InvalidationTest : public HandlesTest, public ::testing::WithParamInterface<InvalCase> {
protected:
    UID Item(int i) const {
        const UID all[] = {fItems.a, fItems.b, fItems.c, fItems.group, fItems.text};
        return all[i];
    }
    UIDList ListOf(const std::vector<int>& indexes) const {
        UIDList list(DB());
        for (int i : indexes) list.Append(Item(i));
        return list;
    }
};

TEST_P(InvalidationTest, TheOverlayAreasEqualThePaintedHandlesAndEveryChangedPixelIsInThem) {
    const InvalCase& c = GetParam();
    Select(ListOf(c.before));
    Paint();
    Settle();
    const std::vector<unsigned char> before = Pixels();
    Select(ListOf(c.after));
    HRGN overlay = Overlay();
    // What the change touched: the items of both selections, and the box
    // ring when either showed a box.
    UIDList touched = ListOf(c.before);
    const UIDList after = ListOf(c.after);
    for (UID u : after.Items())
        if (!touched.Contains(u)) touched.Append(u);
    HRGN expected = PaintedHandles(view, touched);
    InterfacePtr<ISelectionBoxHandleShapeSuite> box(fCSB.get(), IID_ISELECTIONBOXHANDLESHAPESUITE);
    NonMarkingZEBGraphicsContext context(view);
    // The box of the selection now, and the box before (the selection now
    // joined with what left it).
    for (const std::vector<int>* side : {&c.before, &c.after}) {
        if (side->size() < 2) continue;
        UIDList left(DB());
        const UIDList items = ListOf(*side), now = Selected();
        for (UID u : items.Items())
            if (!now.Contains(u)) left.Append(u);
        HRGN ring = box->GetInvalRegionWithItems(context.GetGraphicsData(), left);
        if (ring) CombineRgn(expected, expected, ring, RGN_OR);
        DeleteObject(ring);
    }
    EXPECT_TRUE(EqualRgn(overlay, expected)) << c.name << ": " << RectsText(overlay) << " vs " << RectsText(expected);
    Paint();
    const std::vector<unsigned char> now = Pixels();
    ASSERT_EQ(before.size(), now.size());
    const int width = SurfaceWidth();
    int changed = 0, outside = 0;
    for (size_t i = 0; i < before.size(); i += 4)
        if (std::memcmp(&before[i], &now[i], 4) != 0) {
            ++changed;
            const int x = static_cast<int>((i / 4) % width), y = static_cast<int>((i / 4) / width);
            if (!PtInRegion(overlay, x - WindowOrigin().x, y - WindowOrigin().y)) ++outside;
        }
    EXPECT_GT(changed, 0) << c.name;
    EXPECT_EQ(outside, 0) << c.name;
    DeleteObject(overlay);
    DeleteObject(expected);
}

const InvalCase kInvalCases[] = {
    {"SelectOne", {}, {0}},
    {"DeselectOne", {0}, {}},
    {"SelectTwoShowsTheBox", {}, {0, 1}},
    {"DeselectOneOfTwo", {0, 1}, {0}},
    {"ReplaceByAnotherLayer", {0}, {2}},
    {"SelectAGroupAndAFrame", {}, {3, 4}},
};
INSTANTIATE_TEST_SUITE_P(Changes, InvalidationTest, ::testing::ValuesIn(kInvalCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelectionDrawingTest, AfterADeselectTheWindowsPixelsAreThoseBeforeTheSelectByteForByte) {
    const std::vector<unsigned char> before = Pixels();
    Select(List({fItems.a, fItems.b, fItems.group, fItems.text, fItems.c}));
    fTarget->SetKeyObject(Ref(fItems.b));
    Paint();
    const std::vector<unsigned char> selected = Pixels();
    EXPECT_NE(selected, before);
    // The window as a user sees it, for a look (the test's folder).
    const std::string folder = ::testing::TempDir();
    cairo_surface_write_to_png(ui->GetSurface(), (folder + "layout-selection-shown.png").c_str());
    Select(List({fItems.group}));
    Paint();
    Deselect(List({fItems.group}));
    Paint();
    EXPECT_EQ(Pixels(), before);
    cairo_surface_write_to_png(ui->GetSurface(), (folder + "layout-selection-gone.png").c_str());
}

} // namespace
} // namespace handles_test

namespace handles_test {
namespace {

// In touch mode the box of several items carries a round handle below it,
// which a finger on it grabs to move the selection.
class TouchHandleTest : public SelectionDrawingTest {
protected:
    void SetUp() override {
        SelectionDrawingTest::SetUp();
        qvh::test::SetTouchMode(true);
    }
    void TearDown() override {
        qvh::test::SetTouchMode(false);
        SelectionDrawingTest::TearDown();
    }
    // The handle's centre in window pixels: below the middle of the box's
    // bottom edge.
    ZQPoint Centre() {
        InterfacePtr<ISelectionBoxHandleShapeSuite> box(fCSB.get(), IID_ISELECTIONBOXHANDLESHAPESUITE);
        NonMarkingZEBGraphicsContext context(view);
        const ZQPolygon4 p = box->GetSelectionBoxPolygon(context.GetGraphicsData());
        const ZQMatrix m = view->GetContentToWindowMatrix();
        const ZQPoint a = m.Transform(p.p[3]), b = m.Transform(p.p[2]);
        return {(a.x + b.x) / 2, std::max(a.y, b.y) + kTouchHandleOffset};
    }
    std::array<unsigned char, 4> PixelAt(const std::vector<unsigned char>& pixels, ZQPoint window) const {
        const size_t at = (static_cast<size_t>(std::lround(window.y)) * SurfaceWidth() +
                           static_cast<size_t>(std::lround(window.x))) * 4;
        return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
    }
};

TEST_F(TouchHandleTest, TheHandleShowsBelowTheBoxFollowsItAndLeavesNoTrace) {
    const std::vector<unsigned char> before = Pixels();
    Select(List({fItems.a, fItems.b}));
    RecordingPort port;
    Record(port);
    // A disc of four curves, filled white and outlined.
    EXPECT_EQ(port.CallsNamed("CurveTo").size(), 8u) << port.Text();
    Paint();
    // The disc's rim shows where there was page before.
    auto rim = [](const ZQPoint& c) { return ZQPoint{c.x + kTouchHandleDiameter / 2, c.y}; };
    const ZQPoint first = Centre();
    EXPECT_NE(PixelAt(Pixels(), rim(first)), PixelAt(before, rim(first)));
    // Another selection moves the box and its handle: where the handle was
    // is what it was before.
    Select(List({fItems.a, fItems.c}));
    Paint();
    const ZQPoint second = Centre();
    ASSERT_GT(std::abs(second.x - first.x) + std::abs(second.y - first.y), kTouchHandleDiameter);
    EXPECT_NE(PixelAt(Pixels(), rim(second)), PixelAt(before, rim(second)));
    EXPECT_EQ(PixelAt(Pixels(), rim(first)), PixelAt(before, rim(first)));
    Deselect(Selected());
    Paint();
    EXPECT_EQ(Pixels(), before);
}

TEST_F(TouchHandleTest, AFingerOnTheHandleHitsItAndStartsTheMoveOfTheSelection) {
    Select(List({fItems.a, fItems.b}));
    Paint();
    InterfacePtr<ISelectionBoxHandleShapeSuite> box(fCSB.get(), IID_ISELECTIONBOXHANDLESHAPESUITE);
    const ZQPoint c = Centre();
    struct Case {
        const char* name;
        ZQReal dx, dy;
        bool touchHandle;
    };
    // The disc's square and two pixels around it.
    const ZQReal edge = kTouchHandleDiameter / 2;
    for (const Case& k : {Case{"TheCentre", 0, 0, true}, Case{"TheRightEdge", edge, 0, true},
                          Case{"TwoPixelsBelow", 0, edge + 2, true}, Case{"FivePixelsRight", edge + 5, 0, false}}) {
        PointSelector selector;
        uint32 kind = 99;
        const ZQPoint at = view->GetWindowToContentMatrix().Transform(ZQPoint{c.x + k.dx, c.y + k.dy});
        const bool16 hit = box->HitTest(view, at, &selector, &kind, nullptr, 10, 4);
        EXPECT_EQ(hit && kind == kSelectionBoxHitTouchHandle, k.touchHandle) << k.name;
    }
    const uint32 kind = kSelectionBoxHitTouchHandle;
    PointSelector selector{0, 8, 1, 0};
    EXPECT_EQ(box->GetCursor(view, {}, &selector, &kind).cursorID, 276);
    InterfacePtr<ITracker> tracker(box->QueryTracker(view, {}, &selector, &kind, nullptr));
    ASSERT_TRUE(tracker);
    EXPECT_EQ(GetClass(tracker.get()), kSelectionBoxTouchHandleTrackerBoss);
    InterfacePtr<IControlView> trackerView(tracker->QueryControlView());
    EXPECT_EQ(trackerView.get(), view);
}

} // namespace
} // namespace handles_test

namespace handles_test {
namespace {

TEST_F(SelectionDrawingTest, SelectingAChildOfAContainerMarksTheContainersArea) {
    InterfacePtr<IHierarchy> group(Ref(fItems.group), IID_IHIERARCHY);
    ASSERT_TRUE(group && group->GetChildCount() > 0);
    const UID child = group->GetChildUID(0);
    InterfacePtr<IShape> shape(Ref(fItems.group), IID_ISHAPE);
    const ZQRect painted = shape->GetPaintedBounds(view->GetContentToWindowMatrix());
    const RECT area{static_cast<LONG>(std::floor(painted.left)), static_cast<LONG>(std::floor(painted.top)),
                    static_cast<LONG>(std::ceil(painted.right)), static_cast<LONG>(std::ceil(painted.bottom))};
    for (bool container : {false, true}) {
        InterfacePtr<IPageItemData> data(Ref(fItems.group), IID_IPAGEITEMDATA);
        data->SetTrait("flexLayout", container ? 1 : 0);
        Deselect(Selected());
        Paint();
        Settle();
        Select(List({child}));
        HRGN overlay = Overlay();
        HRGN missing = CreateRectRgnIndirect(&area);
        CombineRgn(missing, missing, overlay, RGN_DIFF);
        std::vector<RECT> rects;
        GetRegionRectData(missing, rects);
        // In a container the whole of the group is marked; a plain group
        // only where the child's own handles lie.
        EXPECT_EQ(rects.empty(), container) << RectsText(overlay);
        DeleteObject(missing);
        DeleteObject(overlay);
    }
}

} // namespace
} // namespace handles_test
