#pragma once
// Private: the host's database, its persistent bosses, and the recording of
// undo steps (segments while a step is open, steps in the history).
#include <functional>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "cmd/inval_handler.h"
#include "doc/database.h"
#include "om/boss.h"

namespace qvh::detail {

class Database;

// Notes the objects asked for by UID (Instantiate) while it lives: what a
// drawing read, so that a cache of the drawing knows which changes make it
// stale. Collectors of one database nest; what an inner one notes, the
// outer ones note too. Main thread only.
class ReadCollector {
public:
    // Nil or a database that is not this host's: nothing is noted. What a
    // collector notes goes on to the one around it when it ends, unless it
    // is `kept` apart (a part of a drawing that answers for its own reads).
    enum class Nesting { kPassOn, kKeptApart };
    explicit ReadCollector(IDataBase* database, Nesting nesting = Nesting::kPassOn);
    ~ReadCollector();
    ReadCollector(const ReadCollector&) = delete;
    ReadCollector& operator=(const ReadCollector&) = delete;
    void Note(UID uid) { fReads.push_back(uid); }
    // Reads made earlier that what is collected now relies on (a layout
    // kept from another item's drawing).
    void Note(const std::vector<UID>& uids) { fReads.insert(fReads.end(), uids.begin(), uids.end()); }
    // What was noted so far, sorted, each UID once.
    std::vector<UID> Reads() const;

private:
    Database* fDatabase = nullptr;
    ReadCollector* fOuter = nullptr;
    Nesting fNesting = Nesting::kPassOn;
    std::vector<UID> fReads;
};

// The persistent data of one object: its class and, for each implementation
// with a readWrite hook, the bytes that hook wrote.
struct ObjectImage {
    ClassID classID;
    std::vector<std::pair<ImplementationID, std::vector<uint8_t>>> parts;
    bool operator==(const ObjectImage&) const = default;
};
using MaybeImage = std::optional<ObjectImage>;  // nullopt: the object did not exist

// A boss that is an object of a database.
class PersistentBoss final : public ZQControllingUnknown {
public:
    PersistentBoss(ClassID classID, Database* database, UID uid)
        : ZQControllingUnknown(classID), fDataBase(database), fUID(uid) {}
    Database* fDataBase;
    UID fUID;
};

// A boss owned by a database (its undo support object).
class DatabaseOwnedBoss final : public ZQControllingUnknown {
public:
    explicit DatabaseOwnedBoss(ClassID classID) : ZQControllingUnknown(classID) {}
    Database* fDataBase = nullptr;
};

// The recorded state of one view interface.
struct ViewRecord {
    IZQUnknown* boss = nullptr;
    UIDRef bossRef;
    IZQUnknown* object = nullptr;
    ImplementationID impl{0};
    ImplStreamStateProc streamState = nullptr;
    std::vector<uint8_t> before, after;
};

struct CookieRecord {
    IInvalHandler* handler = nullptr;
    std::unique_ptr<IInvalCookie> cookie;
};

// What changed since a mark (or since the command began): the first image of
// each object, the first state of each view interface, and the cookies.
struct Segment {
    int32_t mark = 0;
    std::vector<UID> order;
    std::map<UID, MaybeImage> before;
    std::vector<ViewRecord> views;
    std::vector<CookieRecord> cookies;
};

enum class StepKind { kUser, kBridge, kAutoUndo };

// One step of the history.
struct Step {
    std::string name;
    bool bridge = false;
    uint64_t stateID = 0;  // non-zero when the step changes objects
    std::vector<UID> order;
    std::map<UID, MaybeImage> before, after;
    std::vector<ViewRecord> views;
    std::vector<CookieRecord> cookies;
};

// A step being recorded.
struct OpenStep {
    const void* owner = nullptr;  // the sequence that opened it
    StepKind kind = StepKind::kUser;
    std::string name;
    std::vector<Segment> segments;
};

class Database final : public IDataBase {
public:
    Database(ClassID rootClass, bool keepsUndo);
    ~Database() override;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    static Database* From(IDataBase* database) { return static_cast<Database*>(database); }

