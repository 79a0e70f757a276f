// The session's draw-event dispatcher: order, claims, re-entrant dispatch,
// registrations changing while a dispatch runs, and the handlers of the
// draw-event handler service registered at start-up.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "gfx/draw_events.h"
#include "gfx/graphics_data.h"
#include "ids/host_misc_ids.h"
#include "om/startup.h"
#include "runtime/shutdown_notifier.h"
#include "session/service_registry.h"
#include "../session/session_test_support.h"
#include "testkit/host_hooks.h"

namespace {

using session_test::RegisterTestImplementation;

// The expected logs below spell event IDs as numbers: 10500 is kEvent and 10518 is kOtherEvent.
constexpr uint32 kEvent = kBeforeItemDrawEvent;
constexpr uint32 kOtherEvent = kBeforeItemContentDrawEvent;

// A handler on no boss: logs "name:event " and answers `answer` after
// running `action`.
class ScriptedHandler final : public CZQUnknown<IDrwEvtHandler> {
public:
    // The log is held by reference, so the string must outlive the handler. Several handlers share
    // one string, which is how the tests see the order of calls between them.
    ScriptedHandler(std::string name, std::string& log) : CZQUnknown(nullptr), fName(std::move(name)), fLog(log) {}
    void Register(IDrwEvtDispatcher*) override {}
    void UnRegister(IDrwEvtDispatcher*) override {}
    bool16 HandleEvent(uint32 eventID, DrawEventData* data) override {
        // The name is logged and the record copied before the action runs. Events the action sends
        // therefore log after this entry, and changes it makes to the record do not show in
        // `received`.
        fLog += fName + ":" + std::to_string(eventID) + " ";
        received.push_back(*data);
        if (action) action(eventID, data);
        // Read after the action, so an action could still change the answer of its own call.
        return answer;
    }

    std::function<void(uint32, DrawEventData*)> action;
    bool16 answer = 0;
    std::vector<DrawEventData> received;

private:
    std::string fName;
    std::string& fLog;
};

// Handlers are freed with the fixture's members, after TearDown, so a test may end with handlers
// still registered. `log` is declared before `handlers` and so is destroyed after them, which
// keeps their references to it valid.
class DrawEventsTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        dispatcher = InterfacePtr<IDrwEvtDispatcher>(GetExecutionContextSession(), IID_IDRWEVTDISPATCHER);
        ASSERT_TRUE(dispatcher);
    }
    void TearDown() override {
        // The fixture's reference is given up before the base class tears down the host it came
        // from.
        dispatcher.reset();
        HostTest::TearDown();
    }
    // Each handler is allocated separately, so the returned reference and the pointer given to the
    // dispatcher stay good when the vector grows. They end with `handlers.clear()`, and a handler
    // must be unregistered before that.
    ScriptedHandler& Make(const std::string& name) {
        handlers.push_back(std::make_unique<ScriptedHandler>(name, log));
        return *handlers.back();
    }
    bool16 Send(uint32 eventID = kEvent) { return dispatcher->SendEvent(eventID, nullptr, nullptr, 0); }
    // The log of one send of `eventID`, cleared first.
    std::string LogOfSend(uint32 eventID = kEvent) {
        // What is returned covers this one send, including the events that handlers send from
        // within it.
        log.clear();
        Send(eventID);
        return log;
    }

    InterfacePtr<IDrwEvtDispatcher> dispatcher;
    std::string log;
    std::vector<std::unique_ptr<ScriptedHandler>> handlers;
};

TEST_F(DrawEventsTest, LowerPriorityFirstThenRegistrationOrder) {
    dispatcher->RegisterHandler(kEvent, &Make("c"), 2);
    dispatcher->RegisterHandler(kEvent, &Make("a1"), 1);
    dispatcher->RegisterHandler(kEvent, &Make("a2"), 1);
    // Priorities may be negative: -5 runs before the three handlers at 1, which keep the order a1,
    // a2, a3 although \"c\" at 2 was registered before them.
    dispatcher->RegisterHandler(kEvent, &Make("first"), -5);
    dispatcher->RegisterHandler(kEvent, &Make("a3"), 1);
    dispatcher->RegisterHandler(kOtherEvent, &Make("other"), 0);
    EXPECT_EQ(Send(), 0);
    EXPECT_EQ(log, "first:10500 a1:10500 a2:10500 a3:10500 c:10500 ");
    EXPECT_EQ(dispatcher->GetHandlerCount(kEvent), 5);
    EXPECT_EQ(dispatcher->GetHandlerCount(kOtherEvent), 1);
}

