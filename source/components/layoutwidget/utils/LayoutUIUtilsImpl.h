#pragma once
// The layout utility service on the host's utilities boss. Its operations are
// spread over a few source files by concern: windows and documents (and the
// object's life) in LayoutUIUtilsImpl.cpp, spreads and pages in view in
// LayoutUIUtilsImplSpreads.cpp, selected pages and adding pages in
// LayoutUIUtilsImplPages.cpp, hyperlink destinations and multi-column frames
// in LayoutUIUtilsImplHyperlinks.cpp, zoom, centring and coordinates in
// LayoutUIUtilsImplZoom.cpp, presentation mode, the mouse-poll timer and the
// theme colours in LayoutUIUtilsImplPresentation.cpp.
#include <string>
#include <utility>

#include "public/interfaces/ILayoutUIUtils.h"
#include "runtime/alloc.h"

class ITimer;

class LayoutUIUtilsImpl : public CZQUnknown<ILayoutUIUtils>, public qvh::HostAllocated {
public:
    explicit LayoutUIUtilsImpl(IZQUnknown* boss);
    ~LayoutUIUtilsImpl() override;
    LayoutUIUtilsImpl(const LayoutUIUtilsImpl&) = delete;
    LayoutUIUtilsImpl& operator=(const LayoutUIUtilsImpl&) = delete;

    IControlView* QueryFrontView() override;
    IDocument* QueryFrontDocument() override;
    IDocumentPresentation* OpenLayoutPresentation(IDataBase* database, uint16 options,
                                                  IDocumentPresentation* basePresentation) override;
    ICommand* CreateOpenLayoutPresentationCmd(IDataBase* database) override;
    bool16 IsLayoutPresentation(IZQUnknown* object) override;
    ILayoutControlData* QueryLayoutControlDataOfWindow(IZQUnknown* window) override;
    ILayoutControlData* QueryFrontLayoutControlData() override;
    bool16 HasNoDocumentWindows() override;
    uint16 CountDocumentWindows() override;
    void GetSelectedPages(UIDList& pages, bool16 includeMasters, bool16 currentPageOnly,
                          bool16 expandSpreads) override;
    UID GetPageUIDFromComboBox(IControlView* comboBox, IDocument* document) override;
    void SetWidgetUIDValue(IZQUnknown* object, UID value) override;
    IWorkspace* GetFrontWorkspace() override;
    UID GetVisiblePageUID(IControlView* view, ISpread* spread) override;
    UID GetVisibleSpreadUID(IControlView* view, ISpreadList* spreads) override;
    UID GetVisibleMasterSpreadUID(IControlView* view, IMasterSpreadList* masters) override;
    void EnableLayoutUpdates() override;
    void DisableLayoutUpdates() override;
    void InvalidateDocumentViews(IDocument* document) override;
    void SetPathSelectionMode(uint16 mode) override;
    uint16 GetPathSelectionMode() override;
    ICommand* CreateCenterVisibleSpreadCmd(IControlView* view, ISpread* spread, uint16 flags) override;
    ZQReal GetNextZoomFactor(IControlView* view, uint32 direction, int32 useScreenResolution) override;
    ZQReal GetNextZoomStep(ZQReal current, int32 direction) override;
    ICommand* CreateZoomInCmd(IControlView* view, uint16 keep) override;
    ICommand* CreateZoomOutCmd(IControlView* view, uint16 keep) override;
    ICommand* CreateZoomCmd(IControlView* view, ZQReal scale, int32 kind, uint16 option, ZQPoint* point,
                            bool16 makeVisibleSpreadCurrent) override;
    IZQUnknown* CreateItemCommand(IControlView* view, IZQUnknown* item, const UIDList& items,
                                  const UIDRef& startSpread, const ZQPoint& startPoint) override;
    IZQUnknown* QueryInterfaceOrParent(IZQUnknown* object, const ZQIID& id) override;
    int32 ConstrainMovePoint(ZQPoint& point, const ZQPoint& anchor, bool16 constrain,
                             const ZQReal& viewScale) override;
    bool16 IsSelectionVisible(IControlView* view) override;
    bool16 IsCurrentSpreadFullyVisible(IControlView* view) override;
    IRulerSnapping* QueryHorizontalRuler(IControlView* view) override;
    IRulerSnapping* QueryVerticalRuler(IControlView* view) override;
    ZQPoint SnapPointToRulers(const ZQPoint& in, IRulerSnapping* xRuler, IRulerSnapping* yRuler,
                              const ZQMatrix& contentToWindow) override;
    ZQRect SnapRectToRulers(const ZQRect& in, IRulerSnapping* xRuler, IRulerSnapping* yRuler,
                            const ZQMatrix& contentToWindow) override;
    ZQPoint GlobalToContentPoint(POINT globalPoint, IControlView* view) override;
    ZQPoint GlobalToContentPointOnPixel(IControlView* view, POINT globalPoint) override;
    ZQRect GetSpreadItemsBounds(IControlView* view) override;
    UIDList GetSpreadsNearRect(IControlView* view, const ZQRect& rect) override;
    UIDList GetSpreadsInView(IControlView* view) override;
    int32 GetItemVisibilityInView(ILayoutControlData* controlData, IZQUnknown* item) override;
    UID GetLastVisibleMultiColumnFrameUID(IControlView* view, IFrameList* frameList, UIDList* frames) override;
    void SetCurrentSpreadToVisible(IControlView* view) override;
    void DrawThemedFrame(IGraphicsContext* context, IDocument* document, const ZQRect& area,
                         const UIDList* items) override;
    bool16 CanTransformSelection() override;
    bool16 CanMoveSelection() override;
    void ActivateFrontWindowKeyFocus() override;
    void FillHyperlinkDestinationList(IStringListData* control, IDataBase* database, UIDList* destinations,
                                      const ClassIDList* classFilter, uint32 mode, bool16 sort) override;
    ZQReal FitPageItemInWindow(const ZQRect& rect, IControlView* view) override;
    bool16 IsSpecialViewMode(IZQUnknown* object) override;
    void AddPagesByCommand() override;
    ZQPoint SnapGlobalPointToRulers(POINT globalPoint, IControlView* view) override;
    IUIDListData* HitTestAtPoint(IZQUnknown* viewObject, const ZQPoint* point, const ZQRect* rect,
                                 ClassID handlerClass, UIDList* items, int16 tolerance, int16 searchSpreads,
                                 bool16 usePoint, bool16 toWindow, uint16 flags) override;
    IZQUnknown* QueryHitItemAtPoint(IZQUnknown* viewObject, const ZQPoint* point, const ZQRect* rect,
                                    ClassID handlerClass, const ZQIID* resultIID, int16 tolerance,
                                    bool16 searchSpreads, bool16 usePoint) override;
    ClassID GetHitTestHandlerClass(int32 flags) override;
    bool16 IsPresentationMode(IZQUnknown* window) override;
    void PerformActionIfEnabled(ActionID action) override;
    UIDRef FindItemAtPoint(IControlView* view, const ZQPoint& point, bool16 selectedOnly) override;
    UIDRef FindAdornedItemAtPoint(IControlView* view, const ZQPoint& point) override;
    UIDRef FindAdornedItemAtPointAlt(IControlView* view, const ZQPoint& point) override;
    void RestoreWindowArrangement(IZQUnknown* window) override;
    void SelectPresentationBackgroundColor(uint32 kind, IZQUnknown* window) override;
    void OnMousePollTick() override;
    void StartMousePollTimer() override;
    void StopMousePollTimer() override;
    void InvalidateAllDocumentViews() override;
    uint32 GetHyperlinkDestinationKind(IHyperlinkDestination* destination, int16 flag) override;
    UID GetFrontVisiblePageUID() override;
    void InvalidateItemCache(IZQUnknown* item) override;
    void InvalidateDocumentItemCaches(IDocument* document) override;
    void AddPagesByCommandAlt(UID page) override;
    bool16 IsGPURenderingActive(IControlView* view) override;
    ZQRGBComponents GetThemeAccentColorRGB(IControlView* view) override;
    ZQRGBComponents GetThemePanelBackgroundColorRGB(IControlView* view) override;
    UIDRef FindAltTextItemAtPoint(IControlView* view, const ZQPoint& point, bool16 selectedOnly) override;
    uintptr_t GetSpreadPageUIDValue(uint32 value, ISpread* spread) override;
    uintptr_t GetSpreadPageIndexValue(uint32 value, ISpread* spread) override;
    UIDList GetSpreadRangeInRect(IControlView* view, const ZQRect& rect) override;
    UID GetVisibleMultiColumnFrames(IControlView* view, IFrameList* frameList, UIDList* frames,
                                    int32* maxIndex) override;