    // IDataBase
    IZQUnknown* Instantiate(UID uid, ZQIID id) override;
    bool16 IsValidUID(UID uid) const override { return Find(uid) != nullptr; }
    UID GetRootUID() const override { return fRoot; }
    ClassID GetClass(UID uid) const override;
    bool16 KeepsUndo() const override { return fKeepsUndo; }
    IZQUnknown* GetUndoSupport() override { return fUndoSupport; }
    IZQUnknown* NewObject(ClassID classID, ZQIID id) override;
    bool16 DeleteUID(UID uid) override;
    int32_t CountObjects() const override { return static_cast<int32_t>(fObjects.size()); }

    // Objects.
    PersistentBoss* Find(UID uid) const;
    // A new object with `uid` (kInvalidUID: the next free one); nil for an
    // unknown class or a UID in use.
    PersistentBoss* CreateBoss(ClassID classID, UID uid = UID{0});
    std::vector<UID> LiveUIDs() const;
    MaybeImage Image(UID uid) const;
    static ObjectImage ImageOf(PersistentBoss* boss);
    void Restore(UID uid, const MaybeImage& image);
    void SetRoot(UID uid) { fRoot = uid; }
    UID NextFreeUID() const { return fNextUID; }
    // New objects get UIDs from `next` on (the file reader keeps the file's
    // UIDs free for the file's objects).
    void ReserveUIDsBelow(UID next) {
        if (next.Get() > fNextUID.Get()) fNextUID = next;
    }

    // Loading and building: no recording while suspended.
    void Suspend() { ++fSuspended; }
    void Resume() { --fSuspended; }
    // Not-recorded commands and second-phase actions: changes are made but
    // not recorded (the document counts as modified).
    void StopRecording() { ++fNotRecording; }
    void ResumeRecording() { --fNotRecording; }
    bool Closing() const { return fClosing; }

    // Recording.
    bool HasOpenStep() const { return fOpen.has_value(); }
    bool Recording() const { return fKeepsUndo && fOpen && fSuspended == 0 && fNotRecording == 0 && !fInUndo; }
    bool InUndo() const { return fInUndo; }
    // Opens a step when a sequence is open and none is yet; answers Recording().
    bool EnsureStep();
    void OpenStepFor(const void* owner, StepKind kind, int32_t mark);
    OpenStep* Open() { return fOpen ? &*fOpen : nullptr; }
    void PushSegment(int32_t mark);
    // Merges the top segment into the one below.
    void PopSegmentMerging();
    // Undoes and drops the top segment.
    void RollBackTopSegment();
    // Undoes and drops segments marked `mark` or later, then starts a new one at `mark`.
    void RollBackToMark(int32_t mark);
    // Ends the open step: recorded (commit) or rolled back and dropped.
    void CloseStep(bool commit, const std::string& fallbackName);
    void NoteDirty(PersistentBoss* boss);
    void NoteCreated(UID uid);
    void RecordView(IZQUnknown* boss, IZQUnknown* object, ImplementationID impl, ImplStreamStateProc streamState);
    // Inval handlers.
    void AttachHandler(IInvalHandler* handler, InvalHandlerID id);
    void DetachHandler(IInvalHandler* handler);
    IInvalHandler* FindHandler(InvalHandlerID id) const;
    bool StartCollecting(IInvalHandler* handler);
    // Every handler that started hands its cookie to the top segment.
    void CollectCookies();
    // Second-phase actions.
    void RegisterSecondPhase(const void* key, boost::shared_ptr<ISecondPhaseUndoRedo> action);
    void DropSecondPhase(const void* key);
    int32_t PendingSecondPhase() const { return static_cast<int32_t>(fSecondPhase.size()); }
    void RunSecondPhase();
    // The history forgets a view's boss (it leaves this database). `boss` is
    // the boss itself (its controlling unknown): no query is made of it, so a
    // boss that is being destroyed may call this.
    void ForgetView(IZQUnknown* boss, const UIDRef& bossRef);

    // History.
    bool Undo();
    bool Redo();
    bool CanUndo() const;
    bool CanRedo() const;
    const std::vector<Step>& Done() const { return fDone; }
    const std::vector<Step>& Undone() const { return fUndone; }

