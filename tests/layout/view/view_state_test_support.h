#pragma once
#include <unistd.h>
// A layout widget boss for the view-state tests: the host's control view,
// subject and view-state undo support with the plug-in's controller, control
// data and helpers, and recording stand-ins for the observers that other
// parts of the plug-in put on the boss. Two layout action providers record the
// control data's calls in order; a third provider has no ILayoutAction.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "public/interfaces/ILayoutAction.h"
#include "public/interfaces/ILayoutControlData.h"
#include "view/ILayoutControlViewHelper.h"
#include "view/ISnapToInvalHandlerHelper.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "view/LayoutControlData.h"
#include "view/LayoutStateInvalHandler.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/ids/LayoutUIPluginIDs.h"
#include "public/ids/LayoutUIServiceIDs.h"
#include "view/SnapToInvalHandler.h"
#include "cmd/command.h"
#include "cmd/command_data.h"
#include "cmd/inval_handler.h"
#include "cmd/undo_history.h"
#include "cmd/view_undo.h"
#include "doc/document.h"
#include "doc/documents.h"
#include "doc/spread.h"
#include "doc/stream.h"
#include "ids/host_class_ids.h"
#include "ids/host_impl_ids.h"
#include "om/boss.h"
#include "testkit/boss_builder.h"
#include "om/registry.h"
#include "om/session.h"
#include "runtime/alloc.h"
#include "runtime/assert.h"
#include "sel/selection.h"
#include "session/service_registry.h"
#include "subj/lazy_notifications.h"
#include "testkit/subject_spy.h"
#include "testkit/testkit.h"
#include "widgets/control_view.h"
#include "testkit/host_hooks.h"

namespace view_state_test {

constexpr PluginID kViewStateTestPlugin{0xF0C101};
constexpr ClassID kTestLayoutWidgetBoss{0xF0C101};
constexpr ClassID kTestActionProviderA{0xF0C102};
constexpr ClassID kTestActionProviderB{0xF0C103};
constexpr ClassID kTestProviderWithoutAction{0xF0C104};
constexpr ClassID kTestSnapToBoss{0xF0C105};

constexpr ImplementationID kTestHierarchyObserverImpl{0xF0C101};
constexpr ImplementationID kTestPageItemObserverImpl{0xF0C102};
constexpr ImplementationID kTestReferencePointObserverImpl{0xF0C103};
constexpr ImplementationID kTestPathSelectionObserverImpl{0xF0C104};
constexpr ImplementationID kTestWorkspacePrefsObserverImpl{0xF0C105};
constexpr ImplementationID kTestInvalObserverImpl{0xF0C106};
constexpr ImplementationID kTestServiceProviderImpl{0xF0C107};
constexpr ImplementationID kTestLayoutActionImpl{0xF0C108};
constexpr ImplementationID kTestSnapToImpl{0xF0C109};

constexpr ZQIID kWorkspacePrefsObserverIID{581};
constexpr ZQIID kTestSnapToIID{0xF0C101};

// One call of a provider's ILayoutAction.
struct ActionCall {
    enum class Op { kAttachToItem, kDetachFromItem, kAttach, kDetach };
    ClassID provider;
    Op op;
    ILayoutControlData* controlData;
    UIDRef item;
    bool operator==(const ActionCall&) const = default;
};

inline const char* OpName(ActionCall::Op op) {
    switch (op) {
        case ActionCall::Op::kAttachToItem: return "AttachToItem";
        case ActionCall::Op::kDetachFromItem: return "DetachFromItem";
        case ActionCall::Op::kAttach: return "Attach";
        case ActionCall::Op::kDetach: return "Detach";
    }
    return "?";
}

inline std::ostream& operator<<(std::ostream& os, const ActionCall& c) {
    return os << "{" << c.provider.ToString() << " " << OpName(c.op) << " uid " << c.item.GetUID().Get() << "}";
}

inline std::vector<ActionCall>& ActionLog() {
    static std::vector<ActionCall> log;
    return log;
}

// The calls of one kind, as (provider, UID) pairs in order.
inline std::vector<std::pair<ClassID, UID>> CallsOf(ActionCall::Op op) {
    std::vector<std::pair<ClassID, UID>> calls;
    for (const ActionCall& c : ActionLog())
        if (c.op == op) calls.emplace_back(c.provider, c.item.GetUID());
    return calls;
}

class RecordingLayoutAction : public CZQUnknown<ILayoutAction>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void AttachToItem(ILayoutControlData* cd, const UIDRef& item) override { Record(ActionCall::Op::kAttachToItem, cd, item); }
    void DetachFromItem(ILayoutControlData* cd, const UIDRef& item) override { Record(ActionCall::Op::kDetachFromItem, cd, item); }
    void Attach(ILayoutControlData* cd, const UIDRef& doc) override { Record(ActionCall::Op::kAttach, cd, doc); }
    void Detach(ILayoutControlData* cd, const UIDRef& doc) override { Record(ActionCall::Op::kDetach, cd, doc); }

private:
    void Record(ActionCall::Op op, ILayoutControlData* cd, const UIDRef& item) {
        ActionLog().push_back({GetClass(fBoss), op, cd, item});
    }
};