// With claimer 1, h0 answers 0 and the dispatch goes on, h1 answers 1 and ends it, and h2 is not
// called. Claimer 2 gives the same calls as no claimer at all, so only the result tells those two
// cases apart.
TEST_F(DrawEventsTest, TheFirstHandlerAnsweringTrueStopsTheDispatch) {
    struct Case {
        int claimer;  // -1: none
        const char* calls;
        bool16 result;
    };
    for (const Case& c : {Case{-1, "h0:10500 h1:10500 h2:10500 ", 0}, Case{0, "h0:10500 ", 1},
                          Case{1, "h0:10500 h1:10500 ", 1}, Case{2, "h0:10500 h1:10500 h2:10500 ", 1}}) {
        SCOPED_TRACE(c.claimer);
        handlers.clear();
        dispatcher->RegisterHandler(kEvent, &Make("h0"), 1);
        dispatcher->RegisterHandler(kEvent, &Make("h1"), 2);
        dispatcher->RegisterHandler(kEvent, &Make("h2"), 3);
        for (int i = 0; i < 3; ++i) handlers[i]->answer = i == c.claimer ? 1 : 0;
        log.clear();
        EXPECT_EQ(Send(), c.result);
        EXPECT_EQ(log, c.calls);
        // The dispatcher must let go of these pointers before the next round's `handlers.clear()`
        // frees the handlers.
        for (auto& h : handlers) dispatcher->UnRegisterHandler(kEvent, h.get());
    }
}

TEST_F(DrawEventsTest, EachHandlerGetsWhatTheSenderSent) {
    ScriptedHandler& a = Make("a");
    ScriptedHandler& b = Make("b");
    // This handler wipes the record it is given. The next one must still see the sender's values,
    // which holds only if a handler's changes do not carry over to the record the following
    // handler gets.
    a.action = [](uint32, DrawEventData* data) {  // a handler scribbling on its record
        data->object = nullptr;
        data->flags = 0;
        data->graphicsData = nullptr;
    };
    // Equal priorities run in registration order, so the handler that wipes its record runs before
    // the one that must not notice.
    dispatcher->RegisterHandler(kEvent, &a, 1);
    dispatcher->RegisterHandler(kEvent, &b, 1);
    GraphicsData gd;
    // Stands in as the drawn object only; it is not registered, and the test compares nothing but
    // its address.
    ScriptedHandler object("object", log);
    EXPECT_EQ(dispatcher->SendEvent(kEvent, &object, &gd, 0x1200), 0);
    for (ScriptedHandler* h : {&a, &b}) {
        ASSERT_EQ(h->received.size(), 1u);
        EXPECT_EQ(h->received[0].object, &object);
        EXPECT_EQ(h->received[0].flags, 0x1200u);
        EXPECT_EQ(h->received[0].graphicsData, &gd);
        // SendEvent takes no bounds, so handlers find a null pointer there.
        EXPECT_EQ(h->received[0].bounds, nullptr);
    }
}

