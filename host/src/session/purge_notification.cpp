// The session's purge notification (310) and drawing context.
#include "session/purge_notification.h"

#include <algorithm>
#include <vector>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "om/session.h"
#include "runtime/alloc.h"
#include "runtime/assert.h"
#include "session/drawing_context.h"
#include "testkit/hooks/runtime/alloc.h"
#include "testkit/hooks/session/purge_notification.h"

namespace qvh::detail {
namespace {

int16_t gPurgeStateForTesting = 0;

class PurgeNotification final : public CZQUnknown<IPurgeNotification>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    void RegisterPurgeProc(PurgeProc proc, void* data, int32_t flags) override {
        if (!proc) {
            QV_ASSERT_FAIL("IPurgeNotification::RegisterPurgeProc - nil procedure");
            return;
        }
        if (Find(proc, data) != fEntries.end()) {
            QV_ASSERT_FAIL("IPurgeNotification::RegisterPurgeProc - registered already");
            return;
        }
        fEntries.push_back({proc, data, flags, ++fNextSerial});
    }

    void UnregisterPurgeProc(PurgeProc proc, void* data) override {
        auto it = Find(proc, data);
        if (it != fEntries.end()) fEntries.erase(it);
    }

    int32_t GetRegistrationCount() const override { return static_cast<int32_t>(fEntries.size()); }
    int16_t GetPurgeState() const override { return fNotifying > 0 ? 1 : gPurgeStateForTesting; }

    void Notify(int32_t level) {
        ++fNotifying;
        struct Done {
            int32_t& depth;
            ~Done() { --depth; }
        } done{fNotifying};
        // Registrations made during the notification wait for the next one;
        // those removed before their turn are skipped.
        const uint64_t last = fNextSerial;
        std::vector<Entry> snapshot = fEntries;
        for (const Entry& entry : snapshot) {
            if (entry.serial > last) continue;
            auto it = std::find_if(fEntries.begin(), fEntries.end(),
                                   [&](const Entry& e) { return e.serial == entry.serial; });
            if (it == fEntries.end()) continue;
            entry.proc(level, entry.data);
        }
    }

private:
    struct Entry {
        PurgeProc proc;
        void* data;
        int32_t flags;
        uint64_t serial;
    };
    std::vector<Entry>::iterator Find(PurgeProc proc, void* data) {
        return std::find_if(fEntries.begin(), fEntries.end(),
                            [&](const Entry& e) { return e.proc == proc && e.data == data; });
    }

    std::vector<Entry> fEntries;
    uint64_t fNextSerial = 0;
    int32_t fNotifying = 0;
};

class SessionDrawingContext final : public CZQUnknown<ISessionDrawingContext>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void RecordDrawingWindow(int32_t mode, IZQUnknown* window) override {
        fMode = mode;
        fWindow = window;
        ++fRecords;
    }
    void ResetDrawingWindow(IZQUnknown*) override {
        fMode = kNoDrawingMode;
        fWindow = nullptr;
    }
    int32_t GetDrawingMode() const override { return fMode; }
    IZQUnknown* GetDrawingWindow() const override { return fWindow; }
    int32_t GetRecordCount() const override { return fRecords; }

    IZQUnknown* GetProgressWindow() const override { return fProgressWindow; }
    bool16 RegisterProgressWindow(IZQUnknown* window) override {
        if (!fProgressWindow) fProgressWindow = window;
        return window && fProgressWindow == window;
    }
    void ReleaseProgressWindow(IZQUnknown* window) override {
        if (window && fProgressWindow == window) fProgressWindow = nullptr;
    }

private:
    IZQUnknown* fProgressWindow = nullptr;
    int32_t fMode = kNoDrawingMode;
    IZQUnknown* fWindow = nullptr;
    int32_t fRecords = 0;
};

void Contribute(HostBossContribution& all) {
    RegisterHostImplementation<PurgeNotification>(kPurgeNotificationImpl);
    RegisterHostImplementation<SessionDrawingContext>(kSessionDrawingContextImpl);
    all.addIns.push_back({kSessionBoss,
                          {{IID_IPURGENOTIFICATION, kPurgeNotificationImpl},
                           {IID_ISESSIONDRAWINGCONTEXT, kSessionDrawingContextImpl}}});
}
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail

void qvh::NotifyPurge(int32_t level) {
    InterfacePtr<IPurgeNotification> purge(GetExecutionContextSession(), IID_IPURGENOTIFICATION);
    if (auto* host = dynamic_cast<detail::PurgeNotification*>(purge.get())) host->Notify(level);
}

void qvh::test::SetPurgeState(int16_t state) { detail::gPurgeStateForTesting = state; }
