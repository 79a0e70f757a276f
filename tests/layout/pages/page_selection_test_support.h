/*
 * Lets a test change the page selection and then compare what was announced with what is selected.
 * The fixture creates a selection manager on the document and takes the suite, the concrete spread
 * selection and its layout target from it. Whatever the manager's subject sends under the two
 * observed protocols reaches PageRecorder::Update, which sorts it into plain vectors. Selected()
 * reads the target instead, so the state can be checked apart from the messages. The recorder is
 * attached last in SetUp and detached first in TearDown, while the manager is still alive.
 */
#pragma once
// A host with the plug-in's selection classes, a view's abstract selection
// on a document of a master and three spreads of two pages, and a recorder
// of what the page selection tells: its highlight messages (as the views
// receive them) and the changes broadcast when each outermost change ends.
#include <gtest/gtest.h>

#include <vector>

#include "../selection/selection_test_support.h"
#include "doc/spread.h"
#include "sel/spread_selection.h"
#include "testkit/host_hooks.h"

namespace page_selection_test {

// What one highlight message of the page selection said.
struct PageHighlight {
    std::vector<UID> oldList, newList;
    int32_t scroll = 0;
    int32_t type = 0;
    // Compares member by member, and the lists as vectors, so the order of the UIDs counts: {1, 2}
    // differs from {2, 1}.
    bool operator==(const PageHighlight&) const = default;
};

// Lets a failed comparison print readable values, for example "type 1 old {3 } new {3 4 } scroll
// 0". It has to stay in this namespace for GoogleTest to find it by argument-dependent lookup.
inline std::ostream& operator<<(std::ostream& out, const PageHighlight& h) {
    auto list = [&](const std::vector<UID>& l) {
        out << "{";
        for (UID u : l) out << u.Get() << " ";
        out << "}";
    };
    out << "type " << h.type << " old ";
    list(h.oldList);
    out << " new ";
    list(h.newList);
    return out << " scroll " << h.scroll;
}

class PageRecorder : public CObserver {
public:
    explicit PageRecorder(IZQUnknown* boss) : CObserver(boss, IID_IOBSERVER) {}
    void Update(const ClassID& message, ISubject*, const ZQIID& protocol, void* data) override {
        if (protocol == kSelectionHighlightRelayProtocol && data) {
            auto* wrapped = static_cast<const SelectionHighlightMessage*>(data);
            // The protocol settles the wrapper's type but not the payload's, so a highlight with
            // another kind of payload is dropped here.
            auto* payload = dynamic_cast<const SpreadSelectionHighlightMessage*>(wrapped->GetPayload());
            if (!payload) return;
            highlights.push_back({payload->GetOldList().Items(), payload->GetNewList().Items(),
                                  payload->GetScrollChoice(), payload->GetType()});
        } else if (protocol == IID_ISELECTIONCHANGEDPROTOCOL && data) {
            auto* change = static_cast<const SelectionChangedData*>(data);
            // Changes of other concrete selections arrive under the same protocol and are left
            // out.
            if (change->concreteSelection != kConcreteSpreadSelectionBoss) return;
            std::vector<uint32_t> keys;
            for (auto& entry : change->changes) keys.push_back(entry.first.Get());
            // Pushed together with the message, so broadcasts[i] holds the change keys that came
            // with messages[i]. Clear() empties both to keep them in step.
            broadcasts.push_back(keys);
            messages.push_back(message.Get());
        }
    }
    void Clear() {
        highlights.clear();
        broadcasts.clear();
        messages.clear();
    }
    std::vector<PageHighlight> highlights;
    std::vector<std::vector<uint32_t>> broadcasts;
    std::vector<uint32_t> messages;
};

// A document of three spreads of two pages each, every page applying the
// two-page master A, with one rectangle on the first page (the fixture's
// members name the spreads, pages and rectangle in document order).
class PageSelectionTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        selection_test::DefineSelectionResources(fBosses);
        // A fatal assertion inside a helper only returns from that helper, so SetUp has to check
        // for it and stop by itself.
        if (HasFatalFailure()) return;
        qvh::test::DocBuilder builder("Pages");
        builder.Layer("Layer 1", &layer).Master("A", 2, &master);
        builder.Spread(2, &s1).Rect({36, 36, 100, 100}, &r).Spread(2, &s2).Spread(2, &s3);
        document = builder.Build();
        db = ::GetDataBase(document);
        for (UID spread : {s1, s2, s3}) {
            InterfacePtr<ISpread> s(static_cast<ISpread*>(db->Instantiate(spread, IID_ISPREAD)));
            // Appends in document order: s1's pages land at 0 and 1, s2's at 2 and 3, s3's at 4
            // and 5. P() depends on this.
            for (int32_t i = 0; i < s->GetNumPages(); ++i) pages.push_back(s->GetNthPageUID(i));
        }
        InterfacePtr<ISpread> m(static_cast<ISpread*>(db->Instantiate(master, IID_ISPREAD)));
        masterPages = {m->GetNthPageUID(0), m->GetNthPageUID(1)};
        manager.reset(CreateObject2<ISelectionManager>(kAbstractSelectionBoss));
        ASSERT_TRUE(manager);
        manager->SetDataBase(db);
        // QueryInterface hands back a counted reference, which the InterfacePtr takes over and
        // releases on reset.
        suite.reset(static_cast<ISpreadSelectionSuite*>(manager->QueryInterface(IID_ISPREADSELECTIONSUITE)));
        ASSERT_TRUE(suite);
        csb.reset(manager->QueryConcreteSelectionBoss(kConcreteSpreadSelectionBoss));
        ASSERT_TRUE(csb);
        target.reset(static_cast<ILayoutTarget*>(csb->QueryInterface(IID_ISPREADLAYOUTTARGET)));
        ASSERT_TRUE(target);
        recorder = new PageRecorder(nullptr);
        InterfacePtr<ISubject> subject(manager.get(), IID_ISUBJECT);
        // One recorder is attached once for each protocol, and TearDown needs a matching detach
        // for both.
        subject->AttachObserver(recorder, kSelectionHighlightRelayProtocol, IID_IOBSERVER);
        subject->AttachObserver(recorder, IID_ISELECTIONCHANGEDPROTOCOL, IID_IOBSERVER);
        // Drops whatever was logged during the setup, so a test counts only its own assertions.
        qvh::AssertionLog::Clear();
    }
    void TearDown() override {
        // TearDown also runs after a SetUp that stopped early, when the manager or the recorder
        // may still be null.
        if (manager) {
            InterfacePtr<ISubject> subject(manager.get(), IID_ISUBJECT);
            if (subject && recorder) {
                subject->DetachObserver(recorder, kSelectionHighlightRelayProtocol, IID_IOBSERVER);
                subject->DetachObserver(recorder, IID_ISELECTIONCHANGEDPROTOCOL, IID_IOBSERVER);
            }
        }
        // Deleted only after both detaches, so the subject never holds a dangling observer. The
        // interfaces are then released before the document they work on is closed.
        delete recorder;
        target.reset();
        csb.reset();
        suite.reset();
        manager.reset();
        if (document) qvh::CloseDocument(document);
        HostTest::TearDown();
    }

    UIDList List(const std::vector<UID>& uids) const {
        UIDList list(db);
        for (UID uid : uids) list.Append(uid);
        return list;
    }
    std::vector<UID> Selected() const { return target->GetItemList(0, 0).Items(); }
    // Counts pages from 1 across all spreads: P(1) is pages[0] and P(3) is the first page of s2. A
    // number outside 1 to 6 makes at() throw, P(0) included, since -1 becomes a huge index.
    UID P(int n) const { return pages.at(static_cast<size_t>(n - 1)); }

    IDocument* document = nullptr;
    IDataBase* db = nullptr;
    UID layer{0}, master{0}, s1{0}, s2{0}, s3{0}, r{0};
    std::vector<UID> pages, masterPages;
    InterfacePtr<ISelectionManager> manager;
    InterfacePtr<ISpreadSelectionSuite> suite;
    InterfacePtr<IConcreteSelection> csb;
    InterfacePtr<ILayoutTarget> target;
    // A raw pointer because the fixture owns the recorder and deletes it itself in TearDown.
    PageRecorder* recorder = nullptr;
};

} // namespace page_selection_test
