/*
 * Gives the command tests a document to change, a view whose state takes part in undo, and
 * recorders that show what was called and in which order. The one-line helpers build a command,
 * give it its item and data, and pass on the error code of ProcessCommand; MatrixOf and FillOf
 * then read the result from the database. TestView wraps each change of its state in a sequence
 * and streams that state, so undo can bring it back. The recorders write to an EventLog that they
 * do not own, from their destructors too, so the log must outlive them.
 */
#pragma once
// Shared by the command tests: a stand-in view (a boss with view-state undo
// support and a view interface the set-spread command drives), recording inval
// handlers, cookies and second-phase actions, and shorthands for commands.
#include <memory>
#include <string>
#include <vector>

#include "cmd/command.h"
#include "cmd/command_data.h"
#include "cmd/inval_handler.h"
#include "cmd/undo_history.h"
#include "cmd/view_undo.h"
#include "doc/document.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "doc/stream.h"
#include "doc/document_model.h"
#include "../doc/doc_test_support.h"
#include "ids/host_class_ids.h"
#include "ids/host_impl_ids.h"
#include "om/object_model.h"
#include "om/registry.h"
#include "om/session.h"
#include "testkit/doc_builder.h"
#include "testkit/host_hooks.h"

namespace qvh::test {

constexpr ZQIID IID_ITESTVIEW{0xF0A201};
constexpr ClassID kTestViewBoss{0xF0A201};
constexpr ImplementationID kTestViewImpl{0xF0A201};
constexpr PluginID kTestViewPlugin{0xF0A201};

// What happened, in order, across handlers, cookies and actions.
struct EventLog {
    std::vector<std::string> events;
    void Add(const std::string& e) { events.push_back(e); }
    // Matches the whole text of an event, so a handler's name must be part of it: "end" alone does
    // not find "end A".
    bool Has(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
    size_t Count(const std::string& e) const { return std::count(events.begin(), events.end(), e); }
};

// A view state like a layout view's control data: its current spread and
// active layer follow undo through the boss's view-state undo support.
class ITestView : public ILayoutCmdTarget {
public:
    static constexpr ZQIID kDefaultIID = IID_ITESTVIEW;
    virtual UIDRef GetSpreadRef() const = 0;
    virtual void SetActiveLayer(IDataBase* database, UID layer) = 0;
    virtual UID GetActiveLayer() const = 0;
    virtual int ResetCount() const = 0;
};

// Both setters follow one pattern: leave early if nothing changes, open the sequence, announce the
// change, then write the fields. A new piece of view state needs the same steps and a place in
// StreamState.
class TestView : public CViewInterface<ITestView>, public HostAllocated {
public:
    using CViewInterface::CViewInterface;
    void SetViewFlags(uint32 flags) override { fFlags = flags; }
    uint32 GetViewFlags() const override { return fFlags; }
    void SetSpread(const UIDRef& spread, bool16, bool16) override {
        // Without this test, setting the same spread again would open a sequence and mark the view
        // dirty for no change.
        if (spread == fSpread) return;
        CmdPrivateUtils::UndoWithPreviousRedoWithNextSequencePtr sequence(
            CmdPrivateUtils::BeginUndoWithPreviousRedoWithNextSequence(spread.GetDataBase()));
        // Must come before the fields are written, while they still hold the state that undo has
        // to bring back.
        PreDirtyView();
        fSpread = spread;
        // The stream carries only UIDs, so the database is kept here for StreamState to rebuild
        // the spread reference.
        fDataBase = spread.GetDataBase();
    }
    UIDRef GetSpreadRef() const override { return fSpread; }
    void SetActiveLayer(IDataBase* database, UID layer) override {
        if (layer == fLayer) return;
        // A layer is given as a bare UID, which names no database, so the caller passes the
        // database for the sequence.
        CmdPrivateUtils::UndoWithPreviousRedoWithNextSequencePtr sequence(
            CmdPrivateUtils::BeginUndoWithPreviousRedoWithNextSequence(database));
        PreDirtyView();
        fLayer = layer;
        fDataBase = database;
    }
    UID GetActiveLayer() const override { return fLayer; }
    int ResetCount() const override { return fResets; }

