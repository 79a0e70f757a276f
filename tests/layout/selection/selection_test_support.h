#pragma once
// A host with the plug-in's selection classes, a view's abstract selection
// on a document built in code, and recorders of what the selection tells:
// the highlight messages relayed to the views (protocol 407) and the changes
// broadcast at the end of each outermost change.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/ids/LayoutUIPluginIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "cmd/command.h"
#include "cmd/undo_history.h"
#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/documents.h"
#include "doc/page_item.h"
#include "files/resource_file.h"
#include "om/object_model.h"
#include "om/registry.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "sel/concrete_selection.h"
#include "sel/selection.h"
#include "sel/selection_messages.h"
#include "sel/selection_suites.h"
#include "subj/observer.h"
#include "testkit/boss_builder.h"
#include "testkit/doc_builder.h"
#include "testkit/testkit.h"
#include "testkit/host_hooks.h"

namespace selection_test {

// The plug-in's registrations reach the host once per process (they outlive
// hosts); its boss definitions and add-ins are defined for the test's time,
// whatever earlier tests of the process defined.
inline void DefineSelectionResources(qvh::test::BossScopes& scopes) {
    InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
    ASSERT_TRUE(om);
    if (!qvh::FindImplementation(kConcreteLayoutSelectionImpl))
        HandImplementationsTo(om.get(), kLayoutUIPluginID, ImplementationListHead());
    scopes.Define(qvh::test::ModuleDefinitions(QV_TEST_LAYOUTUI_RESOURCES));
}

// What one highlight message said.
struct Highlight {
    std::vector<UID> deselected, selected;
    bool pathMode = false;
    int32_t scroll = 0;
    bool operator==(const Highlight&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Highlight& h) {
    auto list = [&](const std::vector<UID>& l) {
        out << "{";
        for (UID u : l) out << u.Get() << " ";
        out << "}";
    };
    out << "-";
    list(h.deselected);
    out << " +";
    list(h.selected);
    return out << (h.pathMode ? " path" : "") << " scroll " << h.scroll;
}

// Records the selection's relayed highlight messages and its broadcast changes.
class SelectionRecorder : public CObserver {
public:
    explicit SelectionRecorder(IZQUnknown* boss) : CObserver(boss, IID_IOBSERVER) {}
    void Update(const ClassID& message, ISubject*, const ZQIID& protocol, void* data) override {
        if (protocol == kSelectionHighlightRelayProtocol && data) {
            auto* wrapped = static_cast<const SelectionHighlightMessage*>(data);
            auto* payload = dynamic_cast<const LayoutSelectionHighlightMessage*>(wrapped->GetPayload());
            if (!payload) return;
            highlights.push_back({payload->GetDeselected().Items(), payload->GetSelected().Items(),
                                  payload->IsPathMode() != 0, payload->GetScrollChoice()});
        } else if (protocol == IID_ISELECTIONCHANGEDPROTOCOL && data) {
            auto* change = static_cast<const SelectionChangedData*>(data);
            std::vector<uint32_t> keys;
            for (auto& entry : change->changes) keys.push_back(entry.first.Get());
            broadcasts.push_back(keys);
            (void)message;
        }
    }
    std::vector<Highlight> highlights;
    std::vector<std::vector<uint32_t>> broadcasts;  // the keys of each broadcast change
};

// A host, the plug-in's selection classes and a document of two spreads:
// items a, b, c on spread 1 (c a group holding g1 and g2), d on spread 2,
// hidden h and locked l on spread 1, and m on a locked layer.
class SelectionTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        DefineSelectionResources(fBosses);
        if (HasFatalFailure()) return;
        qvh::test::DocBuilder builder("Selection");
        builder.Layer("Locked", &lockedLayer, true, true).Layer("Layer 1", &layer).Spread(1, &spread1);
        builder.Rect({10, 10, 50, 50}, &a).Rect({60, 10, 100, 50}, &b);
        qvh::model::ItemSpec group;
        group.kind = "group";
        builder.Item(group, &c);
        builder.ItemIn(c, Rect({110, 10, 150, 50}), &g1).ItemIn(c, Rect({160, 10, 200, 50}), &g2);
        qvh::model::ItemSpec hidden = Rect({10, 60, 50, 100});
        hidden.visible = false;
        builder.Item(hidden, &h);
        qvh::model::ItemSpec locked = Rect({60, 60, 100, 100});
        locked.locked = true;
        builder.Item(locked, &l);
        builder.OnLayer(lockedLayer).Rect({110, 60, 150, 100}, &m).OnLayer(layer);
        builder.Spread(1, &spread2).Rect({10, 10, 50, 50}, &d);
        document = builder.Build();
        db = ::GetDataBase(document);
        manager.reset(CreateObject2<ISelectionManager>(kAbstractSelectionBoss));
        ASSERT_TRUE(manager);
        manager->SetDataBase(db);
        suite.reset(static_cast<ILayoutSelectionSuite*>(manager->QueryInterface(IID_ILAYOUTSELECTIONSUITE)));
        ASSERT_TRUE(suite);
        csb.reset(manager->QueryConcreteSelectionBoss(kConcreteLayoutSelectionBoss));
        ASSERT_TRUE(csb);
        target.reset(static_cast<ILayoutTarget*>(csb->QueryInterface(IID_ILAYOUTTARGET)));
        recorder = new SelectionRecorder(nullptr);
        InterfacePtr<ISubject> subject(manager.get(), IID_ISUBJECT);
        subject->AttachObserver(recorder, kSelectionHighlightRelayProtocol, IID_IOBSERVER);
        subject->AttachObserver(recorder, IID_ISELECTIONCHANGEDPROTOCOL, IID_IOBSERVER);
        qvh::AssertionLog::Clear();
    }
    void TearDown() override {
        if (manager) {
            InterfacePtr<ISubject> subject(manager.get(), IID_ISUBJECT);
            if (subject && recorder) {
                subject->DetachObserver(recorder, kSelectionHighlightRelayProtocol, IID_IOBSERVER);
                subject->DetachObserver(recorder, IID_ISELECTIONCHANGEDPROTOCOL, IID_IOBSERVER);
            }
        }
        delete recorder;
        target.reset();
        csb.reset();
        suite.reset();
        manager.reset();  // the view goes: its concrete selections shut down
        if (document) qvh::CloseDocument(document);
        HostTest::TearDown();
    }

    static qvh::model::ItemSpec Rect(const ZQRect& bounds) {
        qvh::model::ItemSpec spec;
        spec.kind = "rect";
        spec.bounds = bounds;
        return spec;
    }
    UIDList List(std::initializer_list<UID> uids) const {
        UIDList list(db);
        for (UID uid : uids) list.Append(uid);
        return list;
    }
    std::vector<UID> Selected() const { return target ? target->GetItemList(0, 0).Items() : std::vector<UID>{}; }

    IDocument* document = nullptr;
    IDataBase* db = nullptr;
    UID layer{0}, lockedLayer{0}, spread1{0}, spread2{0};
    UID a{0}, b{0}, c{0}, g1{0}, g2{0}, h{0}, l{0}, m{0}, d{0};
    InterfacePtr<ISelectionManager> manager;
    InterfacePtr<ILayoutSelectionSuite> suite;
    InterfacePtr<IConcreteSelection> csb;
    InterfacePtr<ILayoutTarget> target;
    SelectionRecorder* recorder = nullptr;
};

} // namespace selection_test