class TestActionProvider : public CServiceProvider {
public:
    using CServiceProvider::CServiceProvider;
    void GetName(std::string* name) override { *name = "view state test provider"; }
    ServiceID GetServiceID() override { return kLayoutActionService; }
    int32 IsPreferredProvider() override { return 0; }
    int32 GetProviderKind() override { return 0; }
};

// A recording observer under the observer IID `kIID` of the boss.
template <uint32_t kIID>
class ViewObserver : public qvh::test::RecordingObserver {
public:
    explicit ViewObserver(IZQUnknown* boss) : RecordingObserver(boss, ZQIID{kIID}) {}
};

// A counted object standing in for a cursor snap-to.
class TestSnapTo : public CZQUnknown<IZQUnknown>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
};

template <typename T>
void RegisterTestImplementation(IObjectModel*, ImplementationID id) {
    qvh::test::RegisterTestImplementation<T>(kViewStateTestPlugin, id);
}

// The plug-in's registrations reach the host once per process (registrations
// outlive hosts); the test's definitions are the test's.
inline void DefineViewStateBosses(qvh::test::BossScopes& scopes) {
    InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
    ASSERT_TRUE(om);
    if (!qvh::FindImplementation(kLayoutControlDataImpl))
        HandImplementationsTo(om.get(), kLayoutUIPluginID, ImplementationListHead());
    RegisterTestImplementation<ViewObserver<118791>>(om.get(), kTestHierarchyObserverImpl);
    RegisterTestImplementation<ViewObserver<118792>>(om.get(), kTestPageItemObserverImpl);
    RegisterTestImplementation<ViewObserver<118819>>(om.get(), kTestReferencePointObserverImpl);
    RegisterTestImplementation<ViewObserver<118807>>(om.get(), kTestPathSelectionObserverImpl);
    RegisterTestImplementation<ViewObserver<581>>(om.get(), kTestWorkspacePrefsObserverImpl);
    RegisterTestImplementation<ViewObserver<118836>>(om.get(), kTestInvalObserverImpl);
    RegisterTestImplementation<TestActionProvider>(om.get(), kTestServiceProviderImpl);
    RegisterTestImplementation<RecordingLayoutAction>(om.get(), kTestLayoutActionImpl);
    RegisterTestImplementation<TestSnapTo>(om.get(), kTestSnapToImpl);
    scopes.Define({
        // The plug-in's layout widget boss on the host's control view,
        // with recorders in place of its observers and of those other
        // parts of the plug-in bring.
        qvh::test::BossBuilder(QV_TEST_LAYOUTUI_RESOURCES, kLayoutWidgetBoss)
            .As(kTestLayoutWidgetBoss)
            .Only({IID_ICONTROLVIEW, IID_ISUBJECT, IID_IVIEWUNDOSUPPORT, IID_IVIEWSELECTION, IID_ILAYOUTCONTROLLER,
                   IID_ILAYOUTCONTROLDATA, IID_ILAYOUTCONTROLVIEWHELPER, IID_ISNAPTOINVALHANDLERHELPER,
                   IID_ILAYOUTHIERARCHYOBSERVER, IID_ILAYOUTPAGEITEMOBSERVER, IID_ILAYOUTINVALOBSERVER})
            .Swap({{IID_ICONTROLVIEW, kHostControlViewImpl},
                   {IID_ILAYOUTHIERARCHYOBSERVER, kTestHierarchyObserverImpl},
                   {IID_ILAYOUTPAGEITEMOBSERVER, kTestPageItemObserverImpl},
                   {IID_ILAYOUTINVALOBSERVER, kTestInvalObserverImpl},
                   {IID_IREFERENCEPOINTSPREADOBSERVER, kTestReferencePointObserverImpl},
                   {IID_IPATHSELECTIONDOCOBSERVER, kTestPathSelectionObserverImpl},
                   {kWorkspacePrefsObserverIID, kTestWorkspacePrefsObserverImpl}}),
        {kTestActionProviderA,
         std::nullopt,
         {{IID_ISERVICEPROVIDER, kTestServiceProviderImpl}, {IID_ILAYOUTACTION, kTestLayoutActionImpl}}},
        {kTestActionProviderB,
         std::nullopt,
         {{IID_ISERVICEPROVIDER, kTestServiceProviderImpl}, {IID_ILAYOUTACTION, kTestLayoutActionImpl}}},
        {kTestProviderWithoutAction, std::nullopt, {{IID_ISERVICEPROVIDER, kTestServiceProviderImpl}}},
        {kTestSnapToBoss, std::nullopt, {{kTestSnapToIID, kTestSnapToImpl}}},
    });
}

