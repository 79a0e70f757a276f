#pragma once
// Widgets for the toolkit tests: a control that paints a flat colour and
// records its paints, a panel that records what it is told, and an event
// handler that records events and can take the key focus.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "host/host.h"
#include "om/implementation_procs.h"
#include "om/object_model.h"
#include "om/registry.h"
#include "om/session.h"
#include "runtime/clock.h"
#include "testkit/testkit.h"
#include "toolkit/inkloom.h"
#include "toolkit/ql_utils.h"
#include "toolkit/ui_node.h"
#include "toolkit/ui_window.h"
#include "widgets/event_handler.h"
#include "widgets/input_state.h"
#include "widgets/hosted_widget.h"
#include "widgets/panel_control_data.h"
#include "widgets/tips.h"
#include "widgets/widget_parent.h"
#include "testkit/host_hooks.h"

namespace toolkit_test {

constexpr PluginID kTestPlugin{0xF0D801};
constexpr ImplementationID kPaintWidgetImpl{0xF0D801};
constexpr ImplementationID kRecordingPanelImpl{0xF0D802};
constexpr ImplementationID kRecordingHandlerImpl{0xF0D803};
constexpr ClassID kPaintWidgetBoss{0xF0D801};
constexpr ClassID kRecordingPanelBoss{0xF0D802};

// Paints its whole frame in `color` (0xRRGGBB).
class PaintWidget : public QLControlView {
public:
    using QLControlView::QLControlView;
    void QL_Draw(inkloom::Inkloom* drawer) const override {
        ++draws;
        clips.push_back(drawer->GetSurface()->GetClipBounds());
        const ZQRect f = GetFrame();
        drawer->FillRect(0, 0, static_cast<float>(f.Width()), static_cast<float>(f.Height()), color);
    }
    uint32_t color = 0xFF0000;
    mutable int draws = 0;
    mutable std::vector<inkloom::IntRect> clips;
};

// Records post-create, visibility notices and window events.
class RecordingPanel : public QLPanelView {
public:
    using QLPanelView::QLPanelView;
    void DoPostCreate() override {
        Log().push_back("post-create " + std::to_string(GetWidgetID().Get()));
        QLPanelView::DoPostCreate();
    }
    void WindowActivated() override {
        Log().push_back("activated " + std::to_string(GetWidgetID().Get()));
        QLPanelView::WindowActivated();
    }
    void ParentsVisibleStateChanged(bool16 visible) override {
        Log().push_back("parent visible " + std::to_string(GetWidgetID().Get()) + " " + std::to_string(visible));
    }
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
};

// Takes the key focus (and Tab) when `wantsFocus`; records the events it got
// and handles those of `handledType`.
class RecordingHandler : public CEventHandler {
public:
    using CEventHandler::CEventHandler;
    bool16 LButtonDn(IEvent* e) override { return Note(e); }
    bool16 MouseWheel(IEvent* e) override { return Note(e); }
    bool16 KeyDown(IEvent* e) override { return Note(e); }
    bool16 CanHaveKeyFocus() const override { return wantsFocus; }
    bool16 WantsTabKeyFocus() const override { return wantsFocus; }
    bool16 Note(IEvent* e) {
        events.push_back(e->GetType());
        return e->GetType() == handledType ? 1 : 0;
    }
    bool16 wantsFocus = 1;
    IEvent::EventType handledType = IEvent::kNull;
    std::vector<IEvent::EventType> events;
};

inline void DefineToolkitTestBosses(qvh::test::BossScopes& scopes) {
    InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
    ASSERT_TRUE(om);
    if (!qvh::FindImplementation(kPaintWidgetImpl)) {
        om->RegisterImplementation(kTestPlugin, kPaintWidgetImpl, &CreateImplementation<PaintWidget>, &DestroyImplementation<PaintWidget>,
                                   &SizeOfImplementation<PaintWidget>, nullptr, nullptr, nullptr);
        om->RegisterImplementation(kTestPlugin, kRecordingPanelImpl, &CreateImplementation<RecordingPanel>,
                                   &DestroyImplementation<RecordingPanel>, &SizeOfImplementation<RecordingPanel>, nullptr, nullptr, nullptr);
        om->RegisterImplementation(kTestPlugin, kRecordingHandlerImpl, &CreateImplementation<RecordingHandler>,
                                   &DestroyImplementation<RecordingHandler>, &SizeOfImplementation<RecordingHandler>, nullptr, nullptr, nullptr);
    }
    scopes.Define({{kPaintWidgetBoss,
                    std::nullopt,
                    {{IID_ICONTROLVIEW, kPaintWidgetImpl},
                     {IID_IWIDGETPARENT, kHostWidgetParentImpl},
                     {IID_IEVENTHANDLER, kRecordingHandlerImpl}}},
                   {kRecordingPanelBoss,
                    std::nullopt,
                    {{IID_ICONTROLVIEW, kRecordingPanelImpl},
                     {IID_IWIDGETPARENT, kHostWidgetParentImpl},
                     {IID_IPANELCONTROLDATA, kHostPanelControlDataImpl},
                     {IID_IEVENTHANDLER, kRecordingHandlerImpl}}}});
}

inline InterfacePtr<IControlView> NewView(ClassID boss) {
    return InterfacePtr<IControlView>(CreateObject2<IControlView>(boss));
}

template <typename T>
T* As(IControlView* view) {
    return dynamic_cast<T*>(view);
}

inline RecordingHandler* HandlerOf(IZQUnknown* view) {
    InterfacePtr<IEventHandler> handler(view, IID_IEVENTHANDLER);
    return dynamic_cast<RecordingHandler*>(handler.get());
}

// Adds `child` to `panel` with `frame`.
inline void Add(IControlView* panel, IControlView* child, const ZQRect& frame, WidgetID id = WidgetID{0}) {
    child->SetFrame(frame, 0);
    InterfacePtr<IPanelControlData> data(panel, IID_IPANELCONTROLDATA);
    ASSERT_TRUE(data);
    data->AddWidget(child, id, -1);
}

class ToolkitTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        DefineToolkitTestBosses(fBosses);
        RecordingPanel::Log().clear();
    }
};

