#pragma once
// Small bosses for the session tests: a "part" boss that answers the parts an
// active context names (view 1537, document 3586, selection 386, workspace
// 8705) with counted marker objects, a "window" boss with its own active
// context and subject, and registration of test implementations.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "om/implementation_procs.h"
#include "ids/host_impl_ids.h"
#include "om/object_model.h"
#include "om/registry.h"
#include "om/session.h"
#include "runtime/alloc.h"
#include "testkit/testkit.h"
#include "testkit/host_hooks.h"

namespace session_test {

constexpr PluginID kTestPlugin{0xF02F00};
constexpr ZQIID kViewPart{1537};
constexpr ZQIID kSelectionPart{386};
constexpr ClassID kPartBoss{0xF02E01};
constexpr ClassID kWindowBoss{0xF02E02};
constexpr ImplementationID kMarkerImpl{0xF02E01};

// One object per part interface of a part boss; counts the live ones.
class Marker : public CZQUnknown<IZQUnknown>, public qvh::HostAllocated {
public:
    explicit Marker(IZQUnknown* boss) : CZQUnknown(boss) { ++live; }
    ~Marker() override { --live; }
    static inline int live = 0;
};


// Registers `T` under `impl` for the test plug-in (once per process).
template <typename T>
void RegisterTestImplementation(ImplementationID impl) {
    if (qvh::FindImplementation(impl)) return;
    InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
    ASSERT_TRUE(om);
    om->RegisterImplementation(kTestPlugin, impl, &CreateImplementation<T>, &DestroyImplementation<T>, nullptr, nullptr, nullptr, nullptr);
}

// A host test with the part and window bosses merged under the module
// `module` for the test's duration.
class SessionTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        RegisterTestImplementation<Marker>(kMarkerImpl);
        Marker::live = 0;
        ASSERT_TRUE(fBosses.Merge(
            "session-tests",
            {{kPartBoss,
              std::nullopt,
              {{kViewPart, kMarkerImpl},
               {IID_IDOCUMENT, kMarkerImpl},
               {kSelectionPart, kMarkerImpl},
               {IID_IWORKSPACE, kMarkerImpl}}},
             {kWindowBoss, std::nullopt, {{IID_IACTIVECONTEXT, kActiveContextImpl}, {IID_ISUBJECT, kHostSubjectImpl}}}}));
    }
    void TearDown() override {
        HostTest::TearDown();
        EXPECT_EQ(Marker::live, 0) << "every part was released";
    }
    static InterfacePtr<IZQUnknown> NewPart() { return InterfacePtr<IZQUnknown>(CreateObject(kPartBoss, IID_IZQUNKNOWN)); }
    // The part boss's interface `iid`, without a reference (the boss keeps it).
    static IZQUnknown* PartAs(IZQUnknown* part, ZQIID iid) {
        InterfacePtr<IZQUnknown> answer(part, iid);
        return answer.get();
    }
};

} // namespace session_test
