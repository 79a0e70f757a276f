#pragma once
// Test responders to document signals, and the service providers that make
// a boss one: each responder records what it heard and answers as told.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/alloc.h"
#include "session/service_registry.h"
#include "win/document_window.h"
#include "testkit/host_hooks.h"

namespace qvh::test {

// Every document signal the test responders heard, in order (the test
// clears it).
inline std::vector<DocumentSignal>& HeardSignals() {
    static std::vector<DocumentSignal> heard;
    return heard;
}

// Records the signal and answers `kAnswer` (kCancel refuses what it is told of).
template <ErrorCode kAnswer>
class RecordingSignalResponder : public CZQUnknown<IDocumentSignalResponder>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ErrorCode Respond(const DocumentSignal& signal) override {
        HeardSignals().push_back(signal);
        return kAnswer;
    }
};

// Makes its boss a provider of the service `kService`.
template <uint32_t kService>
class SignalServiceProvider : public CServiceProvider {
public:
    using CServiceProvider::CServiceProvider;
    void GetName(std::string* name) override { *name = "test signal responder"; }
    ServiceID GetServiceID() override { return ServiceID{kService}; }
    int32 IsPreferredProvider() override { return 0; }
    int32 GetProviderKind() override { return 0; }
};

} // namespace qvh::test
