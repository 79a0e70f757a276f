/*
 * Keeps the objects of one document under their UIDs and records changes to them so that they can
 * be undone and redone. While a step is open, the first change to an object stores its image from
 * before the change in the top segment. Closing the step merges the segments, takes the images
 * after the change and puts the difference on the done list, while rolling back replays the images
 * at once. Undo and redo move steps between the done and undone lists, and both go through Restore
 * with fInUndo set, so that replaying records nothing. The free functions at the end find the
 * database behind an interface pointer and pass the call on.
 */
#include "database_internal.h"

#include <algorithm>
#include <atomic>
#include <set>
#include <typeinfo>

#include "../cmd/processor_internal.h"
#include "doc/stream.h"
#include "ids/host_class_ids.h"
#include "om/registry.h"
#include "runtime/assert.h"
#include "subj/subject.h"

namespace qvh::detail {
namespace {

// The set is allocated once and not deleted, so a database destroyed during static destruction can
// still take itself out of it.
std::set<const IDataBase*>& LiveDatabases() {
    static auto* live = new std::set<const IDataBase*>;
    return *live;
}

// Takes ownership of the cookie: it is either stored, or merged into the record the handler
// already has and then deleted. That keeps one record per handler in a list, so BeforeUndo and its
// companions run once per handler.
void AddCookie(std::vector<CookieRecord>& cookies, IInvalHandler* handler, IInvalCookie* cookie) {
    for (auto& record : cookies)
        if (record.handler == handler) {
            record.cookie->Merge(cookie);
            delete cookie;
            return;
        }
    cookies.push_back({handler, std::unique_ptr<IInvalCookie>(cookie)});
}

// Folds a later segment into an earlier one, and the earlier image wins. If UID 7 was saved as A
// in the first and as B in the second, A stays, because undo has to reach the state before both.
// UIDs new to the first are appended, so the order remains that of first change.
void MergeSegment(Segment& into, Segment& later) {
    for (UID uid : later.order)
        if (!into.before.count(uid)) {
            into.before[uid] = std::move(later.before[uid]);
            into.order.push_back(uid);
        }
    for (auto& view : later.views) {
        bool known = std::any_of(into.views.begin(), into.views.end(), [&](auto& v) { return v.object == view.object; });
        if (!known) into.views.push_back(std::move(view));
    }
    for (auto& cookie : later.cookies) AddCookie(into.cookies, cookie.handler, cookie.cookie.release());
    later = Segment{};
}

// One callback both writes and reads: on an empty stream it writes the state, and on a stream
// built from bytes, as in RestoreViewState, it reads it back.
std::vector<uint8_t> StreamViewState(const ViewRecord& view) {
    BinaryStream out;
    view.streamState(view.object, &out);
    return out.Bytes();
}

// The boss itself (its controlling unknown), whichever interface names it.
IZQUnknown* BossOf(IZQUnknown* object) {
    // The reference from QueryInterface is given back at once, so the result is borrowed.
    // ForgetView compares it by address, which works only because both sides name the controlling
    // unknown and not some other interface.
    if (!object) return nullptr;
    IZQUnknown* boss = object->QueryInterface(IID_ICONTROLLINGUNKNOWN);
    if (!boss) return object;
    boss->Release();
    return boss;
}

void RestoreViewState(const ViewRecord& view, const std::vector<uint8_t>& state) {
    BinaryStream in(state);
    view.streamState(view.object, &in);
}

} // namespace

namespace {
// The database last found live: a selection or a drawing asks about one
// database thousands of times in a row. Cleared when that database goes.
std::atomic<const IDataBase*> gLastLive{nullptr};
} // namespace

// Only the address is compared and nothing is read through it, so a pointer to a database that has
// already been destroyed may be passed.
bool IsLiveDatabase(const IDataBase* database) {
    if (!database) return false;
    if (gLastLive.load(std::memory_order_relaxed) == database) return true;
    if (LiveDatabases().count(database) == 0) return false;
    gLastLive.store(database, std::memory_order_relaxed);
    return true;
}

Database::Database(ClassID rootClass, bool keepsUndo) : fKeepsUndo(keepsUndo) {
    LiveDatabases().insert(this);
    if (keepsUndo) {
        fUndoSupport = new (std::nothrow) DatabaseOwnedBoss(kUndoSupportBoss);
        if (fUndoSupport) fUndoSupport->fDataBase = this;
    }
    if (rootClass != ClassID{0}) {
        // While suspended, CreateBoss neither opens a step nor marks the database as changed, so
        // making the root is not undoable and does not make a new document count as modified.
        Suspend();
        if (PersistentBoss* root = CreateBoss(rootClass)) fRoot = root->fUID;
        Resume();
    }
}

Database::~Database() {
    // Set before anything is torn down: from here on Instantiate, CreateBoss and Broadcast do
    // nothing, even when called from the destructors run below.
    fClosing = true;
    LiveDatabases().erase(this);
    const IDataBase* self = this;
    // Clears the cache only if it holds this database; an entry for another one stays.
    gLastLive.compare_exchange_strong(self, nullptr);
    ForgetDatabase(this);
    // The history goes first: cookies and second-phase actions point at
    // views, and none of them may outlive the document.
    fOpen.reset();
    fDone.clear();
    fUndone.clear();
    fSecondPhase.clear();
    fStarted.clear();
    // The database owns what is still attached: a handler's destructor is how
    // its owner learns that the document closed under it.
    auto handlers = std::move(fHandlers);
    fHandlers.clear();
    // The loop runs over a local list, so a destructor that reaches back into fHandlers cannot
    // disturb it.
    for (auto& [handler, id] : handlers) delete handler;
    if (fUndoSupport) {
        // Others may still hold references to this boss, so it must stop naming the database
        // before the database lets go of it. The same goes for the objects below and in DeleteUID
        // and Restore.
        fUndoSupport->fDataBase = nullptr;
        fUndoSupport->Release();
        fUndoSupport = nullptr;
    }
    // Objects go from the highest UID down. Each is erased before its release, so a lookup from
    // its destructor no longer finds it, and the end is read afresh on every pass in case a
    // destructor removed others.
    while (!fObjects.empty()) {
        auto last = std::prev(fObjects.end());
        PersistentBoss* boss = last->second;
        Erase(last->first);
        boss->fDataBase = nullptr;
        boss->Release();
    }
}

// Low UIDs are looked up by index, the rest in the map. An empty slot within the table means that
// there is no object and the map is not asked, so Insert and Erase have to keep the two in step.
PersistentBoss* Database::Find(UID uid) const {
    if (uid.Get() < fDirect.size()) return fDirect[uid.Get()];
    auto it = fObjects.find(uid);
    return it == fObjects.end() ? nullptr : it->second;
}

void Database::Insert(UID uid, PersistentBoss* boss) {
    fObjects[uid] = boss;
    const size_t index = uid.Get();
    if (index < fDirect.size()) {
        fDirect[index] = boss;
        return;
    }
    // Dense enough: at most about twice as many slots as objects.
    const size_t limit = 2 * fObjects.size() + 1024;
    // With 10 objects the limit is 1044, so UID 2000 lives in the map alone, and one far-off UID
    // cannot blow up the table.
    if (index >= limit) return;
    const size_t from = fDirect.size();
    // Grows by doubling, capped by the limit. The index is at or past the old size and below the
    // limit, so this never shrinks the table and the new slot always fits.
    fDirect.resize(std::min(limit, std::max(index + 1, 2 * from)), nullptr);
    // Objects that were beyond the old table may now fall inside it. They are copied over together
    // with the new one, or Find would take their empty slots for missing objects.
    for (auto it = fObjects.lower_bound(UID{static_cast<uint32_t>(from)});
         it != fObjects.end() && it->first.Get() < fDirect.size(); ++it)
        fDirect[it->first.Get()] = it->second;
}

void Database::Erase(UID uid) {
    fObjects.erase(uid);
    if (uid.Get() < fDirect.size()) fDirect[uid.Get()] = nullptr;
}

IZQUnknown* Database::Instantiate(UID uid, ZQIID id) {
    if (fClosing) return nullptr;
    // Noted before the lookup, so asking for a UID that has no object counts as a read too.
    if (fCollector) fCollector->Note(uid);
    PersistentBoss* boss = Find(uid);
    return boss ? boss->QueryInterface(id) : nullptr;
}

ClassID Database::GetClass(UID uid) const {
    PersistentBoss* boss = Find(uid);
    return boss ? boss->GetClass() : ClassID{0};
}

std::vector<UID> Database::LiveUIDs() const {
    std::vector<UID> uids;
    for (auto& [uid, boss] : fObjects) uids.push_back(uid);
    return uids;
}

// An invalid UID means the next free one; Restore passes a definite UID to bring an object back
// under its old number. The result is borrowed, since the database holds the reference and
// releases it when the object goes. Null comes back for an undefined class, a UID in use, a
// closing database or failed allocation.
PersistentBoss* Database::CreateBoss(ClassID classID, UID uid) {
    if (fClosing || !BossDefinitions::IsDefined(classID)) return nullptr;
    if (uid == kInvalidUID) uid = fNextUID;
    if (Find(uid)) return nullptr;
    auto* boss = new (std::nothrow) PersistentBoss(classID, this, uid);
    if (!boss) return nullptr;
    NoteContentChange(uid);
    Insert(uid, boss);
    // The counter stays above each UID used here: if it stands at 12 and UID 20 is created, the
    // next is 21. Deleting does not lower it, so the number of a deleted object is not handed out
    // again and remains free for undo.
    if (uid.Get() >= fNextUID.Get()) fNextUID = UID{uid.Get() + 1};
    // Three outcomes: the creation goes into the open step; or undo is kept but no step could be
    // opened, which is reported; or recording is off, and the database is only marked as changed.
    // While suspended or undoing, none of them applies.
    if (EnsureStep()) NoteCreated(uid);
    else if (fKeepsUndo && fSuspended == 0 && fNotRecording == 0 && !fInUndo) NoteUnrecordedChange(uid, classID);
    else if (fSuspended == 0 && !fInUndo) fUnrecordedChange = true;
    return boss;
}

IZQUnknown* Database::NewObject(ClassID classID, ZQIID id) {
    PersistentBoss* boss = CreateBoss(classID);
    return boss ? boss->QueryInterface(id) : nullptr;
}

bool16 Database::DeleteUID(UID uid) {
    if (uid == fRoot) return 0;
    PersistentBoss* boss = Find(uid);
    if (!boss) return 0;
    // Must come before the erase: the image is taken from the whole object, and undo rebuilds it
    // from that.
    NoteDirty(boss);
    Erase(uid);
    boss->fDataBase = nullptr;
    boss->Release();
    return 1;
}

// Only implementations with a readWrite procedure are in the image. The state of others is lost
// when undo has to create the object anew.
ObjectImage Database::ImageOf(PersistentBoss* boss) {
    ObjectImage image{boss->GetClass(), {}};
    for (auto& entry : BossDefinitions::Resolve(boss->GetClass())) {
        IZQUnknown* object = boss->PeekImplementation(entry.iid);
        if (!object) continue;
        auto info = FindImplementation(entry.impl);
        if (!info || !info->readWrite) continue;
        BinaryStream out;
        info->readWrite(object, &out, entry.impl);
        image.parts.emplace_back(entry.impl, out.Bytes());
    }
    return image;
}

// An empty image stands for "no such object", which lets creation and deletion be recorded like
// any other change: empty before and filled after, or the reverse.
MaybeImage Database::Image(UID uid) const {
    PersistentBoss* boss = Find(uid);
    if (!boss) return std::nullopt;
    return ImageOf(boss);
}

// Brings one UID to the state in the image. An empty image removes the object, and one of another
// class is replaced. An object of the same class is read back in place, so pointers to it stay
// valid. Callers set fInUndo first, which keeps the CreateBoss below from being recorded.
void Database::Restore(UID uid, const MaybeImage& image) {
    NoteContentChange(uid);
    PersistentBoss* boss = Find(uid);
    if (!image) {
        if (boss) {
            Erase(uid);
            boss->fDataBase = nullptr;
            boss->Release();
        }
        return;
    }
    if (boss && boss->GetClass() != image->classID) {
        Erase(uid);
        boss->fDataBase = nullptr;
        boss->Release();
        boss = nullptr;
    }
    if (!boss) boss = CreateBoss(image->classID, uid);
    if (!boss) {
        QV_ASSERT_FAIL("undo could not bring back UID %u of class %u", uid.Get(), image->classID.Get());
        return;
    }
    auto entries = BossDefinitions::Resolve(image->classID);
    for (auto& [impl, bytes] : image->parts) {
        // Parts are matched by implementation ID, not by position. A part whose implementation is
        // absent or cannot read is skipped, and the others are still restored.
        for (auto& entry : entries) {
            if (entry.impl != impl) continue;
            IZQUnknown* object = boss->PeekImplementation(entry.iid);
            auto info = FindImplementation(impl);
            if (!object || !info || !info->readWrite) break;
            BinaryStream in(bytes);
            info->readWrite(object, &in, impl);
            QV_ASSERT_MSG(!in.Failed(), "the image of implementation %u of UID %u did not read back", impl.Get(),
                          uid.Get());
            break;
        }
    }
}

void Database::NoteUnrecordedChange(UID uid, ClassID classID) {
    fUnrecordedChange = true;
    QV_ASSERT_FAIL("change outside a command: UID %u of class %u in a database that keeps undo cannot be undone",
                   uid.Get(), classID.Get());
}

// True means that fOpen holds a step that takes the change. Steps are opened lazily, on the first
// change, which is why the result of opening is checked against fOpen itself.
bool Database::EnsureStep() {
    if (!fKeepsUndo || fClosing || fSuspended || fNotRecording || fInUndo) return false;
    if (fOpen) return true;
    return OpenStepForOpenSequence(this) && fOpen.has_value();
}

// A step starts with one segment, so code that has just found a step open can use segments.back().
void Database::OpenStepFor(const void* owner, StepKind kind, int32_t mark) {
    fOpen.emplace();
    fOpen->owner = owner;
    fOpen->kind = kind;
    fOpen->segments.emplace_back();
    fOpen->segments.back().mark = mark;
}

// Later changes are saved afresh in the new segment, even for UIDs a lower segment already holds,
// so that it can be rolled back by itself.
void Database::PushSegment(int32_t mark) {
    if (!fOpen) return;
    fOpen->segments.emplace_back();
    fOpen->segments.back().mark = mark;
}

void Database::PopSegmentMerging() {
    if (!fOpen || fOpen->segments.size() < 2) return;
    Segment top = std::move(fOpen->segments.back());
    fOpen->segments.pop_back();
    MergeSegment(fOpen->segments.back(), top);
}

// The order matters: cookies hear of it first, then objects go back newest first, then view state,
// which may depend on them, then the cookies again and the subject last. Expects fInUndo to be
// set.
void Database::RestoreSegment(Segment& segment) {
    for (auto& cookie : segment.cookies) cookie.cookie->BeforeUndo();
    for (auto it = segment.order.rbegin(); it != segment.order.rend(); ++it) Restore(*it, segment.before[*it]);
    for (auto it = segment.views.rbegin(); it != segment.views.rend(); ++it) RestoreViewState(*it, it->before);
    for (auto& cookie : segment.cookies) cookie.cookie->AfterUndo();
    Broadcast(kUndoMessage, IID_IUNDOREDOPROTOCOL, nullptr);
}

// The bottom segment is left alone here. Second-phase actions wait until the flag is cleared and
// the segment is gone, so they see the restored document.
void Database::RollBackTopSegment() {
    if (!fOpen || fOpen->segments.size() < 2) return;
    fInUndo = true;
    RestoreSegment(fOpen->segments.back());
    fOpen->segments.pop_back();
    fInUndo = false;
    RunSecondPhase();
}

// Undoes segments whose mark is at or above the given one. With marks 0, 3 and 5 and a call for 3,
// the segments 5 and 3 are undone, 0 stays, and an empty one with mark 3 takes their place. That
// keeps the step from being left without a segment.
void Database::RollBackToMark(int32_t mark) {
    if (!fOpen) return;
    // Done while the top segment still exists, so cookies still being collected take part in the
    // rollback.
    CollectCookies();
    fInUndo = true;
    while (!fOpen->segments.empty() && fOpen->segments.back().mark >= mark) {
        RestoreSegment(fOpen->segments.back());
        fOpen->segments.pop_back();
    }
    fOpen->segments.emplace_back();
    fOpen->segments.back().mark = mark;
    fInUndo = false;
    RunSecondPhase();
}

// Has to be called before the object changes, as the image is taken here. Only the first call per
// UID and segment stores one; later calls would save a half-changed state.
void Database::NoteDirty(PersistentBoss* boss) {
    // Counted even if nothing is recorded, because GetChangedSince must report changes regardless
    // of undo.
    NoteContentChange(boss->fUID);
    if (!EnsureStep()) {
        if (fKeepsUndo && fSuspended == 0 && fNotRecording == 0 && !fInUndo && !fClosing)
            NoteUnrecordedChange(boss->fUID, boss->GetClass());
        else if (fSuspended == 0 && !fInUndo && !fClosing)
            fUnrecordedChange = true;
        return;
    }
    Segment& top = fOpen->segments.back();
    if (top.before.count(boss->fUID)) return;
    top.before[boss->fUID] = ImageOf(boss);
    top.order.push_back(boss->fUID);
}

void Database::NoteCreated(UID uid) {
    if (!fOpen) return;
    Segment& top = fOpen->segments.back();
    // If the UID was deleted earlier in the same segment, its old image is already there and must
    // stay: undo has to bring back the old object, not remove the new one.
    if (top.before.count(uid)) return;
    top.before[uid] = std::nullopt;
    top.order.push_back(uid);
}

void Database::RecordView(IZQUnknown* boss, IZQUnknown* object, ImplementationID impl,
                          ImplStreamStateProc streamState) {
    if (!streamState || !EnsureStep()) return;
    Segment& top = fOpen->segments.back();
    for (auto& view : top.views)
        if (view.object == object) return;
    ViewRecord record{BossOf(boss), GetUIDRef(boss), object, impl, streamState, {}, {}};
    // Taken on the spot, so the call has to precede the change to the view. As with objects, only
    // the first record per segment counts.
    record.before = StreamViewState(record);
    top.views.push_back(std::move(record));
}

// Ends the open step. Without commit, all segments are undone newest first and the step vanishes.
// With commit, they are merged and compared with the present state, and what really changed goes
// on the done list.
void Database::CloseStep(bool commit, const std::string& name) {
    if (!fOpen) return;
    CollectCookies();
    if (!commit) {
        fInUndo = true;
        while (!fOpen->segments.empty()) {
            RestoreSegment(fOpen->segments.back());
            fOpen->segments.pop_back();
        }
        fInUndo = false;
        fOpen.reset();
        RunSecondPhase();
        return;
    }
    OpenStep open = std::move(*fOpen);
    fOpen.reset();
    Segment all = std::move(open.segments.front());
    for (size_t i = 1; i < open.segments.size(); ++i) MergeSegment(all, open.segments[i]);

    Step step;
    step.name = open.name.empty() ? name : open.name;
    step.bridge = open.kind == StepKind::kBridge;
    for (UID uid : all.order) {
        // The state afterwards is read only now, at the end. An object created and deleted within
        // the step is empty on both sides and drops out, as does a value changed and set back.
        MaybeImage after = Image(uid);
        if (after == all.before[uid]) continue;
        step.order.push_back(uid);
        step.before[uid] = std::move(all.before[uid]);
        step.after[uid] = std::move(after);
    }
    for (auto& view : all.views) {
        view.after = StreamViewState(view);
        if (view.after != view.before) step.views.push_back(std::move(view));
    }
    step.cookies = std::move(all.cookies);
    // A step that changed nothing is no step a user could undo.
    if (step.order.empty() && step.views.empty()) return;
    // Steps that touch only views keep a state ID of zero, so they do not make the document count
    // as modified.
    if (!step.order.empty()) step.stateID = fNextStateID++;
    // The undone steps were built on a state that this step has just replaced, so they can no
    // longer be replayed.
    fUndone.clear();
    // Such a step joins the one before it, so that a single undo takes back both. If the previous
    // step took UID 7 from A to B and this one from B to C, the result is A to C: the old before
    // image stays and only the after image is replaced.
    if (open.kind == StepKind::kAutoUndo && !fDone.empty()) {
        Step& previous = fDone.back();
        for (UID uid : step.order) {
            if (previous.before.count(uid)) {
                previous.after[uid] = std::move(step.after[uid]);
            } else {
                previous.order.push_back(uid);
                previous.before[uid] = std::move(step.before[uid]);
                previous.after[uid] = std::move(step.after[uid]);
            }
        }
        // Joined changes may cancel out: if C equals A in that case, the UID leaves the step.
        std::erase_if(previous.order, [&](UID uid) {
            if (previous.before[uid] != previous.after[uid]) return false;
            previous.before.erase(uid);
            previous.after.erase(uid);
            return true;
        });
        for (auto& view : step.views) {
            auto same = std::find_if(previous.views.begin(), previous.views.end(),
                                     [&](auto& v) { return v.object == view.object; });
            if (same != previous.views.end()) same->after = std::move(view.after);
            else previous.views.push_back(std::move(view));
        }
        for (auto& cookie : step.cookies) AddCookie(previous.cookies, cookie.handler, cookie.cookie.release());
        // The content is no longer what the old ID stood for. Without a new one, a document saved
        // before the join would still look unmodified.
        if (!step.order.empty()) previous.stateID = fNextStateID++;
        return;
    }
    fDone.push_back(std::move(step));
}

// An attached handler belongs to the database, which deletes it on closing; DetachHandler hands it
// back without deleting it.
void Database::AttachHandler(IInvalHandler* handler, InvalHandlerID id) {
    for (auto& [attached, attachedID] : fHandlers)
        if (attached == handler) {
            QV_ASSERT_FAIL("AttachInvalHandler: the handler is already attached");
            return;
        }
    fHandlers.emplace_back(handler, id);
}

void Database::DetachHandler(IInvalHandler* handler) {
    auto it = std::find_if(fHandlers.begin(), fHandlers.end(), [&](auto& h) { return h.first == handler; });
    if (it == fHandlers.end()) {
        QV_ASSERT_FAIL("DetachInvalHandler: the handler is not attached to this database");
        return;
    }
    fHandlers.erase(it);
    auto started = std::find(fStarted.begin(), fStarted.end(), handler);
    if (started != fStarted.end()) {
        qvh::ReportAssertion("Unbalanced inval handler Start/End recording", __FILE__, __LINE__);
        fStarted.erase(started);
    }
    // Its cookies point at what owns the handler, which is leaving.
    auto drop = [&](std::vector<CookieRecord>& cookies) {
        // Erasing a record also deletes its cookie. The open step and both lists have to be
        // searched, or a later undo would call a cookie whose owner has gone.
        std::erase_if(cookies, [&](auto& c) { return c.handler == handler; });
    };
    if (fOpen)
        for (auto& segment : fOpen->segments) drop(segment.cookies);
    for (auto& step : fDone) drop(step.cookies);
    for (auto& step : fUndone) drop(step.cookies);
}

IInvalHandler* Database::FindHandler(InvalHandlerID id) const {
    for (auto& [handler, handlerID] : fHandlers)
        if (handlerID == id) return handler;
    return nullptr;
}

// False means that no invalidations will be collected, for want of attachment or of a step. A
// handler is listed once even if started twice, so it is asked for its cookie once.
bool Database::StartCollecting(IInvalHandler* handler) {
    bool attached = std::any_of(fHandlers.begin(), fHandlers.end(), [&](auto& h) { return h.first == handler; });
    if (!attached) {
        QV_ASSERT_FAIL("StartCollectingInvals: the handler is not attached to this database");
        return false;
    }
    if (!EnsureStep()) return false;
    if (std::find(fStarted.begin(), fStarted.end(), handler) == fStarted.end()) fStarted.push_back(handler);
    return true;
}

void Database::CollectCookies() {
    // Moved out first, because EndCollectingInvals may call back into the database. For the same
    // reason each handler is checked again for being attached before it is called.
    auto started = std::move(fStarted);
    fStarted.clear();
    for (IInvalHandler* handler : started) {
        bool attached = std::any_of(fHandlers.begin(), fHandlers.end(), [&](auto& h) { return h.first == handler; });
        if (!attached) continue;
        IInvalCookie* cookie = handler->EndCollectingInvals();
        if (!cookie) continue;
        if (fOpen) AddCookie(fOpen->segments.back().cookies, handler, cookie);
        else delete cookie;
    }
}

// One action per key: registering again replaces the action but keeps its place in the order.
void Database::RegisterSecondPhase(const void* key, boost::shared_ptr<ISecondPhaseUndoRedo> action) {
    for (auto& [k, a] : fSecondPhase)
        if (k == key) {
            a = std::move(action);
            return;
        }
    fSecondPhase.emplace_back(key, std::move(action));
}

void Database::DropSecondPhase(const void* key) {
    std::erase_if(fSecondPhase, [&](auto& entry) { return entry.first == key; });
}

// Actions may register further ones while they run; these wait for the next round. The limit of 16
// rounds stops actions that keep registering each other, and what is left waits for the next call.
// The raised counter keeps their changes out of any step.
void Database::RunSecondPhase() {
    ++fNotRecording;
    for (int round = 0; round < 16 && !fSecondPhase.empty(); ++round) {
        auto pending = std::move(fSecondPhase);
        fSecondPhase.clear();
        for (auto& [key, action] : pending)
            if (action) action->Run();
    }
    --fNotRecording;
}

void Database::DropViewRecords(const std::function<bool(const ViewRecord&)>& match) {
    if (fOpen)
        for (auto& segment : fOpen->segments) std::erase_if(segment.views, match);
    for (auto& step : fDone) std::erase_if(step.views, match);
    for (auto& step : fUndone) std::erase_if(step.views, match);
}

// To be called when a view goes away, since undo would otherwise stream state into it. A record
// matches by boss or by reference, and a null boss or an invalid UID matches nothing.
void Database::ForgetView(IZQUnknown* boss, const UIDRef& bossRef) {
    DropViewRecords([&](const ViewRecord& view) {
        return (boss && view.boss == boss) || (bossRef.GetUID() != kInvalidUID && view.bossRef == bossRef);
    });
}

void Database::UndoStep(Step& step) {
    for (auto& cookie : step.cookies) cookie.cookie->BeforeUndo();
    for (auto it = step.order.rbegin(); it != step.order.rend(); ++it) Restore(*it, step.before[*it]);
    for (auto it = step.views.rbegin(); it != step.views.rend(); ++it) RestoreViewState(*it, it->before);
    for (auto& cookie : step.cookies) cookie.cookie->AfterUndo();
    Broadcast(kUndoMessage, IID_IUNDOREDOPROTOCOL, nullptr);
}

// Unlike undo, this goes in the order of first change and uses the after images, so objects come
// back in the order in which they were first touched.
void Database::RedoStep(Step& step) {
    for (auto& cookie : step.cookies) cookie.cookie->BeforeRedo();
    for (UID uid : step.order) Restore(uid, step.after[uid]);
    for (auto& view : step.views) RestoreViewState(view, view.after);
    for (auto& cookie : step.cookies) cookie.cookie->AfterRedo();
    Broadcast(kRedoMessage, IID_IUNDOREDOPROTOCOL, nullptr);
}

// Bridge steps do not count: with only those on the list there is nothing for the user to undo.
bool Database::CanUndo() const {
    return std::any_of(fDone.begin(), fDone.end(), [](auto& s) { return !s.bridge; });
}

bool Database::CanRedo() const {
    return std::any_of(fUndone.begin(), fUndone.end(), [](auto& s) { return !s.bridge; });
}

bool Database::Undo() {
    if (fOpen || fInUndo || fClosing || !CanUndo()) return false;
    // The view-state steps above the last user step go with it.
    size_t first = fDone.size();
    while (first > 0 && fDone[first - 1].bridge) --first;
    // Takes in the user step itself; CanUndo has made sure that there is one. With A, B and two
    // bridge steps on the list, first goes from 4 to 2 and then to 1, so both bridges and B are
    // undone and A stays.
    --first;
    fInUndo = true;
    for (size_t i = fDone.size(); i-- > first;) UndoStep(fDone[i]);
    // Pushed newest first, so the oldest undone step ends up at the back, where Redo takes it
    // first.
    for (size_t i = fDone.size(); i-- > first;) fUndone.push_back(std::move(fDone[i]));
    fDone.resize(first);
    fInUndo = false;
    RunSecondPhase();
    return true;
}

bool Database::Redo() {
    if (fOpen || fInUndo || fClosing || !CanRedo()) return false;
    // The view-state steps before the next user step come back with it.
    size_t last = fUndone.size();
    while (last > 0 && fUndone[last - 1].bridge) --last;
    // With C, a bridge and B on the undone list, one redo brings back B, and the next the bridge
    // and then C.
    --last;
    fInUndo = true;
    for (size_t i = fUndone.size(); i-- > last;) RedoStep(fUndone[i]);
    for (size_t i = fUndone.size(); i-- > last;) fDone.push_back(std::move(fUndone[i]));
    fUndone.resize(last);
    fInUndo = false;
    RunSecondPhase();
    return true;
}

// The ID of the newest step that changed content, or zero if there is none. Undoing back to the
// saved step yields the saved ID again, so the document counts as unmodified, unless an unrecorded
// change was made since.
uint64_t Database::CurrentStateID() const {
    for (auto it = fDone.rbegin(); it != fDone.rend(); ++it)
        if (it->stateID) return it->stateID;
    return 0;
}

bool Database::IsModified() const { return fUnrecordedChange || CurrentStateID() != fSavedStateID; }

void Database::MarkSaved() {
    fSavedStateID = CurrentStateID();
    fUnrecordedChange = false;
}

void Database::Broadcast(ClassID message, ZQIID protocol, void* changedBy) {
    if (fClosing) return;
    InterfacePtr<ISubject> subject(static_cast<ISubject*>(Instantiate(fRoot, IID_ISUBJECT)));
    if (subject) subject->Change(message, protocol, changedBy);
}

// The result is borrowed, as the reference is released before returning, so it lasts only as long
// as the object is kept alive. Null means that the object is not part of a persistent boss.
PersistentBoss* AsPersistent(IZQUnknown* object) {
    if (!object) return nullptr;
    auto* controlling = static_cast<IControllingUnknown*>(object->QueryInterface(IID_ICONTROLLINGUNKNOWN));
    if (!controlling) return nullptr;
    // PersistentBoss is final: a comparison of types tells it, where a
    // cast would search the hierarchy (asked for every item a frame touches).
    auto* boss = typeid(*controlling) == typeid(PersistentBoss) ? static_cast<PersistentBoss*>(controlling) : nullptr;
    controlling->Release();
    return boss;
}

std::optional<ImplementationID> FindImplementationOf(IZQUnknown* boss, IZQUnknown* object) {
    if (!boss || !object) return std::nullopt;
    auto* controlling = static_cast<IControllingUnknown*>(boss->QueryInterface(IID_ICONTROLLINGUNKNOWN));
    if (!controlling) return std::nullopt;
    auto* unknown = dynamic_cast<ZQControllingUnknown*>(controlling);
    std::optional<ImplementationID> found;
    if (unknown)
        for (auto& entry : BossDefinitions::Resolve(unknown->GetClass()))
            if (unknown->PeekImplementation(entry.iid) == object) {
                found = entry.impl;
                break;
            }
    controlling->Release();
    return found;
}

} // namespace qvh::detail

