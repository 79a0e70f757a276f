#pragma once
// Connects a suite of the layout selection to its selection's extension
// notifications: an ISelectionExtension on the same boss that finds the
// suite `Suite` (its interface Suite::kSuiteIID) at each notification and
// asks for it again when another selection's suite is asked through it. The
// suites it connects keep nothing between calls, so there is nothing to
// start, refresh or stop beyond finding the suite.
#include "om/unknown.h"
#include "runtime/alloc.h"
#include "runtime/assert.h"
#include "sel/editing_suites.h"

template <typename Suite>
class SelectionExt : public CZQUnknown<ISelectionExtension>, public qvh::HostAllocated {
public:
    explicit SelectionExt(IZQUnknown* boss) : CZQUnknown(boss) {}

    void Startup() override { InterfacePtr<IZQUnknown> suite(QuerySuite()); }
    void SelectionAttributeChanged(void* broadcastData) override {
        InterfacePtr<IZQUnknown> suite(QuerySuite());
        if (suite && !broadcastData) QV_ASSERT_FAIL("%s", Suite::kAttributeChangedWithoutData);
    }
    void HandleIntegratorSuiteMessage(void*, void*, void*, void* fourth, void*, void*,
                                      ISelectionSuiteRequest* asked) override {
        ZQIID iid = Suite::kSuiteIID;
        InterfacePtr<IZQUnknown> suite(asked ? asked->QuerySuite(iid, 1, fourth) : nullptr);
        if (!suite) QV_ASSERT_FAIL("%s", kNilSuite);
    }
    int32 SelectionChanged() override {
        InterfacePtr<IZQUnknown> suite(QuerySuite());
        if (!suite) QV_ASSERT_FAIL("%s", kNilSuite);
        return 0;
    }
    void SelectionIdle() override {
        InterfacePtr<IZQUnknown> suite(QuerySuite());
        if (!suite) QV_ASSERT_FAIL("%s", kNilSuite);
    }
    void Shutdown() override { InterfacePtr<IZQUnknown> suite(QuerySuite()); }

private:
    static constexpr const char* kNilSuite = "nil suite in selection extention template.";
    IZQUnknown* QuerySuite() const { return fBoss ? fBoss->QueryInterface(Suite::kSuiteIID) : nullptr; }
};
