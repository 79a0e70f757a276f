// Scripting's view of the layout selection on the hit-test fixture: its
// items as script objects, and selecting items named by script objects with
// the codes for items that share no container.
#include "editing_fixture.h"

#include "sel/editing_suites.h"

namespace {

using namespace editing_fixture;

class LayoutScriptSuiteTest : public EditingTest {
protected:
    void SetUp() override {
        EditingTest::SetUp();
        if (HasFatalFailure()) return;
        script.reset(static_cast<IScriptSelectionSuite*>(csb->QueryInterface(IID_ISCRIPTSELECTIONSUITE)));
        ASSERT_TRUE(script);
    }
    void TearDown() override {
        Release(objects);
        script.reset();
        EditingTest::TearDown();
    }
    static void Release(ScriptObjectList& list) {
        for (IZQUnknown* o : list) o->Release();
        list.clear();
    }
    // Script objects of the fixture's objects, each with a reference the list holds.
    ScriptObjectList Objects(std::initializer_list<UID> uids) const {
        ScriptObjectList list;
        for (UID uid : uids) list.push_back(db->Instantiate(uid, IID_ISCRIPT));
        return list;
    }
    static std::vector<UID> UIDs(const ScriptObjectList& list) {
        std::vector<UID> out;
        for (IZQUnknown* o : list) out.push_back(::GetUID(o));
        return out;
    }
    InterfacePtr<IScriptSelectionSuite> script;
    ScriptObjectList objects;
};

TEST_F(LayoutScriptSuiteTest, TheSelectionAndItsKeyObjectAsScriptObjects) {
    Select({kBlue, kOpenPath});
    ASSERT_EQ(script->GetSelectionScriptObjects(objects), kSuccess);
    EXPECT_EQ(UIDs(objects), (std::vector<UID>{kBlue, kOpenPath}));
    Release(objects);
    target->SetKeyObject(kInvalidUIDRef);
    ASSERT_EQ(script->GetKeyScriptObject(objects), kSuccess);
    EXPECT_TRUE(objects.empty());
    target->SetKeyObject(UIDRef(db, kOpenPath));
    ASSERT_EQ(script->GetKeyScriptObject(objects), kSuccess);
    EXPECT_EQ(UIDs(objects), std::vector<UID>{kOpenPath});
}

TEST_F(LayoutScriptSuiteTest, SelectingScriptObjectsAnswersWithTheSelectionCodes) {
    struct Case {
        std::vector<UID> current;   // the selection before
        std::vector<UID> offered;   // the script objects
        int32 mode;
        ErrorCode result;
        std::vector<UID> selected;  // the receiver's items after
        std::vector<UID> left;      // the objects left in the list
    };
    const UID spread{100}, page{101};
    const std::vector<Case> cases = {
        // Spreads and pages are not page items: nothing is taken.
        {{kBlue}, {spread, page}, 0, kSuccess, {kBlue}, {spread, page}},
        // Items of two spreads share no container.
        {{kBlue}, {kUnfilled, kSecondSpreadRect}, 0, kNotInOneContainerError, {kBlue}, {kUnfilled, kSecondSpreadRect}},
        // Mode 1 keeps to the current selection's container; another mode does not.
        {{kBlue}, {kSecondSpreadRect}, 1, kNotInSelectionContainerError, {kBlue}, {kSecondSpreadRect}},
        {{kBlue}, {kSecondSpreadRect}, 0, kSuccess, {kSecondSpreadRect}, {}},
        // The selected leave the list; the rest keep their order.
        {{}, {page, kUnfilled, spread, kOpenPath}, 1, kSuccess, {kUnfilled, kOpenPath}, {page, spread}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offered " << c.offered.size() << " mode " << c.mode);
        UIDList current(db);
        for (UID uid : c.current) current.Append(uid);
        target->SetItemList(current);
        Release(objects);
        for (UID uid : c.offered) objects.push_back(db->Instantiate(uid, IID_ISCRIPT));
        EXPECT_EQ(script->SelectScriptObjects(objects, nullptr, csb.get(), c.mode), c.result);
        EXPECT_EQ(Selected(), c.selected);
        EXPECT_EQ(UIDs(objects), c.left);
    }
}

TEST_F(LayoutScriptSuiteTest, AReceiverWithoutALayoutTargetTakesNothing) {
    Select({kBlue});
    objects = Objects({kUnfilled});
    InterfacePtr<IClipboardController> noTarget(qvh::Scrap::QueryClipboard());
    EXPECT_EQ(script->SelectScriptObjects(objects, nullptr, noTarget.get(), 0), kFailure);
    EXPECT_EQ(UIDs(objects), std::vector<UID>{kUnfilled});
    EXPECT_EQ(Selected(), std::vector<UID>{kBlue});
}

} // namespace