    // Helpers the rest of the plug-in may call directly.

    // The pages of the front view's current spread (or, without a front view,
    // of the spread the list's document remembers as current).
    void GetCurrentPages(UIDList& pages, bool16 currentPageOnly, bool16 allPagesOfSpread);
    // Adds a page after `page` in one undoable step, aligned with its
    // neighbour and made current.
    void AddPageAfter(UID page);
    // (first, end) positions in the document's spread list of the spreads
    // that meet `rect` vertically; first == end when none does (the spread
    // after the gap, or the spread count past the last).
    std::pair<int32, int32> BinarySearchSpreadsByBounds(IDataBase* database, ISpreadList* spreads,
                                                        const ZQRect& rect);

private:
    // The adornment searches: whether the view's document looks for
    // adornments under the pointer (its hit-test preferences, no special
    // view mode); the front-most item of the first spread in view with a hit
    // adornment of the class; the first such item in the spreads' order.
    bool AdornmentSearchAllowed(IControlView* view);
    UIDRef FindFrontAdornedItem(IControlView* view, const ZQPoint& point, bool16 selectedOnly, ClassID adornmentClass,
                                bool altText);
    UIDRef FindFirstAdornedItem(IControlView* view, const ZQPoint& point, ClassID adornmentClass);

    // Turns the controllers of every layout view of every open document on or off.
    void SetAllLayoutUpdatesEnabled(bool16 enabled);

    // The mouse-poll timer's state.
    POINT fLastMouseLocation{0, 0};
    int32 fCountdown = 0;
    ITimer* fTimer = nullptr;
};

// Classification of a hyperlink URL: 1 a URL, 2 a file URL, 3 a plain mail
// recipient (see GetHyperlinkDestinationKind).
uint32 ClassifyHyperlinkURL(IHyperlinkDestination* destination);
// Whether `text` is a "mailto" URI with no query or a single "subject=" parameter.
bool IsPlainMailtoURI(const std::string& text);

// The zoom ladder's next step above (direction non-zero) or below `current`
// (see GetNextZoomStep).
ZQReal NextZoomStep(ZQReal current, int32 direction);
// The next view scale from a panorama scale at a screen resolution (dpi) and
// a view scale factor (device pixels per window pixel); see GetNextZoomFactor.
ZQReal NextZoomFactorFor(ZQReal panoramaScale, ZQReal resolution, float viewScaleFactor, uint32 direction);
// The content point for a window point, moved so that it lands on the whole
// window pixel the point truncates to (see GlobalToContentPointOnPixel).
ZQPoint ContentPointOnWholePixel(const ZQPoint& windowPoint, const ZQMatrix& contentToWindow);