// One layout view: its widget boss, held through its control data.
struct View {
    View() : data(CreateObject2<ILayoutControlData>(kTestLayoutWidgetBoss)) {
        impl = dynamic_cast<LayoutControlData*>(data.get());
    }
    ILayoutControlData* operator->() const { return data.get(); }
    ILayoutControlData* get() const { return data.get(); }

    template <typename T>
    InterfacePtr<T> Query(ZQIID iid = T::kDefaultIID) const {
        return InterfacePtr<T>(data.get(), iid);
    }
    // What the window does when it closes: leave the document, then let the boss go.
    void Close() {
        if (data) data->DetachFromDocument();
        data.reset();
        impl = nullptr;
    }

    InterfacePtr<ILayoutControlData> data;
    LayoutControlData* impl = nullptr;
};

// A new counted object for SetCursorSnapTo, held by the caller.
inline InterfacePtr<IZQUnknown> NewSnapTo() {
    return InterfacePtr<IZQUnknown>(CreateObject(kTestSnapToBoss, kTestSnapToIID));
}

inline uint32_t RefCountOf(IZQUnknown* object) {
    InterfacePtr<IControllingUnknown> boss(object, IID_ICONTROLLINGUNKNOWN);
    return boss ? boss->GetRefCount() - 1 : 0;  // less the query's own reference
}

// The lazy notifications of one protocol an observer received.
template <typename T>
std::vector<std::vector<T>> LazyItems(const qvh::test::RecordingObserver& observer, ZQIID protocol) {
    std::vector<std::vector<T>> out;
    for (const auto& n : observer.Received())
        if (n.lazy && n.protocol == protocol) out.push_back(n.Items<T>());
    return out;
}

