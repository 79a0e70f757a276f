#pragma once
// Undo and redo of a step that changed the current spread of a layout view.
//
// The host restores the view's state (active layer, current spread) through
// the control data's stream-state hook. What it cannot do by itself is done
// here: the layout action providers' item hooks move from the spread shown
// before the undo or redo to the restored one, and once the undo or redo has
// finished the view is scrolled so that its visible spread is centred.
//
// The handler, its cookies and the pending scroll-backs reach the view only
// through a shared LayoutViewLink. Cookies live in the database's undo history
// and scroll-backs in the host's undo machinery, both possibly longer than
// the view shows the document or exists at all; the control data severs the
// link when the view leaves the document or goes away, and a handler, cookie
// or scroll-back of a severed link does nothing.
#include <cstdint>

#include "cmd/inval_handler.h"
#include "public/ids/LayoutUIInvalHandlerIDs.h"
#include "runtime/alloc.h"
#include "runtime/geometry.h"

class IControlView;
class IDataBase;
class ILayoutControlData;
class LayoutControlData;

// The view of one attachment of a control data to a document's database.
// Counted: the control data, its two handlers, every cookie and every pending
// scroll-back hold a reference. Main thread only.
class LayoutViewLink : public qvh::HostAllocated {
public:
    // Carries one reference, for the creator.
    LayoutViewLink(IControlView* view, LayoutControlData* owner, IDataBase* database);
    LayoutViewLink(const LayoutViewLink&) = delete;
    LayoutViewLink& operator=(const LayoutViewLink&) = delete;

    void AddRef() { ++fRefs; }
    void Release();

    // Nil once severed.
    IControlView* View() const { return fView; }
    // The view's control data, a reference added; nil once severed.
    ILayoutControlData* QueryControlData() const;
    IDataBase* GetDataBase() const { return fDatabase; }
    // The view stopped showing the document or is going away.
    void Sever();
    bool IsSevered() const { return fView == nullptr; }

    // Told by a handler when it is destroyed, by the control data after
    // detaching it or by its database when the database closes.
    void HandlerDestroyed(IInvalHandler* handler);

private:
    ~LayoutViewLink() = default;

    uint32_t fRefs = 1;
    IControlView* fView;
    LayoutControlData* fOwner;
    IDataBase* fDatabase;
};

// The recording flag and the link both handlers of a view share.
class LayoutViewInvalHandlerBase : public IInvalHandler, public qvh::HostAllocated {
public:
    // Adds a reference to `link`.
    explicit LayoutViewInvalHandlerBase(LayoutViewLink* link);
    ~LayoutViewInvalHandlerBase() override;
    LayoutViewInvalHandlerBase(const LayoutViewInvalHandlerBase&) = delete;
    LayoutViewInvalHandlerBase& operator=(const LayoutViewInvalHandlerBase&) = delete;

    // Asks the database of the view's document to end this handler's
    // collection with the current step; once per step. Nothing without the
    // view's control data or document; the database refuses while no command
    // is being recorded.
    void StartRecording();
    bool IsRecording() const { return fRecording; }
    LayoutViewLink* GetLink() const { return fLink; }

protected:
    // Ends the recording; false when it was not recording.
    bool EndRecording();

    LayoutViewLink* fLink;
    bool16 fRecording = 0;
};

class LayoutStateInvalHandler : public LayoutViewInvalHandlerBase {
public:
    using LayoutViewInvalHandlerBase::LayoutViewInvalHandlerBase;

    IInvalCookie* EndCollectingInvals() override;
    InvalHandlerID GetInvalHandlerID() const override { return kLayoutStateInvalHandlerID; }
    void BeforeChange() override;
    void AfterChange() override;

    // The item hooks of the providers come off the view's current spread.
    static void DetachItemHooks(LayoutViewLink* link);
    // The item hooks go onto the view's current spread, and the view scrolls
    // back to it once the undo or redo has finished.
    static void ReattachItemHooks(LayoutViewLink* link);
};

class LayoutStateInvalCookie : public IInvalCookie, public qvh::HostAllocated {
public:
    // Adds a reference to `link`.
    explicit LayoutStateInvalCookie(LayoutViewLink* link);
    ~LayoutStateInvalCookie() override;
    LayoutStateInvalCookie(const LayoutStateInvalCookie&) = delete;
    LayoutStateInvalCookie& operator=(const LayoutStateInvalCookie&) = delete;

    void Merge(IInvalCookie* /*later*/) override {}
    void BeforeUndo() override { LayoutStateInvalHandler::DetachItemHooks(fLink); }
    void AfterUndo() override { LayoutStateInvalHandler::ReattachItemHooks(fLink); }
    void BeforeRedo() override { LayoutStateInvalHandler::DetachItemHooks(fLink); }
    void AfterRedo() override { LayoutStateInvalHandler::ReattachItemHooks(fLink); }

    LayoutViewLink* GetLink() const { return fLink; }

private:
    LayoutViewLink* fLink;
};

// Centres the view's visible spread once an undo or redo has finished.
class ScollToSpread_SecondPhaseUndoRedo : public ISecondPhaseUndoRedo, public qvh::HostAllocated {
public:
    // Adds a reference to `link`.
    explicit ScollToSpread_SecondPhaseUndoRedo(LayoutViewLink* link);
    ~ScollToSpread_SecondPhaseUndoRedo() override;
    ScollToSpread_SecondPhaseUndoRedo(const ScollToSpread_SecondPhaseUndoRedo&) = delete;
    ScollToSpread_SecondPhaseUndoRedo& operator=(const ScollToSpread_SecondPhaseUndoRedo&) = delete;

    void Run() override;

private:
    LayoutViewLink* fLink;
};