TEST_F(DrawEventsTest, AnEventNobodyWatchesAnswersFalse) {
    ScriptedHandler& a = Make("a");
    // Were this handler called for the event it does not watch, the send would answer 1 instead of
    // 0.
    a.answer = 1;
    dispatcher->RegisterHandler(kEvent, &a, 1);
    EXPECT_EQ(dispatcher->SendEvent(kLayoutBeginDrawEvent, nullptr, nullptr, 0), 0);
    dispatcher->UnRegisterHandler(kEvent, &a);
    EXPECT_EQ(Send(), 0);  // every handler gone
    EXPECT_EQ(log, "");
    EXPECT_EQ(dispatcher->GetHandlerCount(kEvent), 0);
    // Removing a pair that is not registered, or naming an event without handlers, is a quiet
    // no-op: the assertion log must still be empty at the end.
    dispatcher->UnRegisterHandler(kEvent, &a);  // not registered: nothing
    dispatcher->UnRegisterHandler(12345, &a);
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(DrawEventsTest, NilAndDuplicateRegistrationsAreReportedAndRefused) {
    dispatcher->RegisterHandler(kEvent, nullptr, 1);
    EXPECT_EQ(qvh::AssertionLog::Count("nil handler"), 1) << qvh::test::AssertionTexts();
    EXPECT_EQ(dispatcher->GetHandlerCount(kEvent), 0);
    // Unregistering nil is reported too; the count of 2 includes the report from the registration
    // above.
    dispatcher->UnRegisterHandler(kEvent, nullptr);
    EXPECT_EQ(qvh::AssertionLog::Count("nil handler"), 2);
    EXPECT_EQ(Send(), 0);

    // A second registration of the pair keeps the first priority.
    ScriptedHandler& a = Make("a");
    dispatcher->RegisterHandler(kEvent, &a, 5);
    dispatcher->RegisterHandler(kEvent, &Make("b"), 3);
    // Refused, so `a` stays at priority 5 and runs after `b` at 3. Had the 1 replaced the 5, `a`
    // would come first in the log.
    dispatcher->RegisterHandler(kEvent, &a, 1);
    EXPECT_EQ(qvh::AssertionLog::Count("registered already"), 1) << qvh::test::AssertionTexts();
    EXPECT_EQ(dispatcher->GetHandlerCount(kEvent), 2);
    EXPECT_EQ(LogOfSend(), "b:10500 a:10500 ");
}

TEST_F(DrawEventsTest, AHandlerMaySendEventsWhileADispatchRuns) {
    ScriptedHandler& outer = Make("a");
    ScriptedHandler& b = Make("b");
    ScriptedHandler& c = Make("c");
    int depth = 0;
    // Starts at a value no handler here answers, so the final 0 shows that the nested send ran and
    // returned.
    bool16 innerAnswer = -1;
    outer.action = [&](uint32, DrawEventData*) {
        // The nested kEvent reaches this handler again; without the guard it would send without
        // end.
        if (depth++ > 0) return;
        innerAnswer = Send(kEvent);  // the same event, nested
        Send(kOtherEvent);
    };
    b.answer = 0;
    // `c` claims kOtherEvent. That ends only the nested dispatch of that event: the outer kEvent
    // still goes on to `b` and answers 0.
    c.answer = 1;
    dispatcher->RegisterHandler(kEvent, &outer, 1);
    dispatcher->RegisterHandler(kEvent, &b, 2);
    dispatcher->RegisterHandler(kOtherEvent, &c, 1);
    EXPECT_EQ(Send(), 0);
    // The outer dispatch calls a, whose nested kEvent calls a and b; then kOtherEvent calls c;
    // only then does the outer dispatch reach its own b.
    EXPECT_EQ(log, "a:10500 a:10500 b:10500 c:10518 b:10500 ");
    EXPECT_EQ(innerAnswer, 0);
}

// Each case sends twice. The first log shows the running dispatch: a later handler that is removed
// is skipped, while one that had its turn already stays in the log. The second shows who is left:
// after h2 removes h0, the first log still has all three and the next has h1 and h2.
TEST_F(DrawEventsTest, AHandlerUnregisteredDuringADispatchIsNotCalledAgain) {
    struct Case {
        const char* what;
        int unregistering;  // index of the handler that unregisters
        int unregistered;
        const char* during;
        const char* next;
    };
    for (const Case& c : {Case{"itself", 1, 1, "h0:10500 h1:10500 h2:10500 ", "h0:10500 h2:10500 "},
                          Case{"a later one", 0, 2, "h0:10500 h1:10500 ", "h0:10500 h1:10500 "},
                          Case{"an earlier one", 2, 0, "h0:10500 h1:10500 h2:10500 ", "h1:10500 h2:10500 "}}) {
        SCOPED_TRACE(c.what);
        handlers.clear();
        for (int i = 0; i < 3; ++i) dispatcher->RegisterHandler(kEvent, &Make("h" + std::to_string(i)), 1);
        ScriptedHandler* target = handlers[c.unregistered].get();
        handlers[c.unregistering]->action = [&, target](uint32, DrawEventData*) {
            dispatcher->UnRegisterHandler(kEvent, target);
        };
        EXPECT_EQ(LogOfSend(), c.during);
        // Without its action the handler changes no registrations in the second send, which then
        // shows just what the first one left.
        handlers[c.unregistering]->action = nullptr;
        EXPECT_EQ(LogOfSend(), c.next);
        // One of the three is gone already; removing it again does nothing.
        for (auto& h : handlers) dispatcher->UnRegisterHandler(kEvent, h.get());
    }
}

TEST_F(DrawEventsTest, AnUnregistrationInANestedDispatchHoldsForTheOuterOne) {
    ScriptedHandler& a = Make("a");
    ScriptedHandler& b = Make("b");
    ScriptedHandler& c = Make("c");
    bool nested = false;
    a.action = [&](uint32, DrawEventData*) {
        if (nested) return;
        // Set before the send, since the nested dispatch calls this handler again before Send
        // returns.
        nested = true;
        Send(kEvent);
    };
    // Runs twice, once in each dispatch; the second time `c` is no longer registered and the call
    // does nothing.
    b.action = [&](uint32, DrawEventData*) { dispatcher->UnRegisterHandler(kEvent, &c); };
    for (ScriptedHandler* h : {&a, &b, &c}) dispatcher->RegisterHandler(kEvent, h, 1);
    // Inner: a b (c gone); outer goes on with b, and never reaches c.
    EXPECT_EQ(LogOfSend(), "a:10500 a:10500 b:10500 b:10500 ");
}

// What counts is the registration, not the handler: `b` was registered when the dispatch began,
// but its new registration is made during it, so `b` is not called until the next send.
TEST_F(DrawEventsTest, AHandlerRegisteredDuringADispatchWaitsForTheNextOne) {
    ScriptedHandler& a = Make("a");
    ScriptedHandler& b = Make("b");
    ScriptedHandler& early = Make("early");
    a.action = [&](uint32, DrawEventData*) {
        dispatcher->RegisterHandler(kEvent, &early, 0);  // would come first
        dispatcher->UnRegisterHandler(kEvent, &b);       // and b again, at the end of its ties
        dispatcher->RegisterHandler(kEvent, &b, 1);
    };
    dispatcher->RegisterHandler(kEvent, &a, 1);
    dispatcher->RegisterHandler(kEvent, &b, 1);
    EXPECT_EQ(LogOfSend(), "a:10500 ");
    // Otherwise the second send would register `early` again, which is a duplicate.
    a.action = nullptr;
    EXPECT_EQ(LogOfSend(), "early:10500 a:10500 b:10500 ");
}

TEST_F(DrawEventsTest, CallsOffTheMainThreadAreReportedAndDoNothing) {
    ScriptedHandler& a = Make("a");
    ScriptedHandler& b = Make("b");
    // If the worker's send reached `a`, the answer would be 1 and the log would not be empty.
    a.answer = 1;
    dispatcher->RegisterHandler(kEvent, &a, 1);
    bool16 answer = -1;
    std::thread worker([&] {
        answer = Send();
        dispatcher->RegisterHandler(kEvent, &b, 0);
        dispatcher->UnRegisterHandler(kEvent, &a);
    });
    // The join makes it safe to read `answer` and the log here, as the worker wrote to them
    // without a lock.
    worker.join();
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(log, "");
    // One report for each of the three calls made on the worker.
    EXPECT_EQ(qvh::AssertionLog::Count("off the main thread"), 3) << qvh::test::AssertionTexts();
    // Neither registration call took effect: `b` at priority 0 would have logged first, and `a` is
    // still there.
    EXPECT_EQ(LogOfSend(), "a:10500 ");
}

// A handler on a boss whose only reference is dropped by the handler itself,
// after unregistering, while its HandleEvent runs.
class SelfReleasingHandler final : public CZQUnknown<IDrwEvtHandler>, public qvh::HostAllocated {
public:
    explicit SelfReleasingHandler(IZQUnknown* boss) : CZQUnknown(boss) {}
    ~SelfReleasingHandler() override { destroyed = true; }
    void Register(IDrwEvtDispatcher*) override {}
    void UnRegister(IDrwEvtDispatcher*) override {}
    bool16 HandleEvent(uint32 eventID, DrawEventData*) override {
        InterfacePtr<IDrwEvtDispatcher> dispatcher(GetExecutionContextSession(), IID_IDRWEVTDISPATCHER);
        // Unregistered first, so that the dispatcher's list no longer names the handler once its
        // boss is gone.
        dispatcher->UnRegisterHandler(eventID, this);
        Release();  // the owner's reference, the last one
        // Destruction must wait until HandleEvent has returned. The flag is kept in a static
        // because the test reads it after the object has gone.
        aliveAfterRelease = !destroyed;
        // Writes to a member after the release, so the object's memory must still be valid here.
        ++fCalls;  // still its own object
        return 0;
    }
    static inline bool destroyed = false;
    static inline bool aliveAfterRelease = false;

private:
    int fCalls = 0;
};

constexpr ClassID kSelfReleasingBoss{0xF0DE81};
constexpr ImplementationID kSelfReleasingImpl{0xF0DE81};

TEST_F(DrawEventsTest, AHandlerThatUnregistersAndLetsItsBossGoSurvivesItsCall) {
    RegisterTestImplementation<SelfReleasingHandler>(kSelfReleasingImpl);
    ASSERT_TRUE(fBosses.Merge(
        "draw-event-lifetime", {{kSelfReleasingBoss, std::nullopt, {{IID_IDRWEVTHANDLER, kSelfReleasingImpl}}}}));
    // Statics keep their values between runs of the test in one process.
    SelfReleasingHandler::destroyed = false;
    // The reference returned here is the one the handler releases itself, so the test does not
    // release it and must not use `handler` after the send.
    auto* handler = static_cast<IDrwEvtHandler*>(CreateObject(kSelfReleasingBoss, IID_IDRWEVTHANDLER));
    ASSERT_NE(handler, nullptr);
    dispatcher->RegisterHandler(kEvent, handler, 1);
    ScriptedHandler& after = Make("after");
    dispatcher->RegisterHandler(kEvent, &after, 2);
    // The dispatch goes on to the next handler after the first has gone. The self-releasing
    // handler writes no log entry, so only \"after\" appears.
    EXPECT_EQ(LogOfSend(), "after:10500 ");
    EXPECT_TRUE(SelfReleasingHandler::aliveAfterRelease);
    EXPECT_TRUE(SelfReleasingHandler::destroyed);
    EXPECT_EQ(dispatcher->GetHandlerCount(kEvent), 1);
}

// ---- handlers of the draw-event handler service, registered at start-up ----

constexpr uint32 kLeftOverEvent = kAfterItemDrawEvent;
constexpr ServiceID kSomeOtherService{0xF0DE90};
// The low byte of the class ID appears in the service log: 0x91 is 145, hence \"register-145\".
// The boss of the other service would show as 147.
constexpr ClassID kHandlerProviderBoss{0xF0DE91};
constexpr ClassID kHandlerlessProviderBoss{0xF0DE92};
constexpr ClassID kOtherServiceHandlerBoss{0xF0DE93};
constexpr ClassID kModuleStartupBoss{0xF0DE94};
constexpr ImplementationID kDrawServiceImpl{0xF0DE91};
constexpr ImplementationID kOtherServiceImpl{0xF0DE92};
constexpr ImplementationID kServiceHandlerImpl{0xF0DE93};
constexpr ImplementationID kModuleStartupImpl{0xF0DE94};

// The host creates the service objects and the shutdown notice is a plain function, so they report
// to the test through globals.
std::string gServiceLog;
// -1 means the notice never ran and -2 that it found no dispatcher, so a 0 shows that the
// dispatcher was there and had no handlers for the event.
int gLeftOverAtShutdownNotice = -1;
int gHandledAtShutdownNotice = -1;

class DrawService : public CServiceProvider {
public:
    using CServiceProvider::CServiceProvider;
    void GetName(std::string* name) override { *name = "TestDrawService"; }
    ServiceID GetServiceID() override { return kDrawEventHandlerService; }
    int32 IsPreferredProvider() override { return 0; }
    int32 GetProviderKind() override { return 0; }
};

// Differs from DrawService only in its service ID. Its boss carries the same handler, so that
// handler's absence from the log shows that providers are chosen by service.
class OtherService final : public DrawService {
public:
    using DrawService::DrawService;
    ServiceID GetServiceID() override { return kSomeOtherService; }
};

// Watches kEvent from Register on; its first event also makes it watch
// kLeftOverEvent, which UnRegister does not undo.
class ServiceHandler final : public CZQUnknown<IDrwEvtHandler>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Register(IDrwEvtDispatcher* dispatcher) override {
        gServiceLog += "register-" + std::to_string(GetClass(fBoss).Get() & 0xFF) + " ";
        dispatcher->RegisterHandler(kEvent, this, 1);
    }
    void UnRegister(IDrwEvtDispatcher* dispatcher) override {
        gServiceLog += "unregister ";
        dispatcher->UnRegisterHandler(kEvent, this);
    }
    bool16 HandleEvent(uint32 eventID, DrawEventData*) override {
        gServiceLog += "handle:" + std::to_string(eventID) + " ";
        InterfacePtr<IDrwEvtDispatcher> dispatcher(GetExecutionContextSession(), IID_IDRWEVTDISPATCHER);
        // Registers while kEvent is being dispatched. The check keeps kLeftOverEvent itself from
        // registering the pair a second time.
        if (eventID == kEvent) dispatcher->RegisterHandler(kLeftOverEvent, this, 1);
        return 0;
    }
};