// The pixels of `window`, row by row.
inline std::vector<uint32_t> Pixels(const qelui::ui::UI_Window& window) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < window.GetPixelHeight(); ++y)
        for (int x = 0; x < window.GetPixelWidth(); ++x) pixels.push_back(window.GetPixel(x, y));
    return pixels;
}

// A host of its own on a manual clock (at 1,000 ms to begin with) with the
// toolkit's test widgets defined, for tests that let time pass.
class ClockedToolkitTest : public ::testing::Test {
protected:
    void SetUp() override {
        qvh::HostConfig config;
        config.printAssertions = false;
        config.clock = &clock;
        host = std::make_unique<qvh::Host>(config);
        DefineToolkitTestBosses(toolkitBosses);
    }
    void TearDown() override {
        toolkitBosses.Clear();
        host.reset();
    }

    qvh::ManualClock clock{1000};
    std::unique_ptr<qvh::Host> host;
    qvh::test::BossScopes toolkitBosses;
};

// --- a widget that hears every event -----------------------------------------

// What the input widget's handler received, with the host's input state at
// that moment.
struct Received {
    IEvent::EventType type = IEvent::kNull;
    POINT global{};
    ZQPoint wheel{};
    int32 virtualKey = 0;
    char16_t character = 0;
    bool shift = false, command = false, optionAlt = false, released = false;
    // The input state while the event was handled.
    bool shiftHeld = false, commandHeld = false, optionHeld = false, spaceHeld = false, buttonDown = false;
    POINT mouse{};
    int32 gestureKind = 0;
};

inline std::vector<Received>& Log() {
    static std::vector<Received> log;
    return log;
}