    // The active layer, then the current spread's UID.
    static void StreamState(IZQUnknown* object, IZQStream* stream) {
        auto* view = static_cast<TestView*>(object);
        // The transfer calls work in both directions: they write these values out or overwrite
        // them with what was read. Local copies let one function serve both, with the layer first
        // and the spread second each time. A changed order would therefore stay the same for both
        // directions.
        UID layer = view->fLayer, spread = view->fSpread.GetUID();
        stream->XferReference(layer);
        stream->XferReference(spread);
        // The fields are set directly and not through the setters, which would open a new sequence
        // while state is being restored.
        if (stream->IsReading()) {
            view->fLayer = layer;
            // A view that showed no spread comes back as gNull and not as an invalid UID paired
            // with a database. The tests compare with gNull, for instance after the first
            // SetSpread is undone.
            view->fSpread = spread == kInvalidUID ? UIDRef::gNull : UIDRef(view->fDataBase, spread);
        }
    }
    // Only counts the call and leaves the view's state as it is, so tests can tell from ResetCount
    // how often it ran.
    static void Reset(IZQUnknown* object, IZQUnknown*) { ++static_cast<TestView*>(object)->fResets; }

private:
    uint32 fFlags = 1;
    UIDRef fSpread;
    UID fLayer{0};
    IDataBase* fDataBase = nullptr;
    int fResets = 0;
};

// The test view's implementation is registered once per process (it
// outlives hosts); its boss is defined for the test's time.
inline void DefineTestView(BossScopes& scopes) {
    // A static in an inline function is one object for the whole program, so the test files that
    // include this share the flag and the implementation is registered by the first call only.
    static bool registered = false;
    if (!registered) {
        registered = true;
        InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
        // The function that deletes gets an IZQUnknown and must cast it back to the type that the
        // factory made. The last two arguments connect the view to StreamState and Reset.
        om->RegisterImplementation(
            kTestViewPlugin, kTestViewImpl, [](IZQUnknown* boss) -> IZQUnknown* { return new TestView(boss); },
            [](IZQUnknown* object) { delete static_cast<TestView*>(object); }, [] { return sizeof(TestView); }, nullptr,
            &TestView::StreamState, &TestView::Reset);
    }
    // This runs for each test, unlike the registration. Undo support and view sit in one boss, so
    // a test can get the first from a pointer to the second.
    scopes.Define({{kTestViewBoss,
                    std::nullopt,
                    {{IID_IVIEWUNDOSUPPORT, kViewUndoSupportImpl}, {IID_ITESTVIEW, kTestViewImpl}}}});
}

class RecordingCookie : public IInvalCookie {
public:
    RecordingCookie(std::string name, EventLog* log) : fName(std::move(name)), fLog(log) {}
    ~RecordingCookie() override { fLog->Add("~" + fName); }
    // Logs both names, as in "merge A#1 <- A#2", so the direction of the merge can be checked. The
    // cast holds only while the other cookie is a RecordingCookie too.
    void Merge(IInvalCookie* later) override { fLog->Add("merge " + fName + " <- " + static_cast<RecordingCookie*>(later)->fName); }
    void BeforeUndo() override { fLog->Add("beforeUndo " + fName); }
    void AfterUndo() override { fLog->Add("afterUndo " + fName); }
    void BeforeRedo() override { fLog->Add("beforeRedo " + fName); }
    void AfterRedo() override { fLog->Add("afterRedo " + fName); }

private:
    std::string fName;
    EventLog* fLog;
};

// Start and EndCollectingInvals work as a pair through fCollecting: one begins a round of
// collecting, the other ends it and gives out a cookie for it.
class RecordingHandler : public IInvalHandler {
public:
    RecordingHandler(std::string name, InvalHandlerID id, EventLog* log) : fName(std::move(name)), fID(id), fLog(log) {}
    ~RecordingHandler() override { fLog->Add("~handler " + fName); }
    bool Start(IDataBase* db) {
        // A second Start during a round succeeds without registering the handler again. If
        // registering fails, the flag stays false and a later call tries again.
        if (fCollecting) return true;
        fCollecting = DBUtils::StartCollectingInvals(db, this) != 0;
        return fCollecting;
    }
    IInvalCookie* EndCollectingInvals() override {
        fLog->Add("end " + fName);
        // The call is logged even when no round is open, but it then gives no cookie and uses up
        // no number.
        if (!fCollecting) return nullptr;
        fCollecting = false;
        // Cookies are numbered for each handler: "A" gives "A#1" for its first round and "A#2" for
        // the next. The handler keeps no pointer to them.
        return new RecordingCookie(fName + "#" + std::to_string(++fCookies), fLog);
    }
    InvalHandlerID GetInvalHandlerID() const override { return fID; }
    void BeforeChange() override { fLog->Add("beforeChange " + fName); }
    void AfterChange() override { fLog->Add("afterChange " + fName); }

private:
    std::string fName;
    InvalHandlerID fID;
    EventLog* fLog;
    bool fCollecting = false;
    int fCookies = 0;
};

// Logs its destruction as well as its run, so a test can check whether an action ran before it was
// dropped.
class RecordingAction : public ISecondPhaseUndoRedo {
public:
    RecordingAction(std::string name, EventLog* log) : fName(std::move(name)), fLog(log) {}
    ~RecordingAction() override { fLog->Add("~action " + fName); }
    void Run() override { fLog->Add("run " + fName); }

private:
    std::string fName;
    EventLog* fLog;
};

// ---- commands in one line

inline InterfacePtr<ICommand> MakeCommand(ClassID commandClass) {
    return InterfacePtr<ICommand>(CmdUtils::CreateCommand(commandClass));
}

// The offset counts from where the item is now. Two calls with {1, 1} are two changes and two
// steps, while {0, 0} succeeds without making a step.
inline ErrorCode MoveItem(IDataBase* db, UID item, ZQPoint offset) {
    auto command = MakeCommand(kMoveCmdBoss);
    command->SetItemList(UIDList(db, item));
    InterfacePtr<IMoveCmdData>(command.get(), IID_IMOVECMDDATA)->Set(offset, 0);
    return CmdUtils::ProcessCommand(command.get());
}

inline ErrorCode FillItem(IDataBase* db, UID item, ItemColor color) {
    auto command = MakeCommand(kSetFillColorCmdBoss);
    command->SetItemList(UIDList(db, item));
    InterfacePtr<IFillColorCmdData>(command.get(), IID_IFILLCOLORCMDDATA)->Set(color);
    return CmdUtils::ProcessCommand(command.get());
}

// The spread travels in the item list. The layout data names the document by its root UID and
// carries the view that the command is to drive.
inline ErrorCode SetSpread(IDocument* doc, UID spread, ILayoutCmdTarget* view) {
    auto command = MakeCommand(kSetSpreadCmdBoss);
    command->SetItemList(UIDList(doc->GetDataBase(), spread));
    InterfacePtr<ILayoutCmdData>(command.get(), IID_ILAYOUTCMDDATA)
        ->Set(UIDRef(doc->GetDataBase(), doc->GetDataBase()->GetRootUID()), view);
    return CmdUtils::ProcessCommand(command.get());
}

// The UID must name an object that has a transform, since the interface is used without a check.
// An item that was not moved gives the identity matrix, so after one move the result is just that
// offset.
inline ZQMatrix MatrixOf(IDataBase* db, UID uid) {
    return InterfacePtr<ITransform>(UIDRef(db, uid), IID_ITRANSFORM)->GetInnerToParentMatrix();
}

inline ItemColor FillOf(IDataBase* db, UID uid) {
    return InterfacePtr<IPageItemData>(UIDRef(db, uid), IID_IPAGEITEMDATA)->GetFillColor();
}

// A document of two spreads (one and two pages) with two rectangles on the
// first, a master A, one layer.
struct SmallDoc {
    // These are plain references: copying a SmallDoc copies the pointers and UIDs, not the
    // document, and no copy deletes it.
    IDocument* doc = nullptr;
    IDataBase* db = nullptr;
    UID layer, master, spread1, spread2, rect1, rect2;

    // The builder gets the address of each UID field and fills it in while it makes the object.
    // Options are passed on, so a test can ask for a document that keeps no undo.
    static SmallDoc Make(DocumentOptions options = {}) {
        SmallDoc d;
        d.doc = DocBuilder("Two spreads", options)
                    .Layer("Layer 1", &d.layer)
                    .Master("A", 1, &d.master)
                    .Spread(1, &d.spread1)
                    .Rect({10, 10, 110, 60}, &d.rect1)
                    .Rect({200, 200, 300, 300}, &d.rect2)
                    .Spread(2, &d.spread2)
                    .Build();
        d.db = d.doc->GetDataBase();
        return d;
    }
};

class CmdTest : public DocTest {
protected:
    void SetUp() override {
        DocTest::SetUp();
        // Must follow DocTest::SetUp, as the definition needs the session's object model and goes
        // into the fixture's boss scopes.
        DefineTestView(fBosses);
    }
};

} // namespace qvh::test