using qvh::detail::AsPersistent;
using qvh::detail::Database;

IDataBase* GetDataBase(IZQUnknown* object) {
    auto* boss = AsPersistent(object);
    return boss ? boss->fDataBase : nullptr;
}

DataBaseContentStamp GetContentStamp(IDataBase* database) {
    if (!database || !qvh::detail::IsLiveDatabase(database)) return {};
    const Database* d = Database::From(database);
    return {d->Serial(), d->ContentGeneration()};
}

// False means that the changes cannot be told, because the stamp is of another database or too
// old, so a caller has to assume that everything changed.
bool GetChangedSince(IDataBase* database, const DataBaseContentStamp& since, std::vector<UID>* changed) {
    if (!database || !changed || !qvh::detail::IsLiveDatabase(database)) return false;
    const Database* d = Database::From(database);
    return since.database == d->Serial() && d->ChangedSince(since.generation, changed);
}

UIDRef GetUIDRef(IZQUnknown* object) {
    auto* boss = AsPersistent(object);
    if (!boss || !boss->fDataBase) return UIDRef::gNull;
    return UIDRef(boss->fDataBase, boss->fUID);
}

IZQUnknown* CreateObject(IDataBase* database, ClassID classID, ZQIID id) {
    if (!database) {
        QV_ASSERT_FAIL("CreateObject: nil database");
        return nullptr;
    }
    return database->NewObject(classID, id);
}

