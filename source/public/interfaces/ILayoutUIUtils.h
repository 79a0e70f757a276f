#pragma once
// The layout utility service: which window, view, document, spread, page or
// item is meant; the zoom ladder and the zoom and centring commands; point
// conversions and ruler snapping; items under a point; the presentation mode
// of a window with its mouse-poll timer; and a few drawing, hyperlink and
// page operations. It lives on the session-wide utilities boss, so every part
// of the plug-in and other plug-ins reach it as Utils<ILayoutUIUtils>().
//
// The order of the operations is binding for every caller that holds the
// interface: new operations go at the end, never in between.
//
// Conventions: every operation runs on the main thread. A "Query" result
// carries a reference for the caller; every other pointer result is borrowed.
// Nil arguments and missing interfaces give the neutral answer (nil, 0, false,
// an empty list, or nothing done). Coordinates are pasteboard coordinates
// unless an operation says otherwise; real comparisons use the tolerance 1e-8.
#include <array>
#include <cstdint>
#include <vector>

#include "public/ids/LayoutUIInterfaceIDs.h"
#include "doc/uid.h"
#include "om/unknown.h"
#include "runtime/geometry.h"
#include "win/windows.h"

class ICommand;
class IControlView;
class IDataBase;
class IDocument;
class IDocumentPresentation;
class IFrameList;
class IGraphicsContext;
class IHyperlinkDestination;
class ILayoutControlData;
class IMasterSpreadList;
class IRulerSnapping;
class ISpread;
class ISpreadList;
class IStringListData;
class IUIDListData;
class IWorkspace;

// What GetItemVisibilityInView answers.
enum ItemVisibilityInView : int32 {
    kItemNotVisible = 0,
    kItemPartlyVisible = 1,
    kItemFullyVisible = 2,
};

// Kinds of hyperlink destinations (GetHyperlinkDestinationKind).
enum HyperlinkDestinationKind : uint32 {
    kHyperlinkKindUnrecognised = 0,
    kHyperlinkKindURL = 1,
    kHyperlinkKindFileURL = 2,
    kHyperlinkKindMail = 3,
    kHyperlinkKindTextAnchor = 4,
    kHyperlinkKindPage = 5,
    kHyperlinkKindURLFlagClear = 6,
    kHyperlinkKindExcludedTextAnchor = 7,
    kHyperlinkKindUnknown = 8,
};

// Which destinations FillHyperlinkDestinationList lists.
enum HyperlinkListMode : uint32 {
    kHyperlinkListFlagClear = 0,   // destinations whose flag is clear
    kHyperlinkListFlagSet = 1,     // destinations whose flag is set
    kHyperlinkListAll = 2,
    kHyperlinkListURLs = 3,        // kind 1 with a clear flag, named by their URL
    kHyperlinkListMail = 4,        // kind 3 with a clear flag, named by their recipient
    kHyperlinkListFiles = 5,       // kind 2 with a clear flag, named by their path
};

// The class filter of FillHyperlinkDestinationList.
using ClassIDList = std::vector<ClassID>;

// Three colour components, red, green, blue, 0 to 1.
using ZQRGBComponents = std::array<ZQReal, 3>;

class ILayoutUIUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ILAYOUTUIUTILS;

    // --- Front objects, windows and documents -------------------------------

    // The front layout view (the view of the front control data), or nil.
    virtual IControlView* QueryFrontView() = 0;
    // The active context's document, only while the application has at
    // least one open document; else nil.
    virtual IDocument* QueryFrontDocument() = 0;
    // Opens a layout window on the document of `database` through the
    // open-layout-window command and answers the window it opened (borrowed,
    // as the command data holds it), nil when none opened.
    virtual IDocumentPresentation* OpenLayoutPresentation(IDataBase* database, uint16 options,
                                                          IDocumentPresentation* basePresentation) = 0;
    // The open-layout-window command, unprocessed, with the document of
    // `database` as its item (no item list for a nil database).
    virtual ICommand* CreateOpenLayoutPresentationCmd(IDataBase* database) = 0;
    // Whether the object's boss is a layout window.
    virtual bool16 IsLayoutPresentation(IZQUnknown* object) = 0;
    // The control data of the window's focused pane (the second pane of a
    // split window only when its view is the window's active view), else the
    // window's own control data; nil for a nil window.
    virtual ILayoutControlData* QueryLayoutControlDataOfWindow(IZQUnknown* window) = 0;
    // The control data of the session's active view, or nil.
    virtual ILayoutControlData* QueryFrontLayoutControlData() = 0;
    // Whether no open document has a window.
    virtual bool16 HasNoDocumentWindows() = 0;
    // The windows of every open document, summed.
    virtual uint16 CountDocumentWindows() = 0;

    // --- Pages, spreads and workspaces the user means ---------------------

    // Fills `pages` (in its own database) with the pages the user means:
    // the pages panel's selection, else the front view's current page(s);
    // master pages only with `includeMasters`.
    virtual void GetSelectedPages(UIDList& pages, bool16 includeMasters, bool16 currentPageOnly,
                                  bool16 expandSpreads) = 0;
    // The page the user chose or typed in a page combo box; 0 when
    // nothing matches (a typed number outside the document's pages included).
    virtual UID GetPageUIDFromComboBox(IControlView* comboBox, IDocument* document) = 0;
    // Hands the UID `value` to the widget's value interface (the
    // host's widget UID value), when the object has it.
    virtual void SetWidgetUIDValue(IZQUnknown* object, UID value) = 0;
    // The front document's workspace, else the session's (borrowed: the
    // document or the session keeps it).
    virtual IWorkspace* GetFrontWorkspace() = 0;
    // The page of `spread` (nil: the visible master spread, else the
    // visible spread) whose centre is nearest the view's centre; earlier
    // pages win within 2.0 units. 0 when there is none.
    virtual UID GetVisiblePageUID(IControlView* view, ISpread* spread) = 0;
    // The spread of `spreads` at the view's centre; 0 when none is in view.
    virtual UID GetVisibleSpreadUID(IControlView* view, ISpreadList* spreads) = 0;
    // As GetVisibleSpreadUID over the master-spread list.
    virtual UID GetVisibleMasterSpreadUID(IControlView* view, IMasterSpreadList* masters) = 0;

    // --- Updates and invalidation ------------------------------------------

    // Turns the updates of every layout view of every open document
    // on or off (the views' controllers).
    virtual void EnableLayoutUpdates() = 0;
    virtual void DisableLayoutUpdates() = 0;
    // Invalidates the whole content of every layout view of the document,
    // then the document's item caches.
    virtual void InvalidateDocumentViews(IDocument* document) = 0;

    // --- Path selection, zoom, coordinates, rulers -------------------------

    // The tool manager's path-selection mode.
    virtual void SetPathSelectionMode(uint16 mode) = 0;
    virtual uint16 GetPathSelectionMode() = 0;
    // A scroll-to-point command that centres `spread` (nil: the current
    // spread) in the view, keeping the view's offset to the visible spread.
    virtual ICommand* CreateCenterVisibleSpreadCmd(IControlView* view, ISpread* spread, uint16 flags) = 0;
    // The next view scale on the zoom ladder in the view's terms
    // (direction non-zero: up).
    virtual ZQReal GetNextZoomFactor(IControlView* view, uint32 direction, int32 useScreenResolution) = 0;
    // The next value of the zoom ladder 5% ... 4000% above (direction
    // non-zero) or below `current`.
    virtual ZQReal GetNextZoomStep(ZQReal current, int32 direction) = 0;
    // Zoom commands to the next step up or down.
    virtual ICommand* CreateZoomInCmd(IControlView* view, uint16 keep) = 0;
    virtual ICommand* CreateZoomOutCmd(IControlView* view, uint16 keep) = 0;
    // A zoom command of `kind` (0 a scale about a point, 1 to 3 the fit
    // kinds); a point of (0, 0) is replaced by the view's centre and written back.
    virtual ICommand* CreateZoomCmd(IControlView* view, ZQReal scale, int32 kind, uint16 option, ZQPoint* point,
                                    bool16 makeVisibleSpreadCurrent) = 0;
    // The snap-to object for dragging `items` of `item` (a spread) in the
    // view, started on spread `startSpread` at `startPoint`.
    virtual IZQUnknown* CreateItemCommand(IControlView* view, IZQUnknown* item, const UIDList& items,
                                          const UIDRef& startSpread, const ZQPoint& startPoint) = 0;
    // The object's interface `id`, else its nearest widget ancestor's; nil
    // when neither has it.
    virtual IZQUnknown* QueryInterfaceOrParent(IZQUnknown* object, const ZQIID& id) = 0;
    // Constrains a dragged point to a diagonal (0), horizontal (1) or
    // vertical (2) move from `anchor`; 3 and nothing changed without `constrain`.
    virtual int32 ConstrainMovePoint(ZQPoint& point, const ZQPoint& anchor, bool16 constrain,
                                     const ZQReal& viewScale) = 0;
    // Whether the active selection's bounds meet the view's content bounds.
    virtual bool16 IsSelectionVisible(IControlView* view) = 0;
    // Whether the current spread (inset by 4.0) lies inside the view's content bounds.
    virtual bool16 IsCurrentSpreadFullyVisible(IControlView* view) = 0;
    // The ruler snapping interface of the view's window's rulers.
    virtual IRulerSnapping* QueryHorizontalRuler(IControlView* view) = 0;
    virtual IRulerSnapping* QueryVerticalRuler(IControlView* view) = 0;
    // Snaps a point or a rectangle (width and height kept) to the
    // rulers given; `contentToWindow` gives their scale and offset.
    virtual ZQPoint SnapPointToRulers(const ZQPoint& in, IRulerSnapping* xRuler, IRulerSnapping* yRuler,
                                      const ZQMatrix& contentToWindow) = 0;
    virtual ZQRect SnapRectToRulers(const ZQRect& in, IRulerSnapping* xRuler, IRulerSnapping* yRuler,
                                    const ZQMatrix& contentToWindow) = 0;
    // A screen point in the view's content coordinates.
    virtual ZQPoint GlobalToContentPoint(POINT globalPoint, IControlView* view) = 0;
    // As GlobalToContentPoint, landing on a whole window pixel.
    virtual ZQPoint GlobalToContentPointOnPixel(IControlView* view, POINT globalPoint) = 0;

    // --- Spreads in view ---------------------------------------------------

    // The union of the bounds of the document's spreads, 36 screen units
    // more above and below (the current master spread alone when one is current).
    virtual ZQRect GetSpreadItemsBounds(IControlView* view) = 0;
    // The spreads to draw for `rect`: those whose bounds (36.0 more above
    // and below) meet its horizontal band, else the nearest one.
    virtual UIDList GetSpreadsNearRect(IControlView* view, const ZQRect& rect) = 0;
    // GetSpreadRangeInRect for the view's content bounds.
    virtual UIDList GetSpreadsInView(IControlView* view) = 0;
    // Whether the item lies outside (0), across the edge of (1) or inside
    // (2) the content bounds of the control data's view.
    virtual int32 GetItemVisibilityInView(ILayoutControlData* controlData, IZQUnknown* item) = 0;
    // The visible multi-column frame of `frameList` with the highest index:
    // in `view`, or without a view in every window of the list's document.
    virtual UID GetLastVisibleMultiColumnFrameUID(IControlView* view, IFrameList* frameList, UIDList* frames) = 0;
    // Makes the visible spread current when the current spread is out of view.
    virtual void SetCurrentSpreadToVisible(IControlView* view) = 0;

    // --- Drawing, focus, hyperlinks, pages and hit tests -------------------

    // Fills the view's background in `area` and frames `items`.
    virtual void DrawThemedFrame(IGraphicsContext* context, IDocument* document, const ZQRect& area,
                                 const UIDList* items) = 0;
    // Whether the active selection can be transformed (scaled,
    // rotated, sheared), or moved.
    virtual bool16 CanTransformSelection() = 0;
    virtual bool16 CanMoveSelection() = 0;
    // Gives the key focus back to the front document window when the
    // focused widget lies in it.
    virtual void ActivateFrontWindowKeyFocus() = 0;
    // Adds the names of the document's hyperlink destinations chosen by
    // `mode` to `control` and their UIDs to `destinations`.
    virtual void FillHyperlinkDestinationList(IStringListData* control, IDataBase* database,
                                              UIDList* destinations, const ClassIDList* classFilter, uint32 mode,
                                              bool16 sort) = 0;
    // Half the scale at which `rect` fits the view (at most 40).
    virtual ZQReal FitPageItemInWindow(const ZQRect& rect, IControlView* view) = 0;
    // Whether the object's view mode (preview, bleed, slug) is not normal.
    virtual bool16 IsSpecialViewMode(IZQUnknown* object) = 0;
    // Adds a page after the last page the user means, in the front document.
    virtual void AddPagesByCommand() = 0;
    // GlobalToContentPoint, snapped to the view's rulers.
    virtual ZQPoint SnapGlobalPointToRulers(POINT globalPoint, IControlView* view) = 0;
    // Hit-tests `items` with a handler of `handlerClass`; the handler's
    // result list, or nil.
    virtual IUIDListData* HitTestAtPoint(IZQUnknown* viewObject, const ZQPoint* point, const ZQRect* rect,
                                         ClassID handlerClass, UIDList* items, int16 tolerance, int16 searchSpreads,
                                         bool16 usePoint, bool16 toWindow, uint16 flags) = 0;
    // The last item hit, as interface `resultIID`, or nil.
    virtual IZQUnknown* QueryHitItemAtPoint(IZQUnknown* viewObject, const ZQPoint* point, const ZQRect* rect,
                                            ClassID handlerClass, const ZQIID* resultIID, int16 tolerance,
                                            bool16 searchSpreads, bool16 usePoint) = 0;
    // The hit-test handler class for selection-iterate flags.
    virtual ClassID GetHitTestHandlerClass(int32 flags) = 0;
    // Whether the window (nil: the application) is in presentation mode.
    virtual bool16 IsPresentationMode(IZQUnknown* window) = 0;
    // Performs the action when the action manager says it is enabled.
    virtual void PerformActionIfEnabled(ActionID action) = 0;

    // --- Items under a point and the presentation mode ---------------------

    // The front-most item whose lock adornment lies under the point.
    virtual UIDRef FindItemAtPoint(IControlView* view, const ZQPoint& point, bool16 selectedOnly) = 0;
    // The first item with a hit adornment of the searched class.
    virtual UIDRef FindAdornedItemAtPoint(IControlView* view, const ZQPoint& point) = 0;
    virtual UIDRef FindAdornedItemAtPointAlt(IControlView* view, const ZQPoint& point) = 0;
    // Enters the window's presentation mode, or leaves it and restores
    // the window's arrangement.
    virtual void RestoreWindowArrangement(IZQUnknown* window) = 0;
    // Selects the presentation background colour of `kind`.
    virtual void SelectPresentationBackgroundColor(uint32 kind, IZQUnknown* window) = 0;
    // One tick of the mouse-poll timer.
    virtual void OnMousePollTick() = 0;
    // The 100 ms mouse-poll timer.
    virtual void StartMousePollTimer() = 0;
    virtual void StopMousePollTimer() = 0;
    // InvalidateDocumentViews for every open document.
    virtual void InvalidateAllDocumentViews() = 0;

    // --- Hyperlinks, drawing caches, pages and multi-column frames ---------

    // The kind of a hyperlink destination (HyperlinkDestinationKind).
    virtual uint32 GetHyperlinkDestinationKind(IHyperlinkDestination* destination, int16 flag) = 0;
    // The visible page (or master spread) of the front view; 0 without one.
    virtual UID GetFrontVisiblePageUID() = 0;
    // Invalidates the item's drawing cache.
    virtual void InvalidateItemCache(IZQUnknown* item) = 0;
    // Invalidates the drawing caches of every spread, page, master spread
    // and master page of the document, unless the session data says item caches are kept (its key 16 holds 1).
    virtual void InvalidateDocumentItemCaches(IDocument* document) = 0;
    // Adds a page after `page` in the front document.
    virtual void AddPagesByCommandAlt(UID page) = 0;
    // Whether the view draws on the GPU.
    virtual bool16 IsGPURenderingActive(IControlView* view) = 0;
    // The theme's accent colour and panel background colour for the view.
    virtual ZQRGBComponents GetThemeAccentColorRGB(IControlView* view) = 0;
    virtual ZQRGBComponents GetThemePanelBackgroundColorRGB(IControlView* view) = 0;
    // The item whose alt-text adornment lies under the point.
    virtual UIDRef FindAltTextItemAtPoint(IControlView* view, const ZQPoint& point, bool16 selectedOnly) = 0;
    // The two values of the spread value utility for `spread`
    // (nil: the front view's current spread): the UID of its page at `value`
    // and that page's index in the document; 0 without a spread.
    virtual uintptr_t GetSpreadPageUIDValue(uint32 value, ISpread* spread) = 0;
    virtual uintptr_t GetSpreadPageIndexValue(uint32 value, ISpread* spread) = 0;
    // The spreads that meet `rect` vertically, in spread-list order; when
    // none does, the nearer neighbour of the gap (the current master spread
    // alone when one is current).
    virtual UIDList GetSpreadRangeInRect(IControlView* view, const ZQRect& rect) = 0;
    // The visible multi-column frame of `frameList` with the highest index
    // in the view; appends the frames found to `frames` and sets `maxIndex`.
    virtual UID GetVisibleMultiColumnFrames(IControlView* view, IFrameList* frameList, UIDList* frames,
                                            int32* maxIndex) = 0;
};

// The document of a view that has no control data: the document of the
// view's nearest active context (borrowed: the context holds it), or nil.
IDocument* GetDocumentFromView(IControlView* view);

// The 16-bit value the session data store keeps under `key`; `defaultValue`
// when the key is absent or holds another kind of value.
uint16 GetSessionDataU16(uint32 key, const uint16& defaultValue);
