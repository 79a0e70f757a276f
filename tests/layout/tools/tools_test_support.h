#pragma once
// Presses of the selection tools on the hit-test fixture, as the layout
// event handler makes them: the tracker of the active tool from the tracker
// factory, set up with the view, begun with a button-down at a point of the
// first spread. What the press started, the selection after it and the
// view's move tracker data are what a test checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../hittest/hit_test_fixture.h"
#include "doc/adornments.h"
#include "doc/item_shape.h"
#include "om/implementation_procs.h"
#include "om/session.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "widgets/event_handler.h"
#include "widgets/input_state.h"
#include "tracking/move_tracker_data.h"
#include "widgets/tools.h"
#include "tracking/tracking.h"
#include "testkit/adornments.h"
#include "testkit/host_hooks.h"

namespace tools_test {

using hit_test_fixture::HitTestFixture;

// Keys held at a press: the event reports them and the keyboard holds them.
enum Keys : uint32_t { kNone = 0, kShift = 1, kCommand = 2, kOption = 4 };

// An adornment that covers its item: hit wherever the rectangle meets the
// item's bounds as the view shows them.
using qvh::test::CoveringAdornment;
constexpr ImplementationID kCoveringAdornmentImpl{210390};
constexpr ClassID kLockAdornment{11445}, kTestOverlayAdornment{210391};

class ToolPressTest : public HitTestFixture {
protected:
    void SetUp() override {
        HitTestFixture::SetUp();
        qvh::test::RegisterTestImplementation<CoveringAdornment>(PluginID{210390}, kCoveringAdornmentImpl);
        fBosses.Define({{kLockAdornment, std::nullopt, {{IID_IADORNMENTSHAPE, kCoveringAdornmentImpl}}}});
        fBosses.AddIn(kAltTextOverlayAdornmentBoss, {{IID_IADORNMENTSHAPE, kCoveringAdornmentImpl}});
        qvh::SetTrackerStartedListener([this](const qvh::TrackerStarted& s) { started.push_back(s.className); });
        Utils<IToolboxUtils> toolbox;
        ASSERT_TRUE(toolbox && toolbox->SetActiveTool(kPointerToolBoss));
    }
    void TearDown() override {
        EndRunningTracker();
        qvh::SetTrackerStartedListener({});
        qvh::test::SetVirtualKeyPressed(kVirtualKeyShift, false);
        qvh::test::SetVirtualKeyPressed(kVirtualKeyControl, false);
        qvh::test::SetVirtualKeyPressed(kVirtualKeyAlt, false);
        qvh::test::SetMouseButtonDown(IEvent::kLeftButton, false);
        HitTestFixture::TearDown();
    }
    static void EndRunningTracker() {
        InterfacePtr<ITracker> running(qvh::QueryRunningTracker());
        if (running) running->AbortTracking(nullptr);
    }

    POINT GlobalAt(UID spread, ZQPoint inner) const {
        const ZQPoint g = view->WindowToGlobal(view->GetContentToWindowMatrix().Transform(OnPasteboard(spread, inner)));
        return POINT{static_cast<LONG>(std::lround(g.x)), static_cast<LONG>(std::lround(g.y))};
    }

    // A press of the tracker for `toolType` at `inner` of `spread`, the keys
    // both in the event and on the keyboard unless `eventOnly`; with `drag`
    // the pointer has already moved 5 pixels with the button held. Answers
    // what BeginTracking answered; `started` holds the trackers that began.
    bool16 Press(ZQPoint inner, uint32_t keys = kNone, UID spread = hit_test_fixture::kSpread1,
                 ClassID toolType = kPointerToolBoss, bool eventOnly = false, bool drag = false,
                 ITracker** keep = nullptr) {
        EndRunningTracker();
        started.clear();
        QLEvent press(IEvent::kLButtonDn, GlobalAt(spread, inner));
        press.buttons = IEvent::kLeftButton;
        press.shift = (keys & kShift) ? 1 : 0;
        press.command = (keys & kCommand) ? 1 : 0;
        press.optionAlt = (keys & kOption) ? 1 : 0;
        qvh::test::SetVirtualKeyPressed(kVirtualKeyShift, !eventOnly && (keys & kShift));
        qvh::test::SetVirtualKeyPressed(kVirtualKeyControl, !eventOnly && (keys & kCommand));
        qvh::test::SetVirtualKeyPressed(kVirtualKeyAlt, !eventOnly && (keys & kOption));
        qvh::test::SetMouseButtonDown(IEvent::kLeftButton, true);
        qvh::test::SetGlobalMouseLocation(POINT{press.global.x + (drag ? 5 : 0), press.global.y});
        InterfacePtr<ITrackerFactory> factory(GetExecutionContextSession(), IID_ITRACKERFACTORY);
        InterfacePtr<ITracker> tracker(factory ? factory->QueryTracker(kLayoutWidgetBoss, toolType) : nullptr);
        EXPECT_TRUE(tracker);
        if (!tracker) return 0;
        if (keep) {
            *keep = tracker.get();
            tracker->AddRef();
        }
        tracker->SetupTracker(view, nullptr, nullptr);
        const bool16 began = tracker->BeginTracking(&press);
        // A tracker that began belongs to the tracking machinery.
        if (began) tracker.forget();
        return began;
    }

    ILayoutSelectionSuite* Suite() {
        if (!fSuite) fSuite = fixture_window::QueryLayoutSelectionSuite(view);
        return fSuite.get();
    }
    // Selecting ends the drag a press left running first: a move tracker's
    // sequence, rolled back when it is aborted, would take the new
    // selection back with it.
    void Select(std::vector<UID> items) {
        EndRunningTracker();
        fixture_window::SelectItems(Suite(), db, items);
    }
    std::vector<UID> Selection() { return fixture_window::SelectedItems(view, db); }
    IMoveTrackerData* MoveData() {
        if (!fMoveData) fMoveData.reset(static_cast<IMoveTrackerData*>(view->QueryInterface(IID_IMOVETRACKERDATA)));
        return fMoveData.get();
    }
    static std::vector<UID> ListOf(const UIDList* list) {
        std::vector<UID> out;
        for (int32 i = 0; list && i < list->Length(); ++i) out.push_back(list->At(i));
        return out;
    }
    void Adorn(UID item, ClassID adornment) {
        InterfacePtr<IPageItemAdornmentList> list(
            static_cast<IPageItemAdornmentList*>(db->Instantiate(item, IID_IPAGEITEMADORNMENTLIST)));
        ASSERT_TRUE(list);
        list->AddAdornment(adornment, kAdornmentOrderOverItem);
    }

    std::vector<std::string> started;

private:
    InterfacePtr<ILayoutSelectionSuite> fSuite;
    InterfacePtr<IMoveTrackerData> fMoveData;
};

} // namespace tools_test