    // Moves on with every change of an object's content: every write
    // (PreDirty), new and deleted objects, and what undo, redo and rollbacks
    // put back, recorded or not. Drawing caches keep what they drew under it.
    uint64_t ContentGeneration() const { return fContentGeneration; }
    // The objects whose content changed since `generation` (one entry per
    // change); false when the changes reach back further than the database
    // keeps them (the last kKeptChanges), so that a cache must start over.
    bool ChangedSince(uint64_t generation, std::vector<UID>* changed) const;
    static constexpr size_t kKeptChanges = 4096;
    // Tells this database from any other of the process, also from one made
    // later at the same address.
    uint64_t Serial() const { return fSerial; }
    // Whether an answer worked out from the objects may be kept under the
    // content generation: not while the database closes (its objects answer
    // nothing then), nor while a collector notes what is read (a kept answer
    // would hide the objects it was worked out from).
    bool KeepsDerivedAnswers() const { return !fClosing && !fCollector; }
    // Moves on when the document's spreads or a spread's pages change (the
    // lists themselves, however they change): the document's page list is
    // kept until then.
    uint64_t PageStructureGeneration() const { return fPageStructureGeneration; }
    void NotePageStructureChange() { ++fPageStructureGeneration; }

    // Modified state.
    bool IsModified() const;
    void MarkSaved();

    // Implementation data of plug-ins that were not loaded when the file was
    // read, kept to be written back unchanged: UID -> implementation -> the
    // JSON text of its tokens.
    std::map<UID, std::map<uint32_t, std::string>> fKeptExtensions;

    // Notices on the root object's subject.
    void Broadcast(ClassID message, ZQIID protocol, void* changedBy);

private:
    void UndoStep(Step& step);
    void RedoStep(Step& step);
    void RestoreSegment(Segment& segment);
    uint64_t CurrentStateID() const;
    void NoteUnrecordedChange(UID uid, ClassID classID);
    void DropViewRecords(const std::function<bool(const ViewRecord&)>& match);

    // The objects by UID, in UID order; fDirect holds the same for the UIDs
    // below its size (nil: no object), so that the lookups a frame makes by
    // the thousand take no walk down a tree. It grows only while the UIDs in
    // use are dense, so that a stray large UID cannot make it huge.
    std::map<UID, PersistentBoss*> fObjects;
    std::vector<PersistentBoss*> fDirect;
    void Insert(UID uid, PersistentBoss* boss);
    void Erase(UID uid);
    UID fRoot{0};
    UID fNextUID{1};
    bool fKeepsUndo;
    bool fClosing = false;
    int fSuspended = 0;
    int fNotRecording = 0;
    bool fInUndo = false;
    DatabaseOwnedBoss* fUndoSupport = nullptr;
    std::optional<OpenStep> fOpen;
    std::vector<IInvalHandler*> fStarted;
    std::vector<std::pair<IInvalHandler*, InvalHandlerID>> fHandlers;
    std::vector<std::pair<const void*, boost::shared_ptr<ISecondPhaseUndoRedo>>> fSecondPhase;
    std::vector<Step> fDone;
    std::vector<Step> fUndone;
    uint64_t fNextStateID = 1;
    uint64_t fSavedStateID = 0;
    bool fUnrecordedChange = false;
    uint64_t fContentGeneration = 1;
    inline static uint64_t sNextSerial = 1;
    const uint64_t fSerial = sNextSerial++;
    // (generation, object) of the last changes, oldest first.
    std::deque<std::pair<uint64_t, UID>> fChanges;
    void NoteContentChange(UID uid);
    uint64_t fPageStructureGeneration = 1;
    friend class ReadCollector;
    ReadCollector* fCollector = nullptr;   // the innermost
};

// Whether `database` is a database of this host that has not been destroyed
// (views and handlers may outlive the document they were bound to).
bool IsLiveDatabase(const IDataBase* database);

// The database of a boss, if it is a persistent one.
PersistentBoss* AsPersistent(IZQUnknown* object);
// The implementation ID under which `object` is an implementation of `boss`.
std::optional<ImplementationID> FindImplementationOf(IZQUnknown* boss, IZQUnknown* object);

} // namespace qvh::detail
