// The session's draw-event dispatcher and the host start-up service
// that registers the handlers of the draw-event handler service.
#include "gfx/draw_events.h"

#include <algorithm>
#include <map>
#include <vector>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "om/object_model.h"
#include "om/session.h"
#include "om/startup.h"
#include "runtime/alloc.h"
#include "runtime/assert.h"
#include "runtime/threading.h"
#include "session/service_registry.h"

namespace qvh::detail {
namespace {

// Host-chosen (draw events: 0xF0DE00-0xF0DE0F).
constexpr ClassID kDrawEventHandlerStartupBoss{0xF0DE01};

bool OnMainThread(const char* what) {
    if (QVThreading::IsMainThreadDomain()) return true;
    ReportAssertionF(__FILE__, __LINE__, "%s off the main thread: QVThreading::IsMainThreadDomain()", what);
    return false;
}

class DrwEvtDispatcher final : public CZQUnknown<IDrwEvtDispatcher>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    void RegisterHandler(uint32 eventID, IDrwEvtHandler* handler, int32 priority) override {
        if (!OnMainThread("IDrwEvtDispatcher::RegisterHandler")) return;
        if (!handler) {
            ReportAssertionF(__FILE__, __LINE__, "IDrwEvtDispatcher::RegisterHandler - nil handler for event %u",
                             eventID);
            return;
        }
        std::vector<Entry>& entries = fHandlers[eventID];
        if (Find(entries, handler) != entries.end()) {
            ReportAssertionF(__FILE__, __LINE__,
                             "IDrwEvtDispatcher::RegisterHandler - handler registered already for event %u", eventID);
            return;
        }
        // After every entry of a lower or equal priority: ties keep the
        // registration order.
        auto at = std::upper_bound(entries.begin(), entries.end(), priority,
                                   [](int32 p, const Entry& e) { return p < e.priority; });
        entries.insert(at, Entry{handler, priority, ++fNextSerial});
    }

    void UnRegisterHandler(uint32 eventID, IDrwEvtHandler* handler) override {
        if (!OnMainThread("IDrwEvtDispatcher::UnRegisterHandler")) return;
        if (!handler) {
            ReportAssertionF(__FILE__, __LINE__, "IDrwEvtDispatcher::UnRegisterHandler - nil handler for event %u",
                             eventID);
            return;
        }
        auto list = fHandlers.find(eventID);
        if (list == fHandlers.end()) return;
        auto it = Find(list->second, handler);
        if (it == list->second.end()) return;
        list->second.erase(it);
        if (list->second.empty()) fHandlers.erase(list);
    }

    bool16 FilterItem(IZQUnknown* shape, GraphicsData* data, uint32 flags) override {
        return SendEvent(kHitTestItemDrawEvent, shape, data, flags);
    }

    bool16 SendEvent(uint32 eventID, IZQUnknown* object, GraphicsData* data, uint32 flags) override {
        if (!OnMainThread("IDrwEvtDispatcher::SendEvent")) return 0;
        auto list = fHandlers.find(eventID);
        if (list == fHandlers.end()) return 0;
        // The handlers registered when the dispatch starts, in order. Each
        // is asked only while it is still registered under the same serial:
        // one unregistered meanwhile is left out, one registered meanwhile
        // (again or for the first time) has a newer serial and is not here.
        const std::vector<Entry> order = list->second;
        const DrawEventData sent{object, flags, data, nullptr};
        for (const Entry& entry : order) {
            if (!IsRegistered(eventID, entry.serial)) continue;
            DrawEventData copy = sent;
            // The boss stays while its handler runs, even if the handler
            // unregisters itself and its owner lets it go meanwhile.
            entry.handler->AddRef();
            const bool16 claimed = entry.handler->HandleEvent(eventID, &copy);
            entry.handler->Release();
            if (claimed) return 1;
        }
        return 0;
    }

    int32 GetHandlerCount(uint32 eventID) const override {
        auto list = fHandlers.find(eventID);
        return list == fHandlers.end() ? 0 : static_cast<int32>(list->second.size());
    }

    // At shutdown, after the service's handlers unregistered: what is left
    // would point into modules about to unload.
    void DropAll() { fHandlers.clear(); }

private:
    struct Entry {
        IDrwEvtHandler* handler;  // not counted
        int32 priority;
        uint64_t serial;          // grows with every registration
    };

    static std::vector<Entry>::iterator Find(std::vector<Entry>& entries, IDrwEvtHandler* handler) {
        return std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.handler == handler; });
    }

    bool IsRegistered(uint32 eventID, uint64_t serial) const {
        auto list = fHandlers.find(eventID);
        if (list == fHandlers.end()) return false;
        return std::any_of(list->second.begin(), list->second.end(),
                           [&](const Entry& e) { return e.serial == serial; });
    }

    std::map<uint32, std::vector<Entry>> fHandlers;  // by event, in dispatch order
    uint64_t fNextSerial = 0;
};

// Runs first of the start-up services (the host's bosses are merged before
// any module's) and so shuts down last.
class DrawEventHandlerStartup final : public CZQUnknown<IStartupShutdownService>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    void Startup() override {
        ISession* session = GetExecutionContextSession();
        InterfacePtr<IDrwEvtDispatcher> dispatcher(session, IID_IDRWEVTDISPATCHER);
        InterfacePtr<IServiceRegistry> registry(session, IID_ISERVICEREGISTRY);
        if (!dispatcher || !registry) return;
        const int32 count = registry->GetServiceProviderCount(kDrawEventHandlerService);
        for (int32 n = 0; n < count; ++n) {
            InterfacePtr<IZQUnknown> provider(registry->QueryNthServiceProvider(kDrawEventHandlerService, n));
            InterfacePtr<IDrwEvtHandler> handler(provider.get(), IID_IDRWEVTHANDLER);
            if (!handler) {
                ReportAssertionF(__FILE__, __LINE__,
                                 "draw-event handler service: the provider %s carries no IDrwEvtHandler",
                                 GetClass(provider.get()).ToString().c_str());
                continue;
            }
            handler->Register(dispatcher.get());
            fHandlers.push_back(std::move(handler));
        }
    }

    void Shutdown() override {
        InterfacePtr<IDrwEvtDispatcher> dispatcher(GetExecutionContextSession(), IID_IDRWEVTDISPATCHER);
        for (auto it = fHandlers.rbegin(); it != fHandlers.rend(); ++it)
            if (dispatcher) (*it)->UnRegister(dispatcher.get());
        fHandlers.clear();
        if (auto* host = dynamic_cast<DrwEvtDispatcher*>(dispatcher.get())) host->DropAll();
    }

private:
    std::vector<InterfacePtr<IDrwEvtHandler>> fHandlers;  // the ones registered, in provider order
};

void Contribute(HostBossContribution& all) {
    RegisterHostImplementation<DrwEvtDispatcher>(kDrwEvtDispatcherImpl);
    RegisterHostImplementation<DrawEventHandlerStartup>(kDrawEventHandlerStartupImpl);
    all.addIns.push_back({kSessionBoss, {{IID_IDRWEVTDISPATCHER, kDrwEvtDispatcherImpl}}});
    all.bosses.push_back(
        {kDrawEventHandlerStartupBoss, std::nullopt, {{IID_ISTARTUPSHUTDOWNSERVICE, kDrawEventHandlerStartupImpl}}});
}
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail
