#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// A database of persistent objects: each UID names one boss whose
// implementations' persistent data is streamed by their readWrite hooks (for
// files and for undo). Every document has its own database; its root object
// is the document.
//
// The database keeps the boss of every object it holds alive while the
// object exists, so instantiating a UID twice answers the same boss.
#include <cstdint>
#include <vector>

#include "doc/uid.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

class IDataBase {
public:
    // The object's interface `id` with a reference added; nil for an
    // unknown or deleted UID or an interface the object lacks.
    virtual IZQUnknown* Instantiate(UID uid, ZQIID id) = 0;
    // The UID names a live object.
    virtual bool16 IsValidUID(UID uid) const = 0;
    // The root object (the document of a document database).
    virtual UID GetRootUID() const = 0;
    // The class of the object, ClassID 0 for an unknown or deleted UID.
    virtual ClassID GetClass(UID uid) const = 0;
    // Whether changes are recorded for undo (document databases do; a
    // database opened without undo does not).
    virtual bool16 KeepsUndo() const = 0;
    // The undo support object (interfaces IID_ISECONDPHASEUNDOREGISTRY and IID_IUNDOSUPPORTVIEWLINK), owned by the
    // database; nil when the database keeps no undo. No reference is added.
    virtual IZQUnknown* GetUndoSupport() = 0;

    // A new object of `classID` with a fresh UID, recorded by the current
    // step (undo deletes it again); answers its interface `id` with a
    // reference added, or nil when the class is unknown.
    virtual IZQUnknown* NewObject(ClassID classID, ZQIID id) = 0;
    // Deletes the object; the current step records its last image, so undo
    // brings it back under the same UID. False for an unknown UID or the root.
    virtual bool16 DeleteUID(UID uid) = 0;
    // The number of live objects.
    virtual int32_t CountObjects() const = 0;

protected:
    virtual ~IDataBase() = default;
};

// The database of a persistent object (nil for a boss outside any database).
IDataBase* GetDataBase(IZQUnknown* object);
// (database, UID) of a persistent object; UIDRef::gNull otherwise.
UIDRef GetUIDRef(IZQUnknown* object);
inline UID GetUID(IZQUnknown* object) { return GetUIDRef(object).GetUID(); }

// What something computed from a database's content was computed under: it
// moves on with every change of the content (every write, new or deleted
// object, undo, redo and rollback), and no two databases share one, so that
// a database made where a closed one was does not pass for it. {0, 0} for
// nil or a database that is gone. Main thread only.
struct DataBaseContentStamp {
    uint64_t database = 0;
    uint64_t generation = 0;
    bool operator==(const DataBaseContentStamp&) const = default;
};
DataBaseContentStamp GetContentStamp(IDataBase* database);
// The objects whose content changed since `since` (a stamp of the same
// database), appended to `changed`, latest first, one entry per change (an
// object may come more than once; a deleted or new object comes too). False
// when the stamp is of another database, or of one that is gone, or reaches
// back further than the database keeps its changes: what was worked out
// under it must then be worked out again from scratch. Main thread only.
bool GetChangedSince(IDataBase* database, const DataBaseContentStamp& since, std::vector<UID>* changed);

// A new persistent object in `database` (see IDataBase::NewObject).
IZQUnknown* CreateObject(IDataBase* database, ClassID classID, ZQIID id);
template <typename T>
T* CreateObject2(IDataBase* database, ClassID classID, ZQIID id = T::kDefaultIID) {
    return static_cast<T*>(CreateObject(database, classID, id));
}

// The interface `id` of the object `ref` names, with a reference added; nil
// for a null reference. InterfacePtr's (UIDRef, IID) form calls it.
IZQUnknown* InstantiateRef(const UIDRef& ref, ZQIID id);

// An implementation calls this before it changes its persistent state: the
// step being recorded takes the object's before-image through its
// readWrite hooks (once per step). Outside a recorded step nothing is
// recorded, and a change of a database that keeps undo is reported, since it
// could never be undone.
void PreDirty(IZQUnknown* object);

// Base of persistent implementation classes: PreDirty() on its own boss.
template <typename Interface>
class CPersistent : public CZQUnknown<Interface> {
public:
    using CZQUnknown<Interface>::CZQUnknown;

protected:
    void PreDirty() { ::PreDirty(this->fBoss); }
};
QVHOST_PUBLIC_END
