// The selection and direct selection tools: their names, hints, buttons and
// script IDs, their options, and the live-corner state the selection tool
// carries (switched on for one selected item, off as the selection moves on,
// kept across a temporary tool).
#include <gtest/gtest.h>

#include "tools_test_support.h"
#include "public/ids/LayoutUIWidgetIDs.h"
#include "public/interfaces/ILiveShapeData.h"
#include "runtime/assert.h"
#include "session/alerts.h"
#include "tools/LiveShapeData.h"
#include "testkit/host_hooks.h"

namespace {

using namespace tools_test;
using hit_test_fixture::kBlue;
using hit_test_fixture::kUnfilled;

class SelectionToolsTest : public ToolPressTest {
protected:
    InterfacePtr<ITool> Tool(ClassID cls) {
        Utils<IToolboxUtils> toolbox;
        return InterfacePtr<ITool>(toolbox->QueryTool(cls));
    }
    InterfacePtr<ILiveShapeData> Live() {
        InterfacePtr<ITool> tool = Tool(kPointerToolBoss);
        return InterfacePtr<ILiveShapeData>(tool.get(), IID_ILIVESHAPEDATA);
    }
};

TEST_F(SelectionToolsTest, EachToolNamesItselfBuildsItsHintAndButtonAndAnswersItsScriptID) {
    struct Expect {
        ClassID cls;
        const char* name;
        const char* hint;
        WidgetID button;
        ZQRect frame;
        int32 script;
    };
    const Expect tools[] = {
        {kPointerToolBoss, "Selection Tool",
         "kSelectionToolDescription kSelectionToolShiftHint kSelectionToolCommandCtrlHint "
         "kSelectionToolOptionAltHint kSelectionToolArrowsHint kSelectionToolHintExtras",
         kPointerToolWidgetID, {0, 0, 30, 24}, 0x73654C74},
        {kDirectSelectToolBoss, "Direct Selection Tool",
         "kDirectSelectionToolDescription kDirectSelectionToolShiftHint kDirectSelectionToolCommandCtrlHint "
         "kDirectSelectionToolOptionAltHint kDirectSelectionToolArrowsHint kDirectSelectionToolHintExtras",
         kDirectSelectToolWidgetID, CTool::kDefaultButtonFrame, 0x64734C74},
    };
    for (const Expect& e : tools) {
        InterfacePtr<ITool> tool = Tool(e.cls);
        ASSERT_TRUE(tool);
        EXPECT_EQ(tool->GetName(), e.name);
        // The translation table knows none of the keys here: each stands for itself.
        EXPECT_EQ(tool->GetToolHint(), e.hint);
        EXPECT_EQ(tool->GetButtonWidgetID(), e.button);
        EXPECT_EQ(tool->GetButtonFrame(), e.frame);
        EXPECT_EQ(tool->GetScriptID(), e.script);
        EXPECT_TRUE(tool->IsSelectionTool());
        EXPECT_FALSE(tool->IsTextTool());
        EXPECT_FALSE(tool->IsCreationTool());
    }
}

TEST_F(SelectionToolsTest, OptionsWithOnlyLockedItemsSelectedWarnAndOtherwiseOpenNothingHere) {
    Utils<ILayoutUIUtils> utils;
    for (ClassID cls : {kPointerToolBoss, kDirectSelectToolBoss}) {
        SCOPED_TRACE(cls.Get());
        InterfacePtr<IPageItemData> blue(static_cast<IPageItemData*>(db->Instantiate(kBlue, IID_IPAGEITEMDATA)));
        // Selected, then locked (a locked item is not selected by a click).
        Select({kBlue});
        blue->SetLocked(1);
        qvh::AlertScript::Clear();
        qvh::AlertScript::Set({{"AllLockedAlertString", 1}});
        Tool(cls)->DisplayOptions();
        ASSERT_EQ(qvh::AlertScript::Shown().size(), 1u);
        EXPECT_EQ(qvh::AlertScript::Shown()[0].text, "AllLockedAlertString");
        // One unlocked item among them: no warning (and no Move dialog: the
        // selection cannot be moved from here).
        Select({kBlue, kUnfilled});
        qvh::AlertScript::Clear();
        Tool(cls)->DisplayOptions();
        EXPECT_TRUE(qvh::AlertScript::Shown().empty());
        blue->SetLocked(0);
    }
}

TEST_F(SelectionToolsTest, TheLiveCornerModeIsTiedToTheOneItemSelectedWhenItWasSwitchedOn) {
    InterfacePtr<ILiveShapeData> live = Live();
    ASSERT_TRUE(live);
    // As made.
    EXPECT_EQ(live->GetCornerValue(), -1);
    EXPECT_EQ(live->GetItemList(), nullptr);
    EXPECT_EQ(live->GetRawMode(), 0u);
    EXPECT_FALSE(live->GetMode());
    // On for one selected frame, which it records.
    Select({kBlue});
    live->SetMode(1, 1);
    EXPECT_TRUE(live->GetMode());
    EXPECT_EQ(live->GetRecordedItem(), UIDRef(db, kBlue));
    // Another frame selected: off, and that frame recorded.
    Select({kUnfilled});
    EXPECT_FALSE(live->GetMode());
    EXPECT_EQ(live->GetRawMode(), 0u);
    EXPECT_EQ(live->GetRecordedItem(), UIDRef(db, kUnfilled));
    // The first frame again does not bring the mode back.
    Select({kBlue});
    EXPECT_FALSE(live->GetMode());
    // On without recording, two items selected: off.
    live->SetMode(1, 0);
    Select({kBlue, kUnfilled});
    EXPECT_FALSE(live->GetMode());
    // An invalid mode is reported and stored all the same.
    qvh::AssertionLog::Clear();
    live->SetMode(2, 0);
    EXPECT_EQ(qvh::AssertionLog::Count("Invalid mode"), 1);
    EXPECT_EQ(live->GetRawMode(), 2u);
    Select({kBlue});
    live->SetMode(2, 1);
    EXPECT_FALSE(live->GetMode());
}

TEST_F(SelectionToolsTest, TheLiveCornerDataOwnsItsItemsAndANilListIsReported) {
    InterfacePtr<ILiveShapeData> live = Live();
    live->SetLiveCornerData(new UIDList(db, kBlue), 202);
    EXPECT_EQ(live->GetCornerValue(), 202);
    ASSERT_TRUE(live->GetItemList());
    EXPECT_EQ(live->GetItemList()->At(0), kBlue);
    qvh::AssertionLog::Clear();
    live->SetLiveCornerData(nullptr, 3);
    EXPECT_EQ(qvh::AssertionLog::Count("itemList is Null in CLiveShapeData::SetLiveCornerData"), 1);
    EXPECT_EQ(live->GetItemList(), nullptr);
    live->SetCornerValue(7);
    live->SetFlags(0x55);
    EXPECT_EQ(live->GetCornerValue(), 7);
    EXPECT_EQ(live->GetFlags(), 0x55u);
}

TEST_F(SelectionToolsTest, SelectingTheToolResetsTheModeExceptAfterTheHandOrTheTemporaryZoom) {
    Utils<IToolboxUtils> toolbox;
    struct Step {
        ClassID before;
        bool kept;
    };
    const Step steps[] = {{kGrabberHandToolBoss, true}, {ClassID{7681}, true}, {kDirectSelectToolBoss, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.before.Get());
        Select({kBlue});
        ASSERT_TRUE(toolbox->SetActiveTool(kPointerToolBoss));
        Live()->SetMode(1, 1);
        ASSERT_TRUE(toolbox->SetActiveTool(s.before));
        ASSERT_TRUE(toolbox->SetActiveTool(kPointerToolBoss));
        EXPECT_EQ(Live()->GetRawMode(), s.kept ? 1u : 0u);
    }
}

// The click that switches the mode on: a tracker of its own, here on a
// test boss with its own live-shape data for the items it was made for.
constexpr ClassID kLiveModeSwitchBoss{210392};

TEST_F(SelectionToolsTest, TheLiveModeClickSwitchesTheModeOnOnlyUnderTheSelectionTool) {
    fBosses.Define({{kLiveModeSwitchBoss,
                     std::nullopt,
                     {{IID_ITRACKER, kLiveModeEnableTrackerImpl}, {IID_ILIVESHAPEDATA, kLiveShapeDataImpl}},
                     "LiveModeSwitch"}});
    Utils<IToolboxUtils> toolbox;
    struct Step {
        ClassID tool;
        uint32 mode;
    };
    for (const Step& s : {Step{kPointerToolBoss, 1u}, Step{kScaleToolBoss, 0u}, Step{kDirectSelectToolBoss, 0u}}) {
        SCOPED_TRACE(s.tool.Get());
        ASSERT_TRUE(toolbox->SetActiveTool(kPointerToolBoss));
        Select({kBlue});
        Live()->SetMode(0, 1);
        ASSERT_TRUE(toolbox->SetActiveTool(s.tool));
        InterfacePtr<ITracker> click(CreateObject2<ITracker>(kLiveModeSwitchBoss));
        ASSERT_TRUE(click);
        InterfacePtr<ILiveShapeData> own(click.get(), IID_ILIVESHAPEDATA);
        own->SetLiveCornerData(new UIDList(db, kBlue), 0);
        click->SetupTracker(view, nullptr, nullptr);
        qvh::test::TrackerDriver driver(click.get());
        const POINT at = GlobalAt(hit_test_fixture::kSpread1, {120, 100});
        ASSERT_TRUE(driver.Begin(at));
        click->AddRef();  // the tracking machinery took the reference the test had
        driver.End(at);
        EXPECT_EQ(Live()->GetRawMode(), s.mode);
        EXPECT_EQ(Live()->GetRecordedItem().GetUID(), kBlue);
    }
    // Without items the click is reported and changes nothing else.
    InterfacePtr<ITracker> bare(CreateObject2<ITracker>(kLiveModeSwitchBoss));
    bare->SetupTracker(view, nullptr, nullptr);
    qvh::AssertionLog::Clear();
    qvh::test::TrackerDriver driver(bare.get());
    const POINT at = GlobalAt(hit_test_fixture::kSpread1, {120, 100});
    ASSERT_TRUE(driver.Begin(at));
    bare->AddRef();
    driver.End(at);
    EXPECT_EQ(qvh::AssertionLog::Count("Invalid item list found"), 1);
}

} // namespace