IZQUnknown* InstantiateRef(const UIDRef& ref, ZQIID id) {
    if (!ref.GetDataBase() || ref.GetUID() == kInvalidUID) return nullptr;
    // Checked before the pointer is used, as a reference can outlast its database.
    if (!qvh::detail::IsLiveDatabase(ref.GetDataBase())) {
        QV_ASSERT_FAIL("InstantiateRef: the database of UID %u is closed", ref.GetUID().Get());
        return nullptr;
    }
    return ref.GetDataBase()->Instantiate(ref.GetUID(), id);
}

// Call this before changing an object: the image for undo is taken during the call. Objects
// outside a database are ignored.
void PreDirty(IZQUnknown* object) {
    auto* boss = AsPersistent(object);
    if (!boss || !boss->fDataBase) return;
    boss->fDataBase->NoteDirty(boss);
}

void qvh::detail::Database::NoteContentChange(UID uid) {
    // Each change gets the next number, so the kept entries are consecutive and ChangedSince can
    // tell from the first one whether any are missing.
    ++fContentGeneration;
    fChanges.emplace_back(fContentGeneration, uid);
    if (fChanges.size() > kKeptChanges) fChanges.pop_front();
}

qvh::detail::ReadCollector::ReadCollector(IDataBase* database, Nesting nesting) : fNesting(nesting) {
    if (!database || !IsLiveDatabase(database)) return;
    fDatabase = Database::From(database);
    // Collectors form a stack through the database, with only the innermost noting reads. They
    // have to be destroyed in the reverse order of their creation, or the wrong one would be put
    // back.
    fOuter = fDatabase->fCollector;
    fDatabase->fCollector = this;
}

qvh::detail::ReadCollector::~ReadCollector() {
    if (!fDatabase) return;
    fDatabase->fCollector = fOuter;
    // The outer collector heard nothing while this one was active, so the reads are handed over
    // here if asked for.
    if (fOuter && fNesting == Nesting::kPassOn) fOuter->Note(fReads);
}

std::vector<UID> qvh::detail::ReadCollector::Reads() const {
    std::vector<UID> reads = fReads;
    std::sort(reads.begin(), reads.end());
    reads.erase(std::unique(reads.begin(), reads.end()), reads.end());
    return reads;
}

bool qvh::detail::Database::ChangedSince(uint64_t generation, std::vector<UID>* changed) const {
    if (generation == fContentGeneration) return true;
    // With generations 5 to 9 kept, a question from 4 can be answered in full, but from 3 it
    // cannot, because change 4 has been dropped.
    if (generation > fContentGeneration || fChanges.empty() || fChanges.front().first > generation + 1) return false;
    // Appends to the caller's list, newest first, and a UID changed several times appears several
    // times.
    for (auto it = fChanges.rbegin(); it != fChanges.rend() && it->first > generation; ++it) changed->push_back(it->second);
    return true;
}
