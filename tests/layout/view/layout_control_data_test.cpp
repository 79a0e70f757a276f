// The view state of a layout view: document, current spread, active layer,
// fit mode and cursor snap-to; its lazy notifications; its persistent state;
// the wiring of the view to its document (handlers, observers, providers).
#include <gtest/gtest.h>

#include "view_state_test_support.h"

#include "public/interfaces/ILayoutController.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "../utils/layout_ui_utils_test_support.h"
#include "om/utils.h"
#include "session/locale.h"
#include "session/usage_log.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/ids/LayoutUIInvalHandlerIDs.h"
#include "testkit/host_hooks.h"

namespace {

using namespace view_state_test;
using Op = ActionCall::Op;

// Records the lazy notifications of one protocol on a view's subject.
class SubjectRecorder {
public:
    // The lazy attachment means that changes reach the observer only in a lazy phase. On a view
    // without a subject the recorder stays empty, and Take returns no items.
    SubjectRecorder(const View& view, ZQIID protocol) : fSubject(view.Query<ISubject>()), fProtocol(protocol) {
        if (fSubject) fSubject->AttachObserver(&fObserver, fProtocol, IID_IOBSERVER, kLazyAttachment);
    }
    // Detaching has to repeat the protocol, the interface ID and the kind used for attaching. The
    // observer is a member and dies with the recorder, so the subject must not keep it; the held
    // reference keeps the subject alive until then.
    ~SubjectRecorder() {
        if (fSubject) fSubject->DetachObserver(&fObserver, fProtocol, IID_IOBSERVER, kLazyAttachment);
    }
    // The data lists delivered since the last call, after a lazy phase.
    template <typename T>
    std::vector<std::vector<T>> Take() {
        // Notifications are delivered only by this flush. The observer is cleared afterwards, so
        // that the next call returns only what came since.
        qvh::FlushLazyNotifications();
        auto items = LazyItems<T>(fObserver, fProtocol);
        fObserver.Clear();
        return items;
    }
    // Counts what has been delivered so far without running a lazy phase. A zero right after a
    // change therefore proves that the change did not notify at once.
    size_t Pending() const { return fObserver.Received().size(); }

private:
    InterfacePtr<ISubject> fSubject;
    ZQIID fProtocol;
    qvh::test::RecordingObserver fObserver;
};

class LayoutControlDataTest : public ViewStateTest {};

TEST_F(LayoutControlDataTest, AFreshViewKeepsFitModeAndNothingElse) {
    View v;
    ASSERT_TRUE(v.data);
    ASSERT_NE(v.impl, nullptr);
    EXPECT_EQ(v->GetViewFlags(), 1u);
    EXPECT_EQ(v->GetDocument(), nullptr);
    EXPECT_EQ(v->GetSpreadRef(), UIDRef::gNull);
    // Starting from 99 shows that the call writes the invalid UID itself and does not just leave
    // the variable alone. The page below is checked in the same way.
    UID layer{99};
    v->GetActiveLayer(layer);
    EXPECT_EQ(layer, kInvalidUID);
    EXPECT_EQ(v->GetCursorSnapTo(), nullptr);
    UID page{99};
    v->GetVisiblePage(page);
    EXPECT_EQ(page, kInvalidUID);
    // The flags are stored as given: 0 clears the initial 1, and 3 is not masked.
    for (uint32 flags : {0u, 3u, 1u}) {
        v->SetViewFlags(flags);
        EXPECT_EQ(v->GetViewFlags(), flags);
    }
    v.Close();
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

// The state travels through streamState and reset, so readWrite must stay null. The two helpers
// keep no state of their own and register neither function.
TEST_F(LayoutControlDataTest, TheRegistrationCarriesStreamStateAndResetButNoReadWrite) {
    auto info = qvh::FindImplementation(kLayoutControlDataImpl);
    ASSERT_TRUE(info);
    EXPECT_NE(info->create, nullptr);
    EXPECT_EQ(info->readWrite, nullptr);
    EXPECT_NE(info->streamState, nullptr);
    EXPECT_NE(info->reset, nullptr);
    for (ImplementationID other : {kLayoutControlViewHelperImpl, kSnapToInvalHandlerHelperImpl}) {
        auto plain = qvh::FindImplementation(other);
        ASSERT_TRUE(plain) << other.ToString();
        EXPECT_EQ(plain->streamState, nullptr);
        EXPECT_EQ(plain->reset, nullptr);
    }
}

TEST_F(LayoutControlDataTest, TheCursorSnapToIsHeldWithOneReference) {
    View v;
    InterfacePtr<IZQUnknown> first = NewSnapTo(), second = NewSnapTo();
    ASSERT_TRUE(first && second);
    // This one reference is the test's own, so a count of 2 means that the view holds exactly one
    // more.
    EXPECT_EQ(RefCountOf(first.get()), 1u);
    v->SetCursorSnapTo(first.get());
    EXPECT_EQ(v->GetCursorSnapTo(), first.get());
    EXPECT_EQ(RefCountOf(first.get()), 2u);
    v->SetCursorSnapTo(first.get());  // the same: no second reference
    EXPECT_EQ(RefCountOf(first.get()), 2u);
    // Replacing the object must release the old one and take the new one, so the counts swap from
    // 2 and 1 to 1 and 2.
    v->SetCursorSnapTo(second.get());
    EXPECT_EQ(RefCountOf(first.get()), 1u);
    EXPECT_EQ(RefCountOf(second.get()), 2u);
    v->SetCursorSnapTo(nullptr);
    EXPECT_EQ(RefCountOf(second.get()), 1u);
    EXPECT_EQ(v->GetCursorSnapTo(), nullptr);
    v.Close();
}

TEST_F(LayoutControlDataTest, TheFirstSpreadBringsTheDocumentTheHandlersAndTheItemHooks) {
    IDocument* doc = Open();
    ASSERT_TRUE(doc);
    View v;
    // The recorder is attached before the first spread is set, or the broadcast of kind 0 would be
    // missed.
    SubjectRecorder spreads(v, IID_IACTIVESPREADPROTOCOL);
    v->SetSpread(Ref(doc, kSpread1), 1, 1);

    EXPECT_EQ(v->GetDocument(), doc);
    EXPECT_EQ(v->GetSpreadRef(), Ref(doc, kSpread1));
    // The handler registered in the database must be the same object the view holds, since the
    // view has to find and remove it later.
    EXPECT_EQ(DBUtils::GetInvalHandler(DB(doc), kLayoutStateInvalHandlerID), v.impl->GetLayoutStateInvalHandler());
    EXPECT_NE(v.impl->GetLayoutStateInvalHandler(), nullptr);
    EXPECT_EQ(DBUtils::GetInvalHandler(DB(doc), kSnapToInvalHandlerID), v.impl->GetSnapToInvalHandler());
    EXPECT_NE(v.impl->GetSnapToInvalHandler(), nullptr);
    auto viewUndo = v.Query<IViewUndoSupport>();
    ASSERT_TRUE(viewUndo);
    EXPECT_EQ(viewUndo->GetBoundDataBase(), DB(doc));

    // The spread, its master A and A's master B, each once though both pages use A.
    EXPECT_EQ(CallsOf(Op::kAttachToItem), HooksFor({kSpread1, kMasterA, kMasterB}));
    // There was no spread before, so there is nothing to detach from.
    EXPECT_TRUE(CallsOf(Op::kDetachFromItem).empty());
    for (const ActionCall& call : ActionLog()) EXPECT_EQ(call.controlData, v.get());

    // Lazily: nothing before the lazy phase; the first spread is kind 0, even when marked.
    EXPECT_EQ(spreads.Pending(), 0u);
    EXPECT_EQ(spreads.Take<int32>(), (std::vector<std::vector<int32>>{{0}}));
    v.Close();
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(LayoutControlDataTest, SettingTheSameSpreadAgainDoesNothing) {
    IDocument* doc = Open();
    ASSERT_TRUE(doc);
    View v;
    v->SetSpread(Ref(doc, kSpread1), 1, 0);
    SubjectRecorder spreads(v, IID_IACTIVESPREADPROTOCOL);
    // The first spread's broadcast may still be waiting. Taking it here keeps it out of the result
    // checked below, and the action log is emptied for the same reason.
    spreads.Take<int32>();
    ActionLog().clear();
    const auto steps = qvh::UndoHistory(DB(doc)).AllStepNames();

    // The mark differs from the first call, yet only the spread decides whether anything happens:
    // no hooks, no broadcast and no undo step.
    v->SetSpread(Ref(doc, kSpread1), 1, 1);

    EXPECT_TRUE(ActionLog().empty());
    EXPECT_TRUE(spreads.Take<int32>().empty());
    EXPECT_EQ(qvh::UndoHistory(DB(doc)).AllStepNames(), steps);
    v.Close();
}

TEST_F(LayoutControlDataTest, SpreadChangesBroadcastTheirKind) {
    IDocument* doc = Open();
    ASSERT_TRUE(doc);
    View v;
    v->SetSpread(Ref(doc, kSpread1), 0, 0);
    SubjectRecorder spreads(v, IID_IACTIVESPREADPROTOCOL);
    spreads.Take<int32>();
    struct Case {
        UID to;
        bool16 mark;
        int32 kind;
    };
    // Each row starts from the spread the row before it has set, so the order matters. Between
    // document spreads the kind is 1, between masters 2, and across the two, in either direction,
    // 4. A mark adds 8: from spread 2 to spread 3 with a mark is 1 + 8 = 9.
    const Case cases[] = {
        {kSpread2, 0, 1},   // document to document
        {kSpread3, 1, 9},   // marked
        {kMasterA, 0, 4},   // document to master
        {kMasterB, 0, 2},   // master to master
        {kMasterC, 1, 10},
        {kSpread1, 1, 12},  // master to document, marked
        {kMasterA, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "to " << c.to.Get() << " mark " << c.mark);
        v->SetSpread(Ref(doc, c.to), 0, c.mark);
        EXPECT_EQ(v->GetSpreadRef(), Ref(doc, c.to));
        EXPECT_EQ(spreads.Take<int32>(), (std::vector<std::vector<int32>>{{c.kind}}));
    }
    v.Close();
}

TEST_F(LayoutControlDataTest, ASpreadChangeMovesTheItemHooksFromTheOldSpreadAndItsMasters) {
    IDocument* doc = Open();
    ASSERT_TRUE(doc);
    View v;
    v->SetSpread(Ref(doc, kSpread1), 0, 0);
    ActionLog().clear();
    v->SetSpread(Ref(doc, kSpread3), 0, 0);
    // Masters A and B serve both spreads and are still detached and attached again. The hooks are
    // not reduced to the difference, so a provider must cope with losing an item and getting it
    // back in the same change.
    EXPECT_EQ(CallsOf(Op::kDetachFromItem), HooksFor({kSpread1, kMasterA, kMasterB}));
    EXPECT_EQ(CallsOf(Op::kAttachToItem), HooksFor({kSpread3, kMasterC, kMasterA, kMasterB}));
    // Detaching comes first.
    ASSERT_FALSE(ActionLog().empty());
    EXPECT_EQ(ActionLog().front().op, Op::kDetachFromItem);
    v.Close();
}

TEST_F(LayoutControlDataTest, CollectSpreadAndMastersTakesEveryMasterOnceDepthFirst) {
    IDocument* doc = Open();
    ASSERT_TRUE(doc);
    View v;
    struct Case {
        UID spread;
        std::vector<UID> expected;
    };
    const Case cases[] = {
        {kSpread1, {kSpread1, kMasterA, kMasterB}},
        {kSpread2, {kSpread2}},
        {kSpread3, {kSpread3, kMasterC, kMasterA, kMasterB}},
        {kMasterA, {kMasterA, kMasterB}},
        {UID{9999}, {UID{9999}}},  // nothing known: just the entry
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spread.Get());
        UIDList list(DB(doc));
        v->CollectSpreadAndMasters(c.spread, list);
        EXPECT_EQ(list.Items(), c.expected);
    }
    // Appends to what the list holds; a master already in it is not followed.
    UIDList list(DB(doc), kMasterA);
    v->CollectSpreadAndMasters(kSpread1, list);
    // Master B is missing because it is reached only through A, and A is not entered again. This
    // stop at known entries also keeps a master from being listed twice.
    EXPECT_EQ(list.Items(), (std::vector<UID>{kMasterA, kSpread1}));
    v.Close();
}

TEST_F(LayoutControlDataTest, WithoutADocumentFromTheSpreadTheFirstOpenDocumentIsTakenAndLogged) {
    // A database that is no document: it answers nothing.
    class BareDataBase : public IDataBase {
    public:
        // Whatever is asked for, the answer is null. So a lookup of the root, UID 1, finds no
        // document, which is what forces the view to fall back on the list of open documents.
        IZQUnknown* Instantiate(UID, ZQIID) override { return nullptr; }
        bool16 IsValidUID(UID) const override { return 0; }
        UID GetRootUID() const override { return UID{1}; }
        ClassID GetClass(UID) const override { return ClassID{0}; }
        bool16 KeepsUndo() const override { return 0; }
        IZQUnknown* GetUndoSupport() override { return nullptr; }
        IZQUnknown* NewObject(ClassID, ZQIID) override { return nullptr; }
        bool16 DeleteUID(UID) override { return 0; }
        int32_t CountObjects() const override { return 0; }
    } bare;
    struct Case {
        const char* name;
        bool openDocument;
        UIDRef spread;
        bool takesDocument;
        const char* value;
        int rootAssertions;
    };
    // With UID 0 the root is not examined, so no assertion is logged. With UID 5 it is examined
    // and found to be no document, which gives one. Whether the fallback then succeeds depends
    // only on a document being open.
    const Case cases[] = {
        {"UID 0, a document open", true, UIDRef(&bare, kInvalidUID), true, "SetDocFromDocList:true", 0},
        {"UID 0, no document", false, UIDRef(&bare, kInvalidUID), false, "SetDocFromDocList:false", 0},
        {"no document at the root", true, UIDRef(&bare, UID{5}), true, "SetDocFromDocList:true", 1},
        {"no document at the root, none open", false, UIDRef(&bare, UID{5}), false, "SetDocFromDocList:false", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qvh::AssertionLog::Clear();
        qvh::UsageLog::ClearEvents();
        IDocument* doc = c.openDocument ? Open() : nullptr;
        {
            View v;
            v->SetSpread(c.spread, 0, 0);
            EXPECT_EQ(v->GetDocument(), c.takesDocument ? doc : nullptr);
            auto events = qvh::UsageLog::Events();
            // Exactly one event per call, checked fatally because the first one is read next.
            ASSERT_EQ(events.size(), 1u);
            EXPECT_EQ(events[0].group, "LayoutControlData");
            EXPECT_EQ(events[0].name, "NoDocFoundFromSpread");
            EXPECT_EQ(events[0].value, c.value);
            EXPECT_FALSE(events[0].loggingWasOn);  // logged although logging is off
            EXPECT_EQ(qvh::AssertionLog::Count("computedDocument"), c.rootAssertions);
            // A spread without a UID is no current spread; one without a document still becomes current.
            EXPECT_EQ(v->GetSpreadRef(), c.spread.GetUID() == kInvalidUID ? UIDRef::gNull : c.spread);
            // The view leaves nothing behind in the borrowed database.
            v.impl->SetDocument(nullptr);
            v.Close();
        }
        // The document is closed in each pass, so that the rows that need no open document really
        // find none. The view is gone by then, as its block has ended.
        if (doc) qvh::CloseDocument(doc);
    }
}

TEST_F(LayoutControlDataTest, ANullSpreadOnAFreshViewDoesNothingAtAll) {
    IDocument* doc = Open();
    ASSERT_TRUE(doc);
    qvh::UsageLog::ClearEvents();
    View v;
    SubjectRecorder spreads(v, IID_IACTIVESPREADPROTOCOL);
    // The null reference equals the current spread of a fresh view and so counts as no change. The
    // open document is not taken, unlike with a UID of 0 in a given database, which does go
    // through the fallback.
    v->SetSpread(UIDRef::gNull, 1, 1);
    EXPECT_EQ(v->GetDocument(), nullptr);
    EXPECT_TRUE(qvh::UsageLog::Events().empty());
    EXPECT_TRUE(spreads.Take<int32>().empty());
    EXPECT_TRUE(ActionLog().empty());
    v.Close();
}

TEST_F(LayoutControlDataTest, ThePageSelectionIsKeptUnlessTheSpreadChangesBetweenDocumentSpreads) {
    using Selections = std::vector<ClassID>;
    const Selections both{ClassID{11362}, ClassID{118955}};
    const Selections items{ClassID{11362}};
    // The argument is the broadcast kind. Only 1 and its marked form, 1 + 8 = 9, drop the page
    // selection; 12, a marked move between master and document, keeps it. The mark must therefore
    // not affect the choice.
    EXPECT_EQ(LayoutControlData::ConcreteSelectionsAfterSpreadChange(0), both);
    EXPECT_EQ(LayoutControlData::ConcreteSelectionsAfterSpreadChange(1), items);
    EXPECT_EQ(LayoutControlData::ConcreteSelectionsAfterSpreadChange(9), items);
    EXPECT_EQ(LayoutControlData::ConcreteSelectionsAfterSpreadChange(2), both);
    EXPECT_EQ(LayoutControlData::ConcreteSelectionsAfterSpreadChange(12), both);
}

TEST_F(LayoutControlDataTest, TheActiveLayerBroadcastsLazilyWithTheNewLayer) {
    IDocument* doc = Open();
    ASSERT_TRUE(doc);
    View v;
    v->SetSpread(Ref(doc, kSpread1), 0, 0);
    SubjectRecorder layers(v, IID_IACTIVELAYER);
    // The view had no active layer before, so this first one already counts as a change. The data
    // sent is the UID of the new layer, not the old one.
    v->SetActiveLayer(kLayer2);
    EXPECT_EQ(layers.Pending(), 0u);
    EXPECT_EQ(layers.Take<UID>(), (std::vector<std::vector<UID>>{{kLayer2}}));
    UID layer;
    v->GetActiveLayer(layer);
    EXPECT_EQ(layer, kLayer2);
    v->SetActiveLayer(kLayer2);  // the same: nothing
    EXPECT_TRUE(layers.Take<UID>().empty());
    v->SetActiveLayer(kLayer1);
    EXPECT_EQ(layers.Take<UID>(), (std::vector<std::vector<UID>>{{kLayer1}}));
    v.Close();
}

// The layer is stored all the same; only the broadcast depends on a document.
TEST_F(LayoutControlDataTest, WithoutADocumentTheActiveLayerChangesSilently) {
    View v;
    SubjectRecorder layers(v, IID_IACTIVELAYER);
    v->SetActiveLayer(kLayer2);
    UID layer;
    v->GetActiveLayer(layer);
    EXPECT_EQ(layer, kLayer2);
    EXPECT_TRUE(layers.Take<UID>().empty());
    v.Close();
}

TEST_F(LayoutControlDataTest, TheStateStreamsActiveLayerThenSpreadAndReadsBack) {
    IDocument* doc = Open();
    ASSERT_TRUE(doc);
    auto info = qvh::FindImplementation(kLayoutControlDataImpl);
    ASSERT_TRUE(info && info->streamState);
    View source;
    source->SetSpread(Ref(doc, kSpread2), 0, 0);
    source->SetActiveLayer(kLayer2);
    qvh::BinaryStream written;
    // One function serves both directions: an empty stream is written to, while one built from
    // bytes is read from.
    info->streamState(source.impl, &written);
    {
        // The format is two references and nothing after them. Their order is part of the stored
        // data, so changing it would make written streams read back with layer and spread
        // exchanged.
        qvh::BinaryStream order(written.Bytes());
        UID first, second;
        order.XferReference(first);
        order.XferReference(second);
        EXPECT_EQ(first, kLayer2);
        EXPECT_EQ(second, kSpread2);
        EXPECT_TRUE(order.AtEnd());
    }

    // Read into a view of the same document: both come back, the snap-to goes.
    View target;
    // Only the UID of the spread is stored. The view that reads it must already have a document to
    // complete the reference, which is why the target is given one first.
    target->SetSpread(Ref(doc, kSpread1), 0, 0);
    InterfacePtr<IZQUnknown> snapTo = NewSnapTo();
    target->SetCursorSnapTo(snapTo.get());
    qvh::BinaryStream reading(written.Bytes());
    info->streamState(target.impl, &reading);
    UID layer;
    target->GetActiveLayer(layer);
    EXPECT_EQ(layer, kLayer2);
    EXPECT_EQ(target->GetSpreadRef(), Ref(doc, kSpread2));
    // Reading drops the snap-to and releases its reference, because it is not part of the stream
    // and belonged to the replaced state.
    EXPECT_EQ(target->GetCursorSnapTo(), nullptr);
    EXPECT_EQ(RefCountOf(snapTo.get()), 1u);

    // Without a document the layer is taken and the spread read is dropped.
    View bare;
    qvh::BinaryStream again(written.Bytes());
    info->streamState(bare.impl, &again);
    bare->GetActiveLayer(layer);
    EXPECT_EQ(layer, kLayer2);
    EXPECT_EQ(bare->GetSpreadRef(), UIDRef::gNull);

    source.Close();
    target.Close();
    bare.Close();
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(LayoutControlDataTest, ResetFromDocumentRereadsTheDocumentsStateQuietly) {
    IDocument* doc = Open();
    ASSERT_TRUE(doc);
    View v;
    // Setting the document alone gives the view no current spread. The spread and layer found
    // later therefore come from the reset.
    v->SetDocument(doc);
    InterfacePtr<IZQUnknown> snapTo = NewSnapTo();
    v->SetCursorSnapTo(snapTo.get());
    SubjectRecorder spreads(v, IID_IACTIVESPREADPROTOCOL);
    const auto steps = qvh::UndoHistory(DB(doc)).AllStepNames();

    v->ResetFromDocument();
    EXPECT_EQ(v->GetSpreadRef(), Ref(doc, kSpread1));
    UID layer;
    v->GetActiveLayer(layer);
    EXPECT_EQ(layer, kLayer2);
    EXPECT_EQ(v->GetCursorSnapTo(), nullptr);
    // Unlike SetSpread, the reset tells nobody: no broadcast, no item hooks and no undo step. Code
    // that relies on those must not expect them here.
    EXPECT_TRUE(spreads.Take<int32>().empty());
    EXPECT_TRUE(ActionLog().empty());
    EXPECT_EQ(qvh::UndoHistory(DB(doc)).AllStepNames(), steps);

    // Without a document: nothing.
    View bare;
    bare->ResetFromDocument();
    EXPECT_EQ(bare->GetSpreadRef(), UIDRef::gNull);
    v.Close();
    bare.Close();
}

TEST_F(LayoutControlDataTest, SpreadLayersAreFoundForTheActiveOrAGivenLayer) {
    IDocument* doc = Open();
    ASSERT_TRUE(doc);
    View v;
    UID found{99};
    // Without a current spread the answer is the invalid UID even for a layer that exists, and the
    // old value of the variable is overwritten.
    v->FindSpreadLayer(found, 0, kLayer1);
    EXPECT_EQ(found, kInvalidUID);  // no current spread
    EXPECT_EQ(v->QueryActiveLayer(), nullptr);
    EXPECT_EQ(v->QueryActiveSpreadLayer(0), nullptr);

    v->SetSpread(Ref(doc, kSpread1), 0, 0);
    v->FindSpreadLayer(found, 0, kLayer1);
    EXPECT_EQ(found, kInvalidUID);  // no active layer, even with a layer given
    EXPECT_EQ(v->QueryActiveLayer(), nullptr);

    v->SetActiveLayer(kLayer2);
    InterfacePtr<ISpread> spread(Ref(doc, kSpread1), IID_ISPREAD);
    ASSERT_TRUE(spread);
    struct Case {
        bool16 guides;
        UID layer;
        UID expected;
    };
    // The invalid UID stands for the active layer, and any other UID is looked up in its place.
    // The flag selects the spread layer for guides, so each layer has two answers. An unknown
    // layer gives the invalid UID.
    const Case cases[] = {
        {0, kInvalidUID, spread->GetSpreadLayerUID(kLayer2, 0)},
        {1, kInvalidUID, spread->GetSpreadLayerUID(kLayer2, 1)},
        {0, kLayer1, spread->GetSpreadLayerUID(kLayer1, 0)},
        {1, kLayer1, spread->GetSpreadLayerUID(kLayer1, 1)},
        {0, UID{9999}, kInvalidUID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "guides " << c.guides << " layer " << c.layer.Get());
        // If the document itself gave no spread layer, two invalid UIDs would compare equal and
        // prove nothing. Only the row with the unknown layer may expect an invalid one.
        ASSERT_TRUE(c.layer == UID{9999} || c.expected != kInvalidUID);
        v->FindSpreadLayer(found, c.guides, c.layer);
        EXPECT_EQ(found, c.expected);
    }

    InterfacePtr<IDocumentLayer> active(v->QueryActiveLayer());
    ASSERT_TRUE(active);
    EXPECT_EQ(active->GetName(), "Layer 2");
    for (bool16 guides : {bool16(0), bool16(1)}) {
        InterfacePtr<IHierarchy> layer(v->QueryActiveSpreadLayer(guides));
        ASSERT_TRUE(layer);
        EXPECT_EQ(GetUID(layer.get()), spread->GetSpreadLayerUID(kLayer2, guides));
    }
    // The UID is stored without being checked. The lookups afterwards have to cope with it and
    // answer null.
    v->SetActiveLayer(UID{9999});  // names nothing
    EXPECT_EQ(v->QueryActiveLayer(), nullptr);
    EXPECT_EQ(v->QueryActiveSpreadLayer(0), nullptr);
    v.Close();
}

TEST_F(LayoutControlDataTest, ShowActiveLayerTakesTheDocumentsLayerOrItsFirst) {
    struct Case {
        const char* name;
        std::string from, to;
        UID expected;
    };
    // The second row cuts the active layer entry out of the JSON text, so the document opens
    // without one and the view must fall back on the first layer.
    const Case cases[] = {
        {"the document's active layer", "", "", kLayer2},
        {"none: the first layer", "\"activeLayer\": 11,", "", kLayer1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string json = kViewStateDocument;
        // The entry must occur in the support header's text exactly as written here. If it is not
        // found, replace throws std::out_of_range and the test fails at once instead of running on
        // an unchanged document.
        if (!c.from.empty()) json.replace(json.find(c.from), c.from.size(), c.to);
        IDocument* doc = Open(json.c_str());
        ASSERT_TRUE(doc);
        View v;
        v->SetSpread(Ref(doc, kSpread1), 0, 0);
        v->ShowActiveLayer();
        UID layer;
        v->GetActiveLayer(layer);
        EXPECT_EQ(layer, c.expected);
        // The host's show-active-layer command made it the document's too.
        InterfacePtr<IActiveLayer> documentLayer(doc, IID_IACTIVELAYER);
        ASSERT_TRUE(documentLayer);
        EXPECT_EQ(documentLayer->GetActiveLayerUID(), c.expected);
        EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
        v.Close();
        qvh::CloseDocument(doc);
    }
}

// The observers a shown view attaches, per subject, as (protocol, observer IID, kind).
using Attachment = std::tuple<uint32_t, uint32_t, AttachmentKind>;
// Other views and the host may observe the same subject, so only observers on this view's boss are
// kept. The order of the list is preserved, which makes the comparisons below check the order of
// attaching too.
std::vector<Attachment> AttachmentsOfView(ISubject* subject, const View& view) {
    std::vector<Attachment> out;
    InterfacePtr<IControllingUnknown> boss(view.get(), IID_ICONTROLLINGUNKNOWN);
    if (!boss) return out;
    for (const auto& a : qvh::ListAttachments(subject)) {
        InterfacePtr<IControllingUnknown> owner(a.observer, IID_ICONTROLLINGUNKNOWN);
        if (owner.get() == boss.get()) out.emplace_back(a.protocol.Get(), a.observerIID.Get(), a.kind);
    }
    return out;
}

// The result is handed over to an InterfacePtr by each caller, which then releases it.
ISubject* QuerySubject(const UIDRef& ref) { return static_cast<ISubject*>(InstantiateRef(ref, IID_ISUBJECT)); }
ISubject* QuerySessionWorkspaceSubject() {
    InterfacePtr<IWorkspace> ws(GetExecutionContextSession()->QueryWorkspace());
    return ws ? static_cast<ISubject*>(ws->QueryInterface(IID_ISUBJECT)) : nullptr;
}

TEST_F(LayoutControlDataTest, AShownViewAttachesItsObserversAndTheProvidersAndDetachesThemAllOnClose) {
    for (uint16 localeWord : {uint16(0x0100), uint16(0x0200), uint16(0xFF00)}) {
        SCOPED_TRACE(testing::Message() << std::hex << localeWord);
        qvh::SetLocale(ZQLocaleId(localeWord));
        // Only with the first of the three words does the view leave out the observer 581 on the
        // session workspace; the other expectations are the same for all.
        const bool sessionPrefs = localeWord != 0x0100;
        IDocument* doc = Open();
        ASSERT_TRUE(doc);
        ActionLog().clear();
        View v;
        // As the layout panel shows a view.
        v->SetSpread(Ref(doc, kSpread1), 1, 0);
        v->ShowActiveLayer();
        v->AttachDocumentObservers(doc);
        v->AttachWorkspaceObservers(doc);

        InterfacePtr<ISubject> docSubject(QuerySubject(DocRef(doc)));
        InterfacePtr<ISubject> docWorkspace(QuerySubject(doc->GetDocWorkSpace()));
        InterfacePtr<ISubject> sessionWorkspace(QuerySessionWorkspaceSubject());
        ASSERT_TRUE(docSubject && docWorkspace && sessionWorkspace);

        // The kind is 0 for a regular attachment and 1 for a lazy one. The lists are compared
        // whole, so a missing, additional or reordered attachment fails.
        std::vector<Attachment> expectedDoc{{11306, 118791, 0}};
        for (uint32_t p : {11296, 5887, 11295, 708, 578, 640, 687, 51730, 5130, 118787, 118795, 5837, 28194, 35841,
                           11301, 11289, 11388, 11389, 11381})
            expectedDoc.emplace_back(p, 118792, 0);
        for (uint32_t p : {11296, 11295, 5887, 28194, 570}) expectedDoc.emplace_back(p, 118819, 1);
        // Protocol 5887 is observed three times, by 118792, lazily by 118819 and by 118807. An
        // attachment is thus identified by protocol and observer together, and detaching must name
        // both.
        expectedDoc.emplace_back(5887, 118807, 0);
        EXPECT_EQ(AttachmentsOfView(docSubject.get(), v), expectedDoc);

        std::vector<Attachment> expectedWorkspace{{580, 581, 0},      {332, 118836, 0},  {7944, 118836, 0},
                                                  {7961, 118836, 0},  {23045, 118836, 0}, {2124, 118836, 0}};
        EXPECT_EQ(AttachmentsOfView(docWorkspace.get(), v), expectedWorkspace);
        std::vector<Attachment> expectedSession{{1321, 118819, 1}};
        // The position counts: when present, this entry comes between the other two.
        if (sessionPrefs) expectedSession.emplace_back(580, 581, 0);
        expectedSession.emplace_back(91154, 118836, 0);
        EXPECT_EQ(AttachmentsOfView(sessionWorkspace.get(), v), expectedSession);

        std::vector<ActionCall> attaches;
        for (const auto& c : ActionLog())
            if (c.op == Op::kAttach) attaches.push_back(c);
        ASSERT_EQ(attaches.size(), 2u);
        // Provider B is attached before provider A, each with the document as its item, and they
        // are detached in the same order further down.
        EXPECT_EQ(attaches[0].provider, kTestActionProviderB);
        EXPECT_EQ(attaches[1].provider, kTestActionProviderA);
        EXPECT_EQ(attaches[0].item, DocRef(doc));

        ActionLog().clear();
        v->DetachFromDocument();  // checked while the observers still exist
        EXPECT_TRUE(AttachmentsOfView(docSubject.get(), v).empty());
        EXPECT_TRUE(AttachmentsOfView(docWorkspace.get(), v).empty());
        // The session workspace outlives the document, so an observer forgotten here would stay
        // attached after the view is gone.
        EXPECT_TRUE(AttachmentsOfView(sessionWorkspace.get(), v).empty());
        // Item hooks off the spread and its masters, then each provider's Detach with the document.
        EXPECT_EQ(CallsOf(Op::kDetachFromItem), HooksFor({kSpread1, kMasterA, kMasterB}));
        std::vector<ActionCall> detaches;
        for (const auto& c : ActionLog())
            if (c.op == Op::kDetach) detaches.push_back(c);
        ASSERT_EQ(detaches.size(), 2u);
        EXPECT_EQ(detaches[0].provider, kTestActionProviderB);
        EXPECT_EQ(detaches[1].item, DocRef(doc));
        EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
        v.Close();
        // Both subjects belong to the document, so the references are released before it is
        // closed. The one of the session workspace may stay until the end of the pass.
        docSubject.reset();
        docWorkspace.reset();
        qvh::CloseDocument(doc);
    }
    // The locale is global; the default is put back for the tests that follow.
    qvh::SetLocale(ZQLocaleId());
}

TEST_F(LayoutControlDataTest, WithoutADocumentOnlyTheSessionWorkspaceAndTheProvidersAreAttached) {
    View v;
    v->AttachDocumentObservers(nullptr);
    InterfacePtr<ISubject> sessionWorkspace(QuerySessionWorkspaceSubject());
    EXPECT_EQ(AttachmentsOfView(sessionWorkspace.get(), v), (std::vector<Attachment>{{1321, 118819, 1}}));
    // The providers are attached even without a document and then get the invalid UID as their
    // item.
    EXPECT_EQ(CallsOf(Op::kAttach), (Calls{{kTestActionProviderB, kInvalidUID}, {kTestActionProviderA, kInvalidUID}}));

    // Attaching accepts a null document but detaching does not: each of the two calls only logs an
    // assertion and returns.
    v->DetachDocumentObservers(nullptr);
    v->DetachWorkspaceObservers(nullptr);
    EXPECT_EQ(qvh::AssertionLog::Count("Why is there no doc to detach from?"), 2);
    // Nothing was detached by the refused calls.
    EXPECT_EQ(AttachmentsOfView(sessionWorkspace.get(), v).size(), 1u);
    // As the calls above refused, the test removes the observer itself. Otherwise the session
    // workspace would keep a pointer to an observer of a closed view. Protocol, interface ID and
    // kind have to match the attachment.
    sessionWorkspace->DetachObserver(
        InterfacePtr<IObserver>(v.get(), IID_IREFERENCEPOINTSPREADOBSERVER).get(), ZQIID{1321},
        IID_IREFERENCEPOINTSPREADOBSERVER, kLazyAttachment);
    v.Close();
}

TEST_F(LayoutControlDataTest, DetachFromDocumentLeavesTheDocumentCompletely) {
    IDocument* doc = Open();
    ASSERT_TRUE(doc);
    View v;
    v->SetSpread(Ref(doc, kSpread1), 1, 0);
    InterfacePtr<IZQUnknown> snapTo = NewSnapTo();
    v->SetCursorSnapTo(snapTo.get());
    // With a current spread the view lets go of everything: document, spread, snap-to, both
    // handlers and the database bound for undo. The handlers must also leave the database, which
    // would otherwise call into them later.
    v->DetachFromDocument();

    EXPECT_EQ(v->GetDocument(), nullptr);
    EXPECT_EQ(v->GetSpreadRef(), UIDRef::gNull);
    EXPECT_EQ(v->GetCursorSnapTo(), nullptr);
    EXPECT_EQ(RefCountOf(snapTo.get()), 1u);
    EXPECT_EQ(v.impl->GetLayoutStateInvalHandler(), nullptr);
    EXPECT_EQ(v.impl->GetSnapToInvalHandler(), nullptr);
    EXPECT_EQ(DBUtils::GetInvalHandler(DB(doc), kLayoutStateInvalHandlerID), nullptr);
    EXPECT_EQ(DBUtils::GetInvalHandler(DB(doc), kSnapToInvalHandlerID), nullptr);
    EXPECT_EQ(v.Query<IViewUndoSupport>()->GetBoundDataBase(), nullptr);
    v.Close();
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(LayoutControlDataTest, DetachFromDocumentWithoutASpreadOnlyDropsTheSnapTo) {
    IDocument* doc = Open();
    ASSERT_TRUE(doc);
    View v;
    // The document is set without a spread. DetachFromDocument then goes no further than the
    // snap-to, so the document and both handlers stay in place.
    v->SetDocument(doc);
    InterfacePtr<IZQUnknown> snapTo = NewSnapTo();
    v->SetCursorSnapTo(snapTo.get());
    v->DetachFromDocument();
    EXPECT_EQ(v->GetDocument(), doc);
    EXPECT_NE(v.impl->GetLayoutStateInvalHandler(), nullptr);
    EXPECT_EQ(DBUtils::GetInvalHandler(DB(doc), kLayoutStateInvalHandlerID), v.impl->GetLayoutStateInvalHandler());
    EXPECT_EQ(v->GetCursorSnapTo(), nullptr);
    EXPECT_EQ(RefCountOf(snapTo.get()), 1u);
    EXPECT_TRUE(ActionLog().empty());

    // Destroyed so, it reports the handlers it still has and takes them out
    // of the database itself.
    v.data.reset();
    // Each handler is reported once, and only the handlers: the snap-to is already gone and there
    // was no current spread to report.
    EXPECT_EQ(qvh::AssertionLog::Count("Layout State Inval Handler must have been detached by now"), 1);
    EXPECT_EQ(qvh::AssertionLog::Count("Snap To Inval Handler must have been detached by now"), 1);
    EXPECT_EQ(DBUtils::GetInvalHandler(DB(doc), kLayoutStateInvalHandlerID), nullptr);
    EXPECT_EQ(DBUtils::GetInvalHandler(DB(doc), kSnapToInvalHandlerID), nullptr);
}

TEST_F(LayoutControlDataTest, DestroyedWhileShowingItReportsEachThingItStillHolds) {
    IDocument* doc = Open();
    ASSERT_TRUE(doc);
    InterfacePtr<IZQUnknown> snapTo = NewSnapTo();
    {
        View v;
        v->SetSpread(Ref(doc, kSpread1), 1, 0);
        v->SetCursorSnapTo(snapTo.get());
        // The data is released without Close, so the destructor meets a view that still holds its
        // spread, snap-to and handlers.
        v.data.reset();
    }
    const char* texts[] = {
        "The Layout contol data is destructing while holding onto a fSpreadRef reference in the document database.",
        "The Layout contol data is destructing while holding onto a fCursorSnapTo reference in the document database.",
        "Layout State Inval Handler must have been detached by now",
        "Snap To Inval Handler must have been detached by now",
    };
    for (const char* text : texts) EXPECT_EQ(qvh::AssertionLog::Count(text), 1) << text;
    // No other source may report anything, so the clean-up in the destructor must not trip
    // assertions elsewhere.
    for (const auto& record : qvh::AssertionLog::Records()) EXPECT_EQ(record.file, "LayoutControlData.cpp");
    // Nothing of it is left for the database to reach.
    EXPECT_EQ(RefCountOf(snapTo.get()), 1u);
    EXPECT_EQ(DBUtils::GetInvalHandler(DB(doc), kLayoutStateInvalHandlerID), nullptr);
    qvh::UndoHistory history(DB(doc));
    // Going back through all steps and forward again would call a handler left behind by the view.
    // Reaching the end without a crash is the check.
    while (history.Undo()) {
    }
    while (history.Redo()) {
    }
}

TEST_F(LayoutControlDataTest, ADocumentIsNeverReplacedByAnother) {
    IDocument* first = Open();
    IDocument* second = Open();
    ASSERT_TRUE(first && second);
    View v;
    v->SetSpread(Ref(first, kSpread1), 0, 0);
    // The assertion does not stop the change. The view then keeps the first document while its
    // current spread lies in the second, so code must not assume that the two belong together.
    v->SetSpread(Ref(second, kSpread2), 0, 0);
    EXPECT_EQ(qvh::AssertionLog::Count("fDocument == computedDocument"), 1);
    EXPECT_EQ(v->GetDocument(), first);
    EXPECT_EQ(v->GetSpreadRef(), Ref(second, kSpread2));  // still becomes current
    // A spread of the first document is made current again, so that document and spread match when
    // the view closes.
    v->SetSpread(Ref(first, kSpread1), 0, 0);
    v.Close();
}

TEST_F(LayoutControlDataTest, SetDocumentBindsAndAttachesOnlyForDatabasesThatKeepUndo) {
    // This option opens a document whose database keeps no undo. The view then creates neither
    // handler, as there are no undo steps for them to follow, but the undo support is still bound
    // to the database.
    IDocument* noUndo = Open(kViewStateDocument, qvh::DocumentOptions{false});
    ASSERT_TRUE(noUndo);
    View v;
    v->SetSpread(Ref(noUndo, kSpread1), 1, 0);
    EXPECT_EQ(v->GetDocument(), noUndo);
    EXPECT_EQ(v.impl->GetLayoutStateInvalHandler(), nullptr);
    EXPECT_EQ(v.impl->GetSnapToInvalHandler(), nullptr);
    EXPECT_EQ(DBUtils::GetInvalHandler(DB(noUndo), kLayoutStateInvalHandlerID), nullptr);
    EXPECT_EQ(v.Query<IViewUndoSupport>()->GetBoundDataBase(), DB(noUndo));
    v->SetSpread(Ref(noUndo, kSpread2), 1, 0);
    // Even a change from one spread to another, with the selection reset, leaves the history
    // empty.
    EXPECT_TRUE(qvh::UndoHistory(DB(noUndo)).AllStepNames().empty());
    v.Close();
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(LayoutControlDataTest, TheVisiblePageIsTheUtilitiesPageOfTheCurrentSpread) {
    // The utilities have to be added to the boss before they are asked for; the view reaches the
    // same service when it looks for its visible page.
    layout_ui_utils_test::DefineLayoutUIUtils(fBosses);
    Utils<ILayoutUIUtils> utils;
    ASSERT_TRUE(utils);
    IDocument* doc = Open();
    ASSERT_TRUE(doc);
    View v;
    UID page{99};
    v->GetVisiblePage(page);
    EXPECT_EQ(page, kInvalidUID);  // no current spread
    InterfacePtr<IControlView> view(v.get(), IID_ICONTROLVIEW);
    for (UID spreadUID : {kSpread1, kSpread3, kMasterA}) {
        SCOPED_TRACE(spreadUID.Get());
        v->SetSpread(Ref(doc, spreadUID), 0, 0);
        InterfacePtr<ISpread> spread(Ref(doc, spreadUID), IID_ISPREAD);
        const UID expected = utils->GetVisiblePageUID(view.get(), spread.get());
        v->GetVisiblePage(page);
        EXPECT_EQ(page, expected);
        // The expected value comes from the same utility, so two invalid UIDs would also match.
        // This check makes sure that the page really lies on the spread.
        EXPECT_GE(spread->GetPageIndex(page), 0);
    }
    // The reference to the view is dropped first, so that Close does not find one still held by
    // the test.
    view.reset();
    v.Close();
}

TEST_F(LayoutControlDataTest, TheHelperAsksTheUtilitiesOnlyWhenTheyAreThere) {
    View v;
    // The helper is another interface of the object that holds the view state. This view has
    // neither document nor spread, so both hit tests have to answer null.
    InterfacePtr<ILayoutControlViewHelper> helper(v.get(), IID_ILAYOUTCONTROLVIEWHELPER);
    ASSERT_TRUE(helper);
    const ZQPoint point{10, 10};
    const ZQIID iid = IID_IGEOMETRY;
    // Nothing under the point of a view that shows nothing.
    EXPECT_EQ(helper->QueryHitTestItem(&point, ClassID{118904}, &iid, 2), nullptr);
    EXPECT_EQ(helper->QueryHitTestItemInSpreads(&point, ClassID{118904}, &iid, 2), nullptr);
    v.Close();
}

} // namespace
