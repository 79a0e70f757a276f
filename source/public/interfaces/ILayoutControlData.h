#pragma once
// The view state of one layout view (one pane of a layout window): the
// document it shows, its current spread, its active layer, its fit mode and
// a cached cursor snap-to object. It lives on the layout widget's boss and is
// where the view is wired to its document: it attaches the view's
// invalidation handlers and observers and lets every layout action provider
// hook the window and the spreads it shows.
//
// Changes of the current spread and of the active layer are recorded for undo
// and broadcast lazily on the widget boss's ISubject:
// - kActiveSpreadChangedMsg on IID_IACTIVESPREADPROTOCOL, with a
//   ListLazyNotificationData<int32> of one change kind (a bit set): 0 no valid
//   previous spread; 1 between two document spreads; 2 between two master
//   spreads; 4 between a master spread and a document spread; plus 8 (never
//   with 0) when the caller asked for the mark;
// - kActiveLayerChangedMsg on protocol IID_IACTIVELAYER (773), with a
//   ListLazyNotificationData<UID> of the new active layer.
//
// Main thread only.
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "cmd/command_data.h"
#include "doc/uid.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

class IDocument;
class IDocumentLayer;
class IHierarchy;

// Bits of the change kind of kActiveSpreadChangedMsg.
enum ActiveSpreadChangeKind : int32 {
    kActiveSpreadChangeFromNothing = 0,
    kActiveSpreadChangeDocToDoc = 1,
    kActiveSpreadChangeMasterToMaster = 2,
    kActiveSpreadChangeDocAndMaster = 4,
    kActiveSpreadChangeMarked = 8,
};

// Fit modes kept in the view flags: 0 none, 1 to 3 the fit kinds of the
// layout utilities' zoom command. A new view starts with kViewFitFirstKind.
constexpr uint32 kViewFitNone = 0;
constexpr uint32 kViewFitFirstKind = 1;

// Its first three operations are those of the host's ILayoutCmdTarget, so
// that host commands handed a view (the layout command data) reach them.
class ILayoutControlData : public ILayoutCmdTarget {
public:
    static constexpr ZQIID kDefaultIID = IID_ILAYOUTCONTROLDATA;

    // The fit mode; the control data only keeps it.
    void SetViewFlags(uint32 flags) override = 0;
    uint32 GetViewFlags() const override = 0;

    // Makes `spread` current (the document follows from it when the view has
    // none). Same reference: nothing at all. Runs in an undo-with-previous,
    // redo-with-next sequence; with `resetSelection` the view's selection is
    // reset to the concrete selections fit for the change; `markKind` adds 8
    // to the broadcast change kind.
    void SetSpread(const UIDRef& spread, bool16 resetSelection, bool16 markKind) override = 0;
    // 0 without a current spread, else the page of the current spread nearest
    // the view's centre.
    virtual void GetVisiblePage(UID& page) = 0;

    virtual void SetActiveLayer(UID layer) = 0;
    virtual void GetActiveLayer(UID& layer) const = 0;
    // The child of the current spread that is the spread layer of `layer`
    // (the active layer when 0) whose guide flag equals `wantFlag`; 0 when
    // none, without a current spread or without an active layer.
    virtual void FindSpreadLayer(UID& spreadLayer, bool16 wantFlag, UID layer = kInvalidUID) = 0;
    // The active layer (770), a reference added; nil without a current
    // spread, without an active layer or when its UID names nothing.
    virtual IDocumentLayer* QueryActiveLayer() = 0;
    // FindSpreadLayer(wantFlag, 0) as its hierarchy, a reference added, or nil.
    virtual IHierarchy* QueryActiveSpreadLayer(bool16 wantFlag) = 0;
    // Appends `spread`, then depth first every master spread its pages use
    // and the masters of those, each once, in the list's database.
    virtual void CollectSpreadAndMasters(UID spread, UIDList& list) = 0;

    // Changes only from nil to a document or back; the document is held
    // without a reference.
    virtual void SetDocument(IDocument* document) = 0;
    virtual IDocument* GetDocument() const = 0;

    // The cursor snap-to cached for the view (any interface; the control data
    // holds one reference while it keeps it).
    virtual void SetCursorSnapTo(IZQUnknown* snapTo) = 0;
    virtual IZQUnknown* GetCursorSnapTo() const = 0;

    // The view closes: with a current spread, detaches the item hooks and
    // observers and drops spread and document; in every case drops the
    // cursor snap-to.
    virtual void DetachFromDocument() = 0;
    virtual void AttachDocumentObservers(IDocument* document) = 0;
    virtual void DetachWorkspaceObservers(IDocument* document) = 0;
    virtual void DetachDocumentObservers(IDocument* document) = 0;
    virtual void AttachWorkspaceObservers(IDocument* document) = 0;
    // Makes the document's active layer (or its first layer) the view's and
    // shows it.
    virtual void ShowActiveLayer() = 0;

    // The current spread itself (valid as long as the control data).
    virtual const UIDRef& GetSpreadRef() const = 0;
    // The layout action providers' AttachToItem for `spread` and its masters.
    virtual void NotifyViewServicesForSpread(const UIDRef& spread) = 0;
    // The providers' DetachFromItem for the current spread and its masters,
    // when the current spread is still valid.
    virtual void NotifyViewServices() = 0;

    virtual ~ILayoutControlData() = default;

    // Re-reads the current spread and the active layer the document keeps and
    // drops the cursor snap-to; no undo, broadcast or provider call.
    virtual void ResetFromDocument() = 0;
};
