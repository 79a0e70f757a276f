#pragma once
// The view state of one layout view (ILayoutControlData), on the layout
// widget's boss (kLayoutControlDataImpl). Its persistent state, streamed by
// the host for view-state undo, is the active layer, then the current spread.
#include <vector>

#include "public/interfaces/ILayoutControlData.h"
#include "cmd/view_undo.h"
#include "runtime/alloc.h"

class IDataBase;
class IInvalHandler;
class IZQStream;
class LayoutStateInvalHandler;
class LayoutViewLink;
class SnapToInvalHandler;

class LayoutControlData : public CViewInterface<ILayoutControlData>, public qvh::HostAllocated {
public:
    explicit LayoutControlData(IZQUnknown* boss);
    ~LayoutControlData() override;
    LayoutControlData(const LayoutControlData&) = delete;
    LayoutControlData& operator=(const LayoutControlData&) = delete;

    void SetViewFlags(uint32 flags) override { fViewFlags = flags; }
    uint32 GetViewFlags() const override { return fViewFlags; }
    void SetSpread(const UIDRef& spread, bool16 resetSelection, bool16 markKind) override;
    void GetVisiblePage(UID& page) override;
    void SetActiveLayer(UID layer) override;
    void GetActiveLayer(UID& layer) const override { layer = fActiveLayer; }
    void FindSpreadLayer(UID& spreadLayer, bool16 wantFlag, UID layer = kInvalidUID) override;
    IDocumentLayer* QueryActiveLayer() override;
    IHierarchy* QueryActiveSpreadLayer(bool16 wantFlag) override;
    void CollectSpreadAndMasters(UID spread, UIDList& list) override;
    void SetDocument(IDocument* document) override;
    IDocument* GetDocument() const override { return fDocument; }
    void SetCursorSnapTo(IZQUnknown* snapTo) override;
    IZQUnknown* GetCursorSnapTo() const override { return fCursorSnapTo; }
    void DetachFromDocument() override;
    void AttachDocumentObservers(IDocument* document) override;
    void DetachWorkspaceObservers(IDocument* document) override;
    void DetachDocumentObservers(IDocument* document) override;
    void AttachWorkspaceObservers(IDocument* document) override;
    void ShowActiveLayer() override;
    const UIDRef& GetSpreadRef() const override { return fSpreadRef; }
    void NotifyViewServicesForSpread(const UIDRef& spread) override;
    void NotifyViewServices() override;
    void ResetFromDocument() override;

    // The persistent state: the active layer, then the current spread's UID.
    void StreamState(IZQStream* stream);

    // The handlers attached to the document's database, nil when none.
    LayoutStateInvalHandler* GetLayoutStateInvalHandler() const { return fLayoutStateInvalHandler; }
    SnapToInvalHandler* GetSnapToInvalHandler() const { return fSnapToInvalHandler; }
    // Told through the link when one of the handlers is destroyed.
    void InvalHandlerDestroyed(IInvalHandler* handler);

    // The registration's hooks.
    static void StreamStateHook(IZQUnknown* object, IZQStream* stream);
    static void ResetHook(IZQUnknown* object, IZQUnknown* binding);

    // The concrete selections a view's selection keeps after a spread change
    // of `kind`: page items always, pages unless the change is between two
    // document spreads.
    static std::vector<ClassID> ConcreteSelectionsAfterSpreadChange(int32 kind);

private:
    enum class Hook { kAttach, kDetach };
    void CallItemHooks(const UIDRef& spread, Hook hook);
    // Drops what the database keeps for this view (pending scroll-backs,
    // recorded view states, the two handlers) and unbinds the view-state
    // undo support. With `bossAlive` false (the destructor) the boss is not queried.
    void LeaveDataBase(IDataBase* database, bool bossAlive);
    // A new link, the handlers when the database keeps undo, the binding.
    void EnterDataBase(IDataBase* database);
    void SeverLink();
    bool IsCurrentSpreadValid() const;
    void ResetViewSelection(int32 kind);
    void TakeFirstOpenDocument();
    void ReleaseCursorSnapTo();

    uint32 fViewFlags = kViewFitFirstKind;
    UID fActiveLayer{0};
    UIDRef fSpreadRef;
    IDocument* fDocument = nullptr;             // not counted
    IZQUnknown* fCursorSnapTo = nullptr;        // counted
    LayoutStateInvalHandler* fLayoutStateInvalHandler = nullptr;  // owned by the database while attached
    SnapToInvalHandler* fSnapToInvalHandler = nullptr;            // same
    LayoutViewLink* fLink = nullptr;            // the current attachment, shared with handlers and cookies
    bool fLeavingDataBase = false;
};
