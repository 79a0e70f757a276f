#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// View-state undo and the undo support object of a database.
//
// A view (a layout widget's boss) keeps state that is not in the document
// but must follow undo and redo: its current spread, its active layer. Its
// boss carries IViewUndoSupport (358): bound to a document's database, it
// records a view interface's state (through the implementation's registered
// streamState hook) in the step being recorded, and undo and redo restore
// that state through the same hook.
#include <boost/shared_ptr.hpp>
#include "cmd/inval_handler.h"
#include "doc/uid.h"
#include "ids/host_iids.h"
#include "om/unknown.h"

// IID_IVIEWUNDOSUPPORT on a view's boss: the view-state undo support. On
// concrete selection bosses the same interface number is a link to the
// selection's manager instead, not built yet.
class IViewUndoSupport : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IVIEWUNDOSUPPORT;
    // Binds the boss's view interfaces to `database` (nil unbinds). Unbinding
    // (or binding elsewhere) forgets every state the old database's history
    // recorded for this boss and calls the registered reset hook of each of
    // the boss's implementations that has one.
    virtual void BindToDataBase(IDataBase* database) = 0;
    virtual IDataBase* GetBoundDataBase() const = 0;
    // Records the state of `viewInterface` (an implementation of `boss`)
    // before it changes, once per step, when a step is being recorded on the
    // bound database. `impl` 0: the implementation `viewInterface` is, found
    // from the boss's class. `undoable` false records nothing.
    virtual void PreDirtyViewInterface(IZQUnknown* boss, IZQUnknown* viewInterface, ImplementationID impl,
                                       bool16 undoable) = 0;
};

// IID_ISECONDPHASEUNDOREGISTRY on a database's undo support object: second-phase actions, run once
// after an undo or redo (or a rollback) of the database has finished. One
// action per key: a later registration under the same key replaces the
// earlier one. Registered at another time, an action waits for the end of
// the next undo or redo. Commands that an action processes are not recorded
// (they must only change view state).
class ISecondPhaseUndoRegistry : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISECONDPHASEUNDOREGISTRY;
    virtual void RegisterSecondPhaseAction(const void* key, boost::shared_ptr<ISecondPhaseUndoRedo> action) = 0;
    // Drops the pending actions registered under `key`.
    virtual void DropSecondPhaseActions(const void* key) = 0;
    virtual int32_t CountPendingActions() const = 0;
};

// IID_IUNDOSUPPORTVIEWLINK on a database's undo support object: a view's boss leaves the
// database; the history forgets the view states it recorded for that boss.
class IUndoSupportViewLink : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IUNDOSUPPORTVIEWLINK;
    virtual void ViewLeaving(const UIDRef& viewBoss) = 0;
    // Host side: the same for a boss that is not a persistent object.
    virtual void ViewLeaving(IZQUnknown* viewBoss) = 0;
};

// Base of view interfaces whose state follows undo through IViewUndoSupport.
template <typename Interface>
class CViewInterface : public CZQUnknown<Interface> {
public:
    using CZQUnknown<Interface>::CZQUnknown;

protected:
    // Records this interface's state in the step being recorded (nothing
    // when the boss lacks 358 or is not bound).
    void PreDirtyView() {
        InterfacePtr<IViewUndoSupport> support(this->fBoss, IID_IVIEWUNDOSUPPORT);
        if (support) support->PreDirtyViewInterface(this->fBoss, this, ImplementationID{0}, 1);
    }
};
QVHOST_PUBLIC_END
