// Step and repeat of the layout selection on the editing fixture's spread
// (one 600 x 800 page): whether the copies stay on the spread, the copies
// one command makes, their selection, and the refusals.
#include "editing_fixture.h"

#include "sel/editing_suites.h"

namespace {

using namespace editing_fixture;

constexpr UID kBack{300}, kFront{302};

class StepAndRepeatTest : public EditingTest {
protected:
    std::string DocumentFile() const override { return EditingFixturePath(); }
    void SetUp() override {
        EditingTest::SetUp();
        if (HasFatalFailure()) return;
        repeat.reset(static_cast<IStepAndRepeatSuite*>(csb->QueryInterface(IID_ISTEPANDREPEATSUITE)));
        ASSERT_TRUE(repeat);
    }
    void TearDown() override {
        repeat.reset();
        EditingTest::TearDown();
    }
    InterfacePtr<IStepAndRepeatSuite> repeat;
};

TEST_F(StepAndRepeatTest, CopiesMustStillMeetTheSpread) {
    // 300 spans 100..300 both ways; the spread's pages span 0..600 by 0..800.
    Select({kBack});
    struct Case {
        ZQReal dx, dy;
        int32 count, grid;
        bool onSpread;
    };
    const std::vector<Case> cases = {
        {0, 0, 0, -1, true},      // no copies at all
        {1e6, 1e6, 1, 0, true},   // one row of one column: the original only
        {50, 0, 5, -1, true},     // the fifth copy at 350..550
        {50, 0, 6, -1, true},     // the sixth at 400..600 still meets the page
        {50, 0, 10, -1, false},   // the tenth at 600..800 only touches it
        {0, 100, 3, 2, true},     // a grid: three rows down, two columns across
        {1000, 100, 3, 2, false}, // the columns run off the spread (second pass)
        {100, 1000, 3, 2, false}, // the rows run off it (first pass)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " x" << c.count << " grid " << c.grid);
        const ZQReal offset[2] = {c.dx, c.dy};
        EXPECT_EQ(repeat->IsRepeatOnSpread(offset, c.count, c.grid) != 0, c.onSpread);
    }
}

TEST_F(StepAndRepeatTest, OneCommandMakesTheCopiesWhichAreThenSelected) {
    Select({kBack, kFront});
    ASSERT_TRUE(repeat->CanStepAndRepeat());
    const size_t before = ItemsOfLayer(kSpread1, kArtLayer).size();
    const ZQReal offset[2] = {10, 20};
    ASSERT_EQ(repeat->StepAndRepeat(offset, 3, -1, 0), kSuccess);
    const std::vector<UID> art = ItemsOfLayer(kSpread1, kArtLayer);
    ASSERT_EQ(art.size(), before + 6);
    UIDList made(db);
    for (size_t i = before; i < art.size(); ++i) made.Append(art[i]);
    EXPECT_EQ(Describe(made), (std::vector<std::string>{
                                  "rect [110 120 310 320] fill 13369344", "rect [210 220 410 420] fill 204",
                                  "rect [120 140 320 340] fill 13369344", "rect [220 240 420 440] fill 204",
                                  "rect [130 160 330 360] fill 13369344", "rect [230 260 430 460] fill 204"}));
    EXPECT_EQ(History().StepNames().back(), "Step and Repeat");
    // The originals in the list are left out of the new selection.
    UIDList offered = made;
    offered.Append(kBack);
    EXPECT_EQ(repeat->SelectRepeatedItems(offered), kSuccess);
    EXPECT_EQ(Selected(), made.Items());
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(ItemsOfLayer(kSpread1, kArtLayer).size(), before);
}

TEST_F(StepAndRepeatTest, AGridRepeatsAlongBothOffsets) {
    Select({kBack});
    const ZQReal offset[2] = {100, 50};
    ASSERT_EQ(repeat->StepAndRepeat(offset, 2, 3, 0), kSuccess);
    const std::vector<UID> art = ItemsOfLayer(kSpread1, kArtLayer);
    UIDList made(db);
    for (size_t i = art.size() - 5; i < art.size(); ++i) made.Append(art[i]);
    EXPECT_EQ(Describe(made), (std::vector<std::string>{
                                  "rect [200 100 400 300] fill 13369344", "rect [300 100 500 300] fill 13369344",
                                  "rect [100 150 300 350] fill 13369344", "rect [200 150 400 350] fill 13369344",
                                  "rect [300 150 500 350] fill 13369344"}));
}

TEST_F(StepAndRepeatTest, NothingIsRepeatedOffTheSpreadOrFromNothing) {
    const size_t before = ItemsOfLayer(kSpread1, kArtLayer).size();
    const size_t steps = History().StepNames().size();
    const ZQReal far[2] = {5000, 0};
    Select({kBack});
    EXPECT_EQ(repeat->StepAndRepeat(far, 2, -1, 0), kFailure);
    // An empty selection: no question reads an item that is not there.
    Select({});
    const ZQReal near[2] = {10, 10};
    EXPECT_FALSE(repeat->CanStepAndRepeat());
    EXPECT_FALSE(repeat->IsRepeatOnSpread(near, 2, -1));
    EXPECT_EQ(repeat->StepAndRepeat(near, 2, -1, 0), kFailure);
    EXPECT_EQ(ItemsOfLayer(kSpread1, kArtLayer).size(), before);
    EXPECT_EQ(History().StepNames().size(), steps);
    // An item that refuses repeating refuses the whole selection.
    {
        qvh::model::BuildingScope building(document);
        InterfacePtr<IPageItemData> data(static_cast<IPageItemData*>(db->Instantiate(kFront, IID_IPAGEITEMDATA)));
        data->SetTrait("noRepeat", 1);
    }
    Select({kBack, kFront});
    EXPECT_FALSE(repeat->CanStepAndRepeat());
    EXPECT_FALSE(repeat->CanRepeatWithGuideFlagSet());
    Select({kBack});
    EXPECT_TRUE(repeat->CanRepeatWithGuideFlagSet());
    EXPECT_TRUE(repeat->CanRepeatWithGuideFlagClear());
}

} // namespace