// Handles every event it is given, and takes the key focus.
class AllEventsHandler : public CEventHandler {
public:
    using CEventHandler::CEventHandler;
    bool16 LButtonDn(IEvent* e) override { return Note(e); }
    bool16 LButtonUp(IEvent* e) override { return Note(e); }
    bool16 RButtonDn(IEvent* e) override { return Note(e); }
    bool16 RButtonUp(IEvent* e) override { return Note(e); }
    bool16 ButtonDblClk(IEvent* e) override { return Note(e); }
    bool16 ButtonTrplClk(IEvent* e) override { return Note(e); }
    bool16 MouseMove(IEvent* e) override { return Note(e); }
    bool16 MouseDrag(IEvent* e) override { return Note(e); }
    bool16 MouseWheel(IEvent* e) override { return Note(e); }
    bool16 GestureEvent(IEvent* e) override { return Note(e); }
    bool16 KeyDown(IEvent* e) override { return Note(e); }
    bool16 KeyUp(IEvent* e) override { return Note(e); }
    bool16 CanHaveKeyFocus() const override { return 1; }

private:
    bool16 Note(IEvent* e) {
        Received r;
        r.type = e->GetType();
        r.global = e->GlobalWhere();
        e->GetMouseWheelAmount(r.wheel, 0);
        r.virtualKey = e->GetVirtualKey();
        r.character = e->GetChar();
        r.shift = e->ShiftKeyDown();
        r.command = e->CmdKeyDown();
        r.optionAlt = e->OptionAltKeyDown();
        r.released = e->IsMouseButtonReleased();
        r.shiftHeld = IsShiftKeyPressed();
        r.commandHeld = IsCommandKeyPressed();
        r.optionHeld = IsOptionAltKeyPressed();
        r.spaceHeld = IsSpaceKeyPressed();
        r.buttonDown = IsMouseButtonDown();
        r.mouse = GetGlobalMouseLocation();
        r.gestureKind = e->GetGestureKind();
        Log().push_back(r);
        if (onEvent) onEvent(r);
        return 1;
    }

public:
    // Called after each event is noted (tests start timers or trackers there).
    static inline std::function<void(const Received&)> onEvent;
};

constexpr PluginID kInputTestPlugin{0xF0CE41};
constexpr ImplementationID kAllEventsHandlerImpl{0xF0CE41};
constexpr ClassID kInputWidgetBoss{0xF0CE41};

// A widget boss that paints red (PaintWidget) and hears every event,
// defined for the time of `scopes`.
inline void DefineInputWidget(qvh::test::BossScopes& scopes) {
    InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
    ASSERT_TRUE(om);
    if (!qvh::FindImplementation(kAllEventsHandlerImpl))
        om->RegisterImplementation(kInputTestPlugin, kAllEventsHandlerImpl, &CreateImplementation<AllEventsHandler>,
                                   &DestroyImplementation<AllEventsHandler>, &SizeOfImplementation<AllEventsHandler>,
                                   nullptr, nullptr, nullptr);
    scopes.Define({{kInputWidgetBoss,
                    std::nullopt,
                    {{IID_ICONTROLVIEW, kPaintWidgetImpl},
                     {IID_IWIDGETPARENT, kHostWidgetParentImpl},
                     {IID_IEVENTHANDLER, kAllEventsHandlerImpl}}}});
}

// --- a widget with a tip of its own -------------------------------------------

constexpr ImplementationID kWidgetTipImpl{0xF0D8A1};
constexpr ClassID kTippedWidgetBoss{0xF0D8A1};

// The tip of the tipped widget: whatever the test puts here.
inline std::string& TippedWidgetText() {
    static std::string text;
    return text;
}

// Whether the tipped widget's tip follows the pointer.
inline bool& TippedWidgetFollows() {
    static bool follows = false;
    return follows;
}

class WidgetTip : public AbstractTip {
public:
    using AbstractTip::AbstractTip;
    ZQString GetTipText() override { return ZQString(TippedWidgetText()); }
    bool16 UpdateToolTipOnMouseMove() override { return TippedWidgetFollows() ? 1 : 0; }
};

// A widget that paints its frame and has a tip, "Fit the page in the
// window" until the test says otherwise.
inline void DefineTippedWidget(qvh::test::BossScopes& scopes) {
    InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
    ASSERT_TRUE(om);
    if (!qvh::FindImplementation(kWidgetTipImpl))
        om->RegisterImplementation(kTestPlugin, kWidgetTipImpl, &CreateImplementation<WidgetTip>,
                                   &DestroyImplementation<WidgetTip>, &SizeOfImplementation<WidgetTip>, nullptr,
                                   nullptr, nullptr);
    scopes.Define({{kTippedWidgetBoss,
                    std::nullopt,
                    {{IID_ICONTROLVIEW, kPaintWidgetImpl},
                     {IID_IWIDGETPARENT, kHostWidgetParentImpl},
                     {IID_ITIP, kWidgetTipImpl}}}});
    TippedWidgetText() = "Fit the page in the window";
    TippedWidgetFollows() = false;
}

} // namespace toolkit_test