// A document of three spreads and three master spreads: A (400) is based on
// B (900); spread 600 uses A on both pages, spread 700 no master, spread 800
// uses C (500) and A. Two layers; the document's active layer is 11 and its
// current spread 600. One rectangle on spread 600.
inline constexpr const char* kViewStateDocument = R"({
  "format": "quorvane-document", "version": 1, "name": "ViewState",
  "pageSize": [612, 792], "pagesPerSpread": 2,
  "activeLayer": 11, "currentSpread": 600,
  "layers": [ { "uid": 10, "name": "Layer 1", "visible": true, "locked": false },
              { "uid": 11, "name": "Layer 2", "visible": true, "locked": false } ],
  "masters": [
    { "uid": 900, "name": "B", "basedOn": null, "pages": [ { "uid": 301 }, { "uid": 302 } ], "items": [] },
    { "uid": 400, "name": "A", "basedOn": 900, "pages": [ { "uid": 401 }, { "uid": 402 } ], "items": [] },
    { "uid": 500, "name": "C", "basedOn": null, "pages": [ { "uid": 501 } ], "items": [] } ],
  "spreads": [
    { "uid": 600, "pages": [ { "uid": 601, "master": { "spread": 400, "index": 0 } },
                             { "uid": 602, "master": { "spread": 400, "index": 1 } } ],
      "items": [ { "uid": 200, "kind": "rect", "layer": 10, "bounds": [36, 36, 300, 200] } ] },
    { "uid": 700, "pages": [ { "uid": 701 } ], "items": [] },
    { "uid": 800, "pages": [ { "uid": 801, "master": { "spread": 500, "index": 0 } },
                             { "uid": 802, "master": { "spread": 400, "index": 0 } } ], "items": [] } ]
})";

constexpr UID kSpread1{600}, kSpread2{700}, kSpread3{800};
constexpr UID kMasterA{400}, kMasterB{900}, kMasterC{500};
constexpr UID kLayer1{10}, kLayer2{11};
constexpr UID kRect{200};

// A host with the view-state bosses, an empty action log, and documents
// opened from text.
class ViewStateTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        DefineViewStateBosses(fBosses);
        ActionLog().clear();
    }
    void TearDown() override {
        ActionLog().clear();
        HostTest::TearDown();
    }

    // Opens `json` as a document file; nil (and a failure) when the host refuses it.
    IDocument* Open(const char* json = kViewStateDocument, qvh::DocumentOptions options = {}) {
        std::string path = testing::TempDir() + "view_state_" + std::to_string(::getpid()) + "_" + std::to_string(++fFiles) + "_" +
                           testing::UnitTest::GetInstance()->current_test_info()->name() + ".qvdoc";
        {
            std::ofstream out(path);
            out << json;
        }
        std::string error;
        IDocument* document = qvh::OpenDocument(path, &error, options);
        EXPECT_NE(document, nullptr) << error;
        std::remove(path.c_str());
        return document;
    }

    static IDataBase* DB(IDocument* document) { return document ? document->GetDataBase() : nullptr; }
    static UIDRef Ref(IDocument* document, UID uid) { return UIDRef(DB(document), uid); }
    static UIDRef DocRef(IDocument* document) {
        IDataBase* db = DB(document);
        return db ? UIDRef(db, db->GetRootUID()) : UIDRef::gNull;
    }

    int fFiles = 0;
};

// Processes the host's set-spread command: one undo step that makes `spread`
// the document's current spread and, given a view, the view's.
inline ErrorCode ChangeSpread(const UIDRef& spread, ILayoutControlData* view) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetSpreadCmdBoss));
    if (!command) return kFailure;
    command->SetItemList(UIDList(spread));
    InterfacePtr<ILayoutCmdData> data(command.get(), IID_ILAYOUTCMDDATA);
    if (!data) return kFailure;
    IDataBase* db = spread.GetDataBase();
    data->Set(UIDRef(db, db->GetRootUID()), view);
    return CmdUtils::ProcessCommand(command.get());
}

inline UID CurrentSpreadOf(IDocument* document) {
    InterfacePtr<ICurrentSpread> current(document, IID_ICURRENTSPREAD);
    return current ? current->GetCurrentSpreadUID() : kInvalidUID;
}

// Item hooks of the layout action providers, in the order the control data
// makes them: per item, the providers from the last to the first.
using Calls = std::vector<std::pair<ClassID, UID>>;
inline Calls HooksFor(std::initializer_list<UID> items) {
    Calls calls;
    for (UID item : items) {
        calls.emplace_back(kTestActionProviderB, item);
        calls.emplace_back(kTestActionProviderA, item);
    }
    return calls;
}

} // namespace view_state_test