// A module's start-up service: sends kEvent when it starts.
class ModuleStartup final : public CZQUnknown<IStartupShutdownService>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Startup() override {
        InterfacePtr<IDrwEvtDispatcher> dispatcher(GetExecutionContextSession(), IID_IDRWEVTDISPATCHER);
        gServiceLog += "module-start ";
        // \"handle:10500\" follows \"module-start\" in the log only if the service handlers were
        // registered before this runs.
        dispatcher->SendEvent(kEvent, nullptr, nullptr, 0);
    }
    void Shutdown() override { gServiceLog += "module-stop "; }
};

void AtShutdownNotice() {
    InterfacePtr<IDrwEvtDispatcher> dispatcher(GetExecutionContextSession(), IID_IDRWEVTDISPATCHER);
    gLeftOverAtShutdownNotice = dispatcher ? dispatcher->GetHandlerCount(kLeftOverEvent) : -2;
    gHandledAtShutdownNotice = dispatcher ? dispatcher->GetHandlerCount(kEvent) : -2;
}

TEST_F(DrawEventsTest, ServiceHandlersRegisterAtStartUpAndAreDroppedAtShutdown) {
    RegisterTestImplementation<DrawService>(kDrawServiceImpl);
    RegisterTestImplementation<OtherService>(kOtherServiceImpl);
    RegisterTestImplementation<ServiceHandler>(kServiceHandlerImpl);
    RegisterTestImplementation<ModuleStartup>(kModuleStartupImpl);
    ASSERT_TRUE(fBosses.Merge(
        "draw-event-services",
        {{kHandlerProviderBoss,
          std::nullopt,
          {{IID_ISERVICEPROVIDER, kDrawServiceImpl}, {IID_IDRWEVTHANDLER, kServiceHandlerImpl}}},
         {kHandlerlessProviderBoss, std::nullopt, {{IID_ISERVICEPROVIDER, kDrawServiceImpl}}},
         {kOtherServiceHandlerBoss,
          std::nullopt,
          {{IID_ISERVICEPROVIDER, kOtherServiceImpl}, {IID_IDRWEVTHANDLER, kServiceHandlerImpl}}},
         {kModuleStartupBoss, std::nullopt, {{IID_ISTARTUPSHUTDOWNSERVICE, kModuleStartupImpl}}}}));
    gServiceLog.clear();
    EXPECT_EQ(dispatcher->GetHandlerCount(kEvent), 0);  // nothing before start-up

    host().RunStartupServices();
    // Registered before the module's start-up service runs; the provider of
    // another service is left alone, the provider without a handler reported.
    EXPECT_EQ(gServiceLog, "register-145 module-start handle:10500 ");
    EXPECT_EQ(dispatcher->GetHandlerCount(kEvent), 1);
    // The report is for kHandlerlessProviderBoss, which offers the service without a handler;
    // start-up carries on past it.
    EXPECT_EQ(qvh::AssertionLog::Count("carries no IDrwEvtHandler"), 1) << qvh::test::AssertionTexts();
    EXPECT_EQ(dispatcher->GetHandlerCount(kLeftOverEvent), 1);

    BaseShutdownNotifierHelper notifier(kShutdownNotifierService);
    ASSERT_EQ(notifier.Register(&AtShutdownNotice), 1);
    gServiceLog.clear();
    // The fixture's reference must not outlast the host's shutdown. TearDown resets the pointer
    // again, which does nothing once it is empty.
    dispatcher.reset();
    host().Shutdown();
    // After every module's shutdown service; what the handler left is dropped
    // before the modules go.
    EXPECT_EQ(gServiceLog, "module-stop unregister ");
    // kEvent is removed by the handler's own UnRegister. kLeftOverEvent is not, so the 0 below
    // shows that shutdown drops remaining registrations itself, before the notice is sent.
    EXPECT_EQ(gHandledAtShutdownNotice, 0);
    EXPECT_EQ(gLeftOverAtShutdownNotice, 0);
}

} // namespace
