// Writes the plug-in's resource file: its ID, its boss definitions and the
// interfaces it adds to the host's bosses. Written with the typed ID
// constants, so the numbers cannot drift from the code.
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/ids/LayoutUIPluginIDs.h"
#include "public/ids/LayoutUIIconIDs.h"
#include "LayoutUIViews.h"
#include "widgets/dialog_controller.h"
#include "widgets/widget_ids.h"
#include "subj/observer.h"
#include "public/interfaces/IQLOffscreenViewPortCache.h"
#include "ids/host_class_ids.h"
#include "ids/host_iids.h"
#include "cmd/command_data.h"
#include "doc/adornments.h"
#include "widgets/adornment_handle_shape.h"
#include "gfx/draw_events.h"
#include "gfx/draw_options_set_id.h"
#include "gfx/hit_test.h"
#include "ids/host_impl_ids.h"
#include "sel/editing_suites.h"
#include "sel/group_suites.h"
#include "session/action_manager.h"
#include "sel/scrap.h"
#include "sel/spread_selection.h"
#include "public/interfaces/IPageTrackerAccess.h"
#include "dnd/drag_drop.h"
#include "public/interfaces/ICopyGridData.h"
#include "sel/selection_ids.h"
#include "sel/reference_point.h"
#include "public/interfaces/IReferencePointSuite.h"
#include "sel/text_focus.h"
#include "public/ids/LayoutUIServiceIDs.h"
#include "doc/adornments.h"
#include "session/action_manager.h"
#include "widgets/tips.h"
#include "widgets/event_handler.h"
#include "tracking/guide_tracking.h"
#include "sel/guide_suite.h"
#include "widgets/tools.h"
#include "tracking/tracking.h"
#include "tracking/move_tracking.h"
#include "tracking/move_tracker_data.h"
#include "tracking/transform_tracking.h"
#include "transform/IRotateTrackerSpriteData.h"
#include "hand/GrabberHandTracker.h"
#include "widgets/cursors.h"
#include "session/grabber_prefs.h"
#include "session/script_provider.h"
#include "widgets/view_hit_test.h"
#include "tracking/resize_tracking.h"
#include "widgets/sprite.h"
#include "widgets/paint_pass.h"
#include "widgets/panel_control_data.h"
#include "widgets/panorama.h"
#include "win/proofing.h"
#include "widgets/scroll_bar.h"
#include "widgets/widget_parent.h"
#include "widgets/simple_draw_request.h"
#include "widgets/widget_ids.h"
#include "widgets/handle_shape.h"
#include "widgets/selection_box.h"
#include "widgets/rollover_state.h"
#include "runtime/idle_task.h"
#include "sel/eyedropper.h"
#include "doc/text_frame_options.h"
#include "doc/text_variables.h"
#include "session/gpu_info.h"
#include "session/view_mode.h"
#include "win/document_window.h"
#include "widgets/smart_guides_view_data.h"
#include "widgets/status_widgets.h"

namespace {

using nlohmann::json;

struct Interface {
    uint32_t iid;
    ImplementationID impl;
};

struct Boss {
    ClassID classID;
    std::vector<Interface> interfaces;
    // The class's name, for people reading which tracker a press started.
    std::string name{};
};

// A dialog's panel as the host makes its dialog panels, with the dialog's
// controller and observer.
std::vector<Interface> DialogPanel(ImplementationID controller, ImplementationID observer) {
    return {{IID_ICONTROLVIEW.Get(), kHostControlViewImpl},
            {IID_IWIDGETPARENT.Get(), kHostWidgetParentImpl},
            {IID_IPANELCONTROLDATA.Get(), kHostPanelControlDataImpl},
            {IID_IWIDGETIDDATA.Get(), kHostWidgetIDDataImpl},
            {IID_IDIALOGCONTROLLER.Get(), controller},
            {IID_IOBSERVER.Get(), observer}};
}

// A combo box of the status area as the host makes its combo boxes, with
// the value of its kind and the observers of the box.
std::vector<Interface> StatusComboBox(ImplementationID value, std::vector<Interface> observers) {
    std::vector<Interface> list = {{IID_ICONTROLVIEW.Get(), kHostComboBoxViewImpl},
                                   {IID_IEVENTHANDLER.Get(), kHostComboBoxEHImpl},
                                   {IID_ITEXTCONTROLDATA.Get(), kHostComboBoxTextImpl},
                                   {IID_ISTRINGLISTDATA.Get(), kHostStringListImpl},
                                   {IID_ILISTSELECTIONDATA.Get(), kHostListSelectionImpl},
                                   {IID_ITEXTVALUEDATA.Get(), value},
                                   {IID_IEDITCOMMITSTATE.Get(), kHostEditCommitStateImpl},
                                   {IID_IBOOLDATA.Get(), kBoolDataImpl},
                                   {IID_IUIDLISTDATA.Get(), kUIDListDataImpl},
                                   {IID_IUIDDATA.Get(), kUIDDataImpl},
                                   {IID_ISUBJECT.Get(), kHostSubjectImpl},
                                   {IID_IWIDGETPARENT.Get(), kHostWidgetParentImpl}};
    list.insert(list.end(), observers.begin(), observers.end());
    return list;
}

// The two adornment bosses that the plug-in's boss recyclers make. Their
// implementations come with the adornment classes.
const std::vector<Boss> kBosses = {
    // The alt-text badge: the adornment, its tip, and the item the tip is
    // asked about.
    {kAltTextOverlayAdornmentBoss,
     {{IID_IADORNMENTSHAPE.Get(), kAltTextIconAdornmentImpl},
      {IID_ITIP.Get(), kAltTextIconAdornmentTipImpl},
      {IID_IUIDDATA.Get(), kUIDDataImpl}}},
    {kAltTextAdornmentActionComponentBoss, {{IID_IACTIONCOMPONENT.Get(), kAltTextAdornmentActionComponentImpl}}},
    // The selection pill of text frames.
    {kSelectionPillAdornmentBoss, {{IID_IADORNMENTSHAPE.Get(), kSelectionPillAdornmentImpl}}},
    // The layout widget of one pane: the view and its view state. The host's
    // interfaces come first, so that they are made before and destroyed after
    // the plug-in's implementations that use them. The control view comes
    // first of all: the widget is made as a view. It holds its children
    // (the OpenGL surface) and sits in a pane through the host's panel data
    // and widget parent.
    {kLayoutWidgetBoss,
     {
         {IID_ICONTROLVIEW.Get(), kQLLayoutControlViewImpl},
         {IID_IPANELCONTROLDATA.Get(), kHostPanelControlDataImpl},
         {IID_IWIDGETPARENT.Get(), kHostWidgetParentImpl},
         {IID_IEVENTHANDLER.Get(), kLayoutEventHandlerImpl},
         {IID_ICURSORREGION.Get(), kToolCursorRegionImpl},
         {IID_IPAINTPASSNOTICE.Get(), kPaintPassNoticeImpl},
         {IID_ISUBJECT.Get(), kHostSubjectImpl},
         {IID_IVIEWUNDOSUPPORT.Get(), kViewUndoSupportImpl},
         {IID_IVIEWSELECTION.Get(), kViewSelectionImpl},
         {IID_IPREVIEWPREFS.Get(), kLayoutPreviewImpl},
         {IID_ILAYOUTCONTROLLER.Get(), kQLLayoutControllerImpl},
         {IID_ILAYOUTCONTROLDATA.Get(), kLayoutControlDataImpl},
         // Drags of the view's selection, and drags over the view.
         {IID_IDRAGDROPSOURCE.Get(), kLayoutWidgetDDSourceImpl},
         {IID_IDRAGDROPTARGET.Get(), kLayoutWidgetDDTargetImpl},
         {IID_IPANORAMA.Get(), kQLLayoutPanoramaImpl},
         {IID_ILAYOUTCONTROLVIEWHELPER.Get(), kLayoutControlViewHelperImpl},
         {IID_ISNAPTOINVALHANDLERHELPER.Get(), kSnapToInvalHandlerHelperImpl},
         {IID_ILAYOUTSCROLLINGINFO.Get(), kWLayoutScrollingInfoImpl},
         {IID_ILAYOUTVIEWOBSERVER.Get(), kLayoutViewObserverImpl},
         // Takes items that are locked or hidden out of the view's selection.
         {IID_IPAGEITEMDESELECTOBSERVER.Get(), kPageItemDeselectObserverImpl},
         // The model observers: what changes in the document or its
         // workspace invalidates the view (attached with the view's document).
         {IID_ILAYOUTHIERARCHYOBSERVER.Get(), kLayoutHierarchyObserverImpl},
         {IID_ILAYOUTPAGEITEMOBSERVER.Get(), kLayoutPageItemObserverImpl},
         // Redraws what the view's pages show of changed master items.
         {IID_ILAYOUTMASTERPAGEOBSERVER.Get(), kLayoutMasterPageObserverImpl},
         {IID_ILAYOUTINVALOBSERVER.Get(), kLayoutInvalObserverImpl},
         // Renumbers the view's selected path points when a path is edited.
         {IID_IPATHSELECTIONDOCOBSERVER.Get(), kPathSelectionDocObserverImpl},
         // The view's transform reference point (the host keeps its state)
         // and the observers that keep it in step with moves, geometry and tools.
         {IID_IREFERENCEPOINTDATA.Get(), kHostReferencePointDataImpl},
         {IID_ILAYOUTREFERENCEPOINTOBSERVER.Get(), kLayoutReferencePointObserverImpl},
         {IID_IREFERENCEPOINTSPREADOBSERVER.Get(), kReferencePointSpreadObserverImpl},
         {IID_IREFERENCEPOINTTOOLOBSERVER.Get(), kReferencePointToolObserverImpl},
         {IID_ILAYOUTRENDERER.Get(), kLayoutRendererImpl},
         {IID_IDRAWOPTIONSSETID.Get(), kLayoutDrawOptionsSetIDImpl},
         {IID_IQLOFFSCREENVIEWPORTCACHE.Get(), kQLLayoutOffscreenViewPortCacheImpl},
         // The host's simple-drawing request, which the renderer asks
         // before it takes the cached path.
         {IID_ILAYOUTSIMPLEDRAWREQUEST.Get(), kLayoutSimpleDrawRequestImpl},
         // The observer of the view's selection that hands its highlight
         // messages to the selection's highlighters.
         {118842, kLayoutSelectionHighlightObserverImpl},
         // What the view's move tracker carries from the press, and the
         // host's hit test of the view the selection trackers ask.
         {IID_IMOVETRACKERDATA.Get(), kMoveTrackerDataImpl},
         {IID_ILAYOUTVIEWHITTEST.Get(), kHostLayoutViewHitTestImpl},
         // What a gesture shows: the tracking feedback kind, the point of
         // the fingers in the window, and whether a magnify zooms the view.
         {IID_IINTDATA.Get(), kIntDataImpl},
         {IID_IPOINTDATA.Get(), kPointDataImpl},
         {5685, kBoolDataImpl},
         // The view's hover state: the rollover item, rollover on or off,
         // the handles-shown flag of a text-tool selection.
         {IID_IROLLOVERSTATE.Get(), kRolloverStateImpl},
         // The outline a gesture shows over the items it moves.
         {IID_ISPRITE.Get(), kLayoutSpriteImpl},
         // The host's smart guides of the view (the rotation guides).
         {IID_ISMARTGUIDESVIEWDATA.Get(), kHostSmartGuidesViewDataImpl},
         // The copy grid a drag over the view lays out, which the sprite shows.
         {IID_ICOPYGRIDDATA.Get(), kLayoutDDCopyGridDataImpl},
     }},
    // The OpenGL surface of a layout widget: its control view with the
    // host's children (its overlay) and widget parent.
    {kLayoutOpenGLWidgetBoss,
     {
         {IID_ICONTROLVIEW.Get(), kLayoutOpenGLWidgetImpl},
         {IID_IPANELCONTROLDATA.Get(), kHostPanelControlDataImpl},
         {IID_IWIDGETPARENT.Get(), kHostWidgetParentImpl},
     }},
    // A pane of a layout window: the panel view (first, as the widget is made
    // as a view) with the host's children and widget parent, its event
    // handler and the observer that follows the session's active context
    // (attached with the boss, under IID_IOBSERVER).
    {kLayoutPanelBoss,
     {
         {IID_ICONTROLVIEW.Get(), kLayoutPanelImpl},
         {IID_IPANELCONTROLDATA.Get(), kHostPanelControlDataImpl},
         {IID_IWIDGETPARENT.Get(), kHostWidgetParentImpl},
         {IID_IEVENTHANDLER.Get(), kLayoutPanelEHImpl},
         {IID_IOBSERVER.Get(), kLayoutPanelObserverImpl},
     }},
    // A scroll bar of a pane: the host's bar data and subject with the
    // layout's view.
    {kLayoutScrollBarBoss,
     {
         {IID_ICONTROLVIEW.Get(), kLayoutScrollBarViewImpl},
         {IID_ISCROLLBARDATA.Get(), kHostScrollBarDataImpl},
         {IID_ISUBJECT.Get(), kHostSubjectImpl},
         {IID_IWIDGETPARENT.Get(), kHostWidgetParentImpl},
     }},
    // The status area: the page navigation panel (its view, children, state
    // and the observer of its buttons), its buttons (with their tips), the
    // page box and the zoom box (the host's combo boxes with the observers
    // that move the view and follow it).
    {kPageNavigatePanelBoss,
     {
         {IID_ICONTROLVIEW.Get(), kPageNavigateWidgetControlViewImpl},
         {IID_IPANELCONTROLDATA.Get(), kHostPanelControlDataImpl},
         {IID_IWIDGETPARENT.Get(), kHostWidgetParentImpl},
         {IID_IPAGENAVIGATEWIDGETDATA.Get(), kPageNavigateWidgetDataImpl},
         {IID_IOBSERVER.Get(), kPageNavigateObserverImpl},
     }},
    {kPageNavigateButtonBoss,
     {
         {IID_ICONTROLVIEW.Get(), kHostStatusButtonViewImpl},
         {IID_IEVENTHANDLER.Get(), kHostStatusButtonEHImpl},
         {IID_ISUBJECT.Get(), kHostSubjectImpl},
         {IID_IWIDGETPARENT.Get(), kHostWidgetParentImpl},
         {IID_ITIP.Get(), kPageNavigationWidgetTipImpl},
     }},
    {kPageNavigateBoxBoss,
     StatusComboBox(kHostPageBoxValueImpl, {{IID_IOBSERVER.Get(), kPageNavigateViewObserverImpl},
                                            {IID_IPAGENAVIGATEEDITBOXOBSERVER.Get(), kPageNavigateEditBoxObserverImpl},
                                            {IID_IDROPDOWNLISTOPENCLOSEHANDLER.Get(), kQLPageNavigateDDLOpenCloseHandlerImpl}})},
    {kLayoutZoomBoxBoss,
     StatusComboBox(kHostZoomBoxValueImpl, {{IID_IOBSERVER.Get(), kScaleStatusViewObserverImpl},
                                            {IID_ISCALEEDITBOXOBSERVER.Get(), kScaleEditBoxObserverImpl}})},
    // The binding of a window's scroll bars to its layout view's panorama.
    {kScrollBarLayoutSyncBoss,
     {
         {IID_ISCROLLBARPANORAMASYNC.Get(), kScrollBarLayoutSyncImpl},
         {IID_IOBSERVER.Get(), kWScrollBarLayoutSyncObserverImpl},
     }},
    // The view commands, with the host's data where the host defines it.
    {kScrollToPointCmdBoss,
     {
         {IID_ICOMMAND.Get(), kScrollToPointCmdImpl},
         {IID_ILAYOUTCMDDATA.Get(), kLayoutCmdDataImpl},
         {IID_IBOOLDATA.Get(), kBoolDataImpl},
         {IID_IPOINTDATA.Get(), kPointDataImpl},
     }},
    {kCenterItemsInViewCmdBoss,
     {
         {IID_ICOMMAND.Get(), kCenterItemsInViewCmdImpl},
         {IID_ICENTERITEMSINVIEWCMDDATA.Get(), kCenterItemsInViewCmdDataImpl},
     }},
    {kFitPageItemInWindowCmdBoss,
     {
         {IID_ICOMMAND.Get(), kFitPageItemInWindowCmdImpl},
         {IID_IFITCMDDATA.Get(), kFitCmdDataImpl},
     }},
    {kScrollToSelectionCmdBoss,
     {
         {IID_ICOMMAND.Get(), kScrollToSelectionCmdImpl},
         {IID_ILAYOUTCMDDATA.Get(), kLayoutCmdDataImpl},
     }},
    // The layout window: the host's window interfaces beside the plug-in's
    // presentation, which comes first so that it is made first and goes last.
    {kLayoutPresentationBoss,
     {
         {IID_IDOCUMENTPRESENTATION.Get(), kLayoutPresentationImpl},
         {IID_IWINDOW.Get(), kHostWindowImpl},
         {IID_IPRESENTATIONVIEWS.Get(), kHostPresentationViewsImpl},
         {IID_ISUBJECT.Get(), kHostSubjectImpl},
         {IID_IACTIVECONTEXT.Get(), kActiveContextImpl},
         {IID_IPANELCONTROLDATA.Get(), kHostPanelControlDataImpl},
         {IID_IWINDOWRESTOREDATA.Get(), kHostWindowRestoreDataImpl},
         {IID_IPROOFING.Get(), kHostProofingImpl},
         {IID_IRENDERINGSETTINGS.Get(), kRasterRenderingSettingsImpl},
         {IID_IWINDOWCONTROL.Get(), kHostWindowControlImpl},
     }},
    // The open-layout-window command and the provider of its signal service.
    {kOpenLayoutPresentationCmdBoss,
     {
         {IID_ICOMMAND.Get(), kOpenLayoutPresentationCmdImpl},
         {IID_IOPENLAYOUTPRESENTATIONCMDDATA.Get(), kOpenLayoutPresentationCmdDataImpl},
     }},
    {kOpenLayoutSignalRespServiceBoss, {{IID_ISERVICEPROVIDER.Get(), kOpenLayoutSignalRespServiceImpl}}},
    // The provider of the draw-event handler service that carries the
    // handler hiding non-printing items in preview.
    {kPreviewNonPrintDrawServiceBoss,
     {
         {IID_ISERVICEPROVIDER.Get(), kPreviewNonPrintDrawServiceImpl},
         {IID_IDRWEVTHANDLER.Get(), kPreviewNonPrintDrawHandlerImpl},
     }},
    // The provider of the layout action that attaches each view's master
    // page observer to its document.
    {kMasterPageLayoutActionBoss,
     {
         {IID_ISERVICEPROVIDER.Get(), kMasterPageLayoutActionServiceImpl},
         {IID_ILAYOUTACTION.Get(), kMasterPageLayoutActionImpl},
     }},
    // The provider of the draw-event handler service that carries the
    // handler keeping hidden items out of hit tests.
    {kVisibilityHitDrawEventServiceBoss,
     {
         {IID_ISERVICEPROVIDER.Get(), kVisibilityHitDrawEventServiceImpl},
         {IID_IDRWEVTHANDLER.Get(), kVisibilityHitDrawEventHandlerImpl},
     }},
    // The idle task that reads the session's queued images.
    {kImageProcessingIdleTaskBoss, {{IID_IIDLETASK.Get(), kImageProcessingIdleTaskImpl}}},
    // The start-up services, the GPU sniffer's first: the host runs them in
    // this order, and the GPU counts as unusable until its report is read.
    {kQVGPUSnifferStartupServiceBoss, {{IID_ISTARTUPSHUTDOWNSERVICE.Get(), kQVGPUSnifferStartupServiceImpl}}},
    {kLayoutStartupServiceBoss, {{IID_ISTARTUPSHUTDOWNSERVICE.Get(), kLayoutStartupServiceImpl}}},
    // The layout view's concrete selection of page items and path points: the
    // host keeps what is selected and gathers and sends its changes; the
    // plug-in's parts start them and answer for the layout.
    {kConcreteLayoutSelectionBoss,
     {
         {IID_ICONCRETESELECTION.Get(), kConcreteLayoutSelectionImpl},
         {IID_ISUBJECT.Get(), kHostSubjectImpl},
         {IID_ILAYOUTTARGET.Get(), kHostLayoutTargetImpl},
         {IID_IPATHPOINTSELECTION.Get(), kHostPathPointSelectionImpl},
         {IID_IPENDINGSELECTIONMESSAGE.Get(), kHostPendingSelectionMessageImpl},
         {IID_ISELECTIONMANAGERLINK.Get(), kHostSelectionManagerLinkImpl},
         {IID_ISELECTIONCHANGEBROADCASTER.Get(), kHostSelectionChangeBroadcasterImpl},
         {IID_ITEXTSELECTIONTARGET.Get(), kHostTextSelectionTargetImpl},
         // Its feedback: the highlighter and the selection box.
         {IID_ISELECTIONHIGHLIGHTER.Get(), kLayoutSelectionHighlighterImpl},
         {IID_ISELECTIONBOXHANDLESHAPESUITE.Get(), kSelectionBoxHandleShapeSuiteLayoutCSBImpl},
         {IID_ILAYOUTTEXTCACHE.Get(), kLayoutTextCacheImpl},
         {IID_ITEXTFOCUSLIST.Get(), kLayoutTextFocusListImpl},
         {IID_ITEXTCACHEFOCUSOBSERVER.Get(), kTextCacheFocusObserverImpl},
         {IID_ITEXTIDLETASK.Get(), kTextIdleTaskImpl},
         {IID_ISELECTIONATTRIBUTEOBSERVER.Get(), kLayoutSelectionAttributeObserverImpl},
         {IID_ISELECTIONSNAPSHOTSUITE.Get(), kSelectionSnapshotLayoutCSBImpl},
         {IID_ISELECTIONDATASUITE.Get(), kSelectionDataSuiteLayoutCSBImpl},
         {IID_ITOOLCHANGESUITE.Get(), kToolChangeSuiteLayoutCSBImpl},
         {IID_ICONTEXTMENUSUITE.Get(), kContextMenuSuiteLayoutCSBImpl},
         {IID_IDOCUMENTLAYOUTSUITE.Get(), kDocumentLayoutSuiteLayCSBImpl},
         {IID_ISCRAPSUITE.Get(), kScrapSuiteLayoutCSBImpl},
         {IID_IDRAGDROPSOURCESUITE.Get(), kDragDropSourceSuiteCSBImpl},
         {IID_IZORDERSELECTIONSUITE.Get(), kZOrderSelectSuiteLayoutCSBImpl},
         {IID_ISTEPANDREPEATSUITE.Get(), kStepAndRepeatSuiteLayoutCSBImpl},
         {IID_ILAYOUTPOLICYSUITE.Get(), kLayoutPolicySuiteLayoutCSBImpl},
         {IID_ISCRIPTSELECTIONSUITE.Get(), kLayoutScriptSuiteImpl},
         {IID_IFOOTNOTEOPTIONSSUITE.Get(), kFootnoteOptionsLayoutCSBImpl},
         {IID_IENDNOTEOPTIONSSUITE.Get(), kEndnoteOptionsLayoutCSBImpl},
         // They follow the selection through their extensions.
         {IID_IFOOTNOTEOPTIONSSUITEEXTENSION.Get(), kFootnoteOptionsLayoutCSBSelectionExtImpl},
         {IID_IENDNOTEOPTIONSSUITEEXTENSION.Get(), kEndnoteOptionsLayoutCSBSelectionExtImpl},
         {IID_ILAYOUTHITTESTSUITE.Get(), kLayoutHitTestSuiteImpl},
         // Where the selected items turn, scale and shear.
         {IID_IREFERENCEPOINTSUITE.Get(), kReferencePointSuiteLayoutCSBImpl},
         // Picking paint with the eyedropper and applying it.
         {IID_IEYEDROPPERSUITE.Get(), kEyeDropperSuiteLayoutImpl},
         // The text frame options of the selected text frames.
         {IID_ITEXTFRAMEOPTIONSSUITE.Get(), kTextFrameOptionsLayoutCSBImpl},
         {IID_ITEXTFRAMEOPTIONSSUITEEXTENSION.Get(), kTextFrameOptionsLayoutCSBSelectionExtImpl},
         // The text variables of the selected items' document.
         {IID_ITEXTVARIABLESUITE.Get(), kTextVariableLayoutCSBImpl},
         {IID_ITEXTVARIABLESUITEEXTENSION.Get(), kTextVariableLayoutCSBSelectionExtImpl},
         // Grouping and ungrouping the selected items.
         {IID_IGROUPITEMSUITE.Get(), kHostGroupItemSuiteImpl},
         // The selected ruler guides' options.
         {IID_IGUIDESUITE.Get(), kHostGuideSuiteImpl},
         {IID_IUNGROUPSUITE.Get(), kHostUngroupSuiteImpl},
     }},
    // The layout view's concrete selection of pages and spreads: the host
    // keeps the selected pages and the key object in the page target and
    // gathers and sends the changes; the page suites answer for the pages.
    {kConcreteSpreadSelectionBoss,
     {
         {IID_ICONCRETESELECTION.Get(), kConcreteSpreadSelectionImpl},
         {IID_ISUBJECT.Get(), kHostSubjectImpl},
         {IID_ISPREADLAYOUTTARGET.Get(), kHostLayoutTargetImpl},
         {IID_IPENDINGSELECTIONMESSAGE.Get(), kHostPendingSelectionMessageImpl},
         {IID_ISELECTIONMANAGERLINK.Get(), kHostSelectionManagerLinkImpl},
         {IID_ISELECTIONCHANGEBROADCASTER.Get(), kHostSelectionChangeBroadcasterImpl},
         {IID_ISELECTIONHIGHLIGHTER.Get(), kSpreadSelectionHighlighterImpl},
         {IID_ISELECTIONATTRIBUTEOBSERVER.Get(), kSpreadSelectionAttributeObserverImpl},
         {IID_ISELECTIONDATASUITE.Get(), kSelectionDataSuiteSpreadCSBImpl},
         {IID_ITOOLCHANGESUITE.Get(), kToolChangeSuiteSpreadCSBImpl},
         {IID_ICONTEXTMENUSUITE.Get(), kContextMenuSuiteSpreadCSBImpl},
         {IID_ISCRAPSUITE.Get(), kScrapSuiteSpreadCSBImpl},
         {IID_ISCRIPTSELECTIONSUITE.Get(), kSpreadScriptSelectionSuiteImpl},
         {IID_ILAYOUTPOLICYSUITE.Get(), kLayoutPolicySuiteSpreadCSBImpl},
     }},
    // A free-standing copy of a page selection: its page target alone.
    {kUniformLayoutTargetBoss, {{IID_ISPREADLAYOUTTARGET.Get(), kHostLayoutTargetImpl}}},
    // The factories of the pages' concrete selection and of its copies.
    {kSpreadSelectionFactoryBoss,
     {
         {IID_ISERVICEPROVIDER.Get(), kSelectionFactoryServiceImpl},
         {IID_ISELECTIONFACTORY.Get(), kSpreadSelectionFactoryImpl},
         {IID_IUNIFORMTARGETFACTORY.Get(), kSpreadUniformTargetFactoryImpl},
     }},
    // The reference-point commands: a view's point moves, the session's
    // default position is set; and the reference point of a selection that
    // holds nothing.
    {kMoveReferencePointCmdBoss,
     {{IID_ICOMMAND.Get(), kMoveReferencePointCmdImpl},
      {IID_IMOVEREFERENCEPOINTCMDDATA.Get(), kMoveReferencePointCmdDataImpl}},
     "MoveReferencePointCmd"},
    {kSetDefaultRefPointPositionCmdBoss,
     {{IID_ICOMMAND.Get(), kSetDefaultRefPointPositionCmdImpl},
      {IID_IMOVEREFERENCEPOINTCMDDATA.Get(), kMoveReferencePointCmdDataImpl}},
     "SetDefaultRefPointPositionCmd"},
    {kReferencePointEmptySelectionBoss, {{IID_IREFERENCEPOINTSUITE.Get(), kReferencePointSuiteDefaultCSBImpl}}},
    // The transform dialogs' panels: a dialog panel of the host's with the
    // dialog's controller and observer; and the Object menu's actions that
    // open them.
    {kMoveDialogBoss, DialogPanel(kMoveDialogControllerImpl, kMoveDialogObserverImpl), "MoveDialog"},
    {kRotateDialogBoss, DialogPanel(kRotateDialogControllerImpl, kRotateDialogObserverImpl), "RotateDialog"},
    {kScaleDialogBoss, DialogPanel(kScaleDialogControllerImpl, kScaleDialogObserverImpl), "ScaleDialog"},
    {kShearDialogBoss, DialogPanel(kShearDialogControllerImpl, kShearDialogObserverImpl), "ShearDialog"},
    {kTransformDialogsActionBoss, {{IID_IACTIONCOMPONENT.Get(), kTransformDialogsActionImpl}}, "TransformDialogsAction"},
    // A saved layout selection: its items and points.
    {kLayoutSelectionSnapshotBoss,
     {
         {IID_ILAYOUTTARGET.Get(), kHostLayoutTargetImpl},
         {IID_IPATHPOINTSELECTION.Get(), kHostPathPointSelectionImpl},
     }},
    // The factory of the layout concrete selection, a provider of the host's
    // selection-factory service.
    {kLayoutSelectionFactoryBoss,
     {
         {IID_ISERVICEPROVIDER.Get(), kSelectionFactoryServiceImpl},
         {IID_ISELECTIONFACTORY.Get(), kLayoutSelectionFactoryImpl},
     }},
    // The selection filters, each announced by a filter-service provider.
    {kHiddenLockedSelectionFilterBoss,
     {{IID_ISERVICEPROVIDER.Get(), kLayoutSelectFilterServiceImpl},
      {IID_ISELECTIONFILTER.Get(), kHiddenLockedSelectionFilterImpl}}},
    {kCrossSpreadSelectionFilterBoss,
     {{IID_ISERVICEPROVIDER.Get(), kLayoutSelectFilterServiceImpl},
      {IID_ISELECTIONFILTER.Get(), kCrossSpreadSelectionFilterImpl}}},
    {kParentChildSelectionFilterBoss,
     {{IID_ISERVICEPROVIDER.Get(), kLayoutSelectFilterServiceImpl},
      {IID_ISELECTIONFILTER.Get(), kParentChildSelectionFilterImpl}}},
    // The hand tool's preference: its command (the value in its own
    // preference data) and its script provider.
    {kSetGrabberPrefsCmdBoss,
     {{IID_ICOMMAND.Get(), kSetGrabberPrefsCmdImpl}, {IID_IGRABBERPREFS.Get(), kHostGrabberPrefsImpl}},
     "SetGrabberPrefsCmd"},
    {kGrabberPrefsScriptProviderBoss,
     {{IID_ISCRIPTPROVIDER.Get(), kGrabberPrefsScriptProviderImpl}},
     "GrabberPrefsScriptProvider"},
    {kSetPreviewPrefsCmdBoss,
     {
         {IID_ICOMMAND.Get(), kSetPreviewPrefsCmdImpl},
         {IID_IPREVIEWPREFS.Get(), kPreviewPrefsImpl},
         {IID_ILAYOUTCMDDATA.Get(), kLayoutCmdDataImpl},
     }},
    // The tracker registers, which the host asks when it builds its tracker
    // registry.
    {kLayoutTrackerRegisterBoss, {{IID_ITRACKERREGISTER.Get(), kLayoutTrackerRegisterImpl}}},
    {kImageTrackerRegisterBoss, {{IID_ITRACKERREGISTER.Get(), kImageTrackerRegisterImpl}}},
    {kEPSTrackerRegisterBoss, {{IID_ITRACKERREGISTER.Get(), kEPSTrackerRegisterImpl}}},
    {kGenericTrackerRegisterBoss, {{IID_ITRACKERREGISTER.Get(), kGenericTrackerRegisterImpl}}},
    {kGroupTrackerRegisterBoss, {{IID_ITRACKERREGISTER.Get(), kGroupTrackerRegisterImpl}}},
    // The Group and Ungroup actions.
    {kGroupComponentBoss, {{IID_IACTIONCOMPONENT.Get(), kGroupComponentImpl}}, "GroupComponent"},
    // The layout's tools and their trackers. Until a tool's own
    // implementation is there, the host's tool base and tracker bases stand
    // in: the selection tools select (their trackers tell a click from a
    // marquee), the others track a drag that changes nothing.
    // The selection tool carries the live-corner state of the selection and
    // the hover watcher it starts when it becomes active.
    {kPointerToolBoss,
     {{IID_ITOOL.Get(), kPointerToolImpl},
      {IID_ILIVESHAPEDATA.Get(), kLiveShapeDataImpl},
      {IID_IPOINTERTOOLMOUSEWATCHER.Get(), kPointerToolMouseWatcherImpl},
      {IID_IPOINTERTOOLEVENTWATCHER.Get(), kPointerToolEventWatcherImpl},
      {IID_IPOINTERTOOLOBSERVER.Get(), kPointerToolObserverImpl},
      {IID_ICURSORPROVIDER.Get(), kSelectCursorProviderImpl}},
     "PointerTool"},
    {kDirectSelectToolBoss,
     {{IID_ITOOL.Get(), kDirectSelectToolImpl}, {IID_ICURSORPROVIDER.Get(), kDirectSelectCursorProviderImpl}},
     "DirectSelectTool"},
    {kGroupSelectToolBoss, {{IID_ITOOL.Get(), kHostSelectionToolImpl}}, "GroupSelectTool"},
    {kRotateToolBoss,
     {{IID_ITOOL.Get(), kRotateToolImpl}, {IID_ICURSORPROVIDER.Get(), kTransformToolCursorProviderImpl}},
     "RotateTool"},
    {kScaleToolBoss,
     {{IID_ITOOL.Get(), kScaleToolImpl}, {IID_ICURSORPROVIDER.Get(), kTransformToolCursorProviderImpl}},
     "ScaleTool"},
    {kShearToolBoss,
     {{IID_ITOOL.Get(), kShearToolImpl}, {IID_ICURSORPROVIDER.Get(), kTransformToolCursorProviderImpl}},
     "ShearTool"},
    {kGrabberHandToolBoss,
     {{IID_ITOOL.Get(), kGrabberHandToolImpl}, {IID_ICURSORPROVIDER.Get(), kGrabberHandCursorProviderImpl}},
     "GrabberHandTool"},
    // The selection tool's tracker, with the flag a caller sets to embed
    // its click and the answer that the click became a drag on empty space;
    // Space during its press hands the press to the hand.
    {kPointerTrackerBoss,
     {{IID_ITRACKER.Get(), kPointerTrackerImpl},
      {IID_IEMBEDDEDSELECTIONCLICK.Get(), kBoolDataImpl},
      {IID_IEMPTYAREADRAG.Get(), kBoolDataImpl},
      {IID_ITRACKEREVENTHANDLER.Get(), kHandOnSpaceTrackerEHImpl}},
     "PointerTracker"},
    {kDirectSelectTrackerBoss, {{IID_ITRACKER.Get(), kDirectSelectTrackerImpl}}, "DirectSelectTracker"},
    {kGroupSelectTrackerBoss, {{IID_ITRACKER.Get(), kGroupSelectTrackerImpl}}, "GroupSelectTracker"},
    // The plain selection of the layout, for the trackers that hand it presses.
    {kLayoutSelectionTrackerBoss, {{IID_ITRACKER.Get(), kLayoutSelectionTrackerImpl}}, "LayoutSelectionTracker"},
    // The transform trackers: each with its outline sprite and the data of
    // what it shows; the rotate tracker's sprite has data of its own, the
    // scale tracker takes items and a handle from whoever starts it.
    {kRotateTrackerBoss,
     {{IID_ITRACKER.Get(), kRotateTrackerImpl},
      {IID_ISPRITE.Get(), kRotateTrackerSpriteImpl},
      {IID_IROTATETRACKERSPRITEDATA.Get(), kRotateTrackerSpriteDataImpl},
      {IID_IDYNAMICTRACKERDATA.Get(), kDynamicTrackerDataImpl}},
     "RotateTracker"},
    {kScaleTrackerBoss,
     {{IID_ITRACKER.Get(), kScaleTrackerImpl},
      {IID_ISPRITE.Get(), kNoHandleSpriteImpl},
      {IID_IRESIZETRACKERDATA.Get(), kResizeTrackerDataImpl},
      {IID_IDYNAMICTRACKERDATA.Get(), kDynamicTrackerDataImpl}},
     "ScaleTracker"},
    {kShearTrackerBoss,
     {{IID_ITRACKER.Get(), kShearTrackerImpl},
      {IID_ISPRITE.Get(), kNoHandleSpriteImpl},
      {IID_IDYNAMICTRACKERDATA.Get(), kDynamicTrackerDataImpl}},
     "ShearTracker"},
    // The hand's tracker: its overview frame's sprite and rectangle, the
    // zoom key waiting to be applied, and its own event handler.
    {kGrabberHandTrackerBoss,
     {{IID_ITRACKER.Get(), kGrabberHandTrackerImpl},
      {IID_ISPRITE.Get(), kGrabberHandSpriteImpl},
      {IID_IRECTDATA.Get(), kRectDataImpl},
      {IID_IHANDPENDINGKEY.Get(), kIntDataImpl},
      {IID_ITRACKEREVENTHANDLER.Get(), kGrabberHandTrackerEHImpl}},
     "GrabberHandTracker"},
    // The move of a pressed item: Space before the drag begins hands the
    // press to the hand, as over empty space.
    {kMoveTrackerBoss,
     {{IID_ITRACKER.Get(), kLayoutDragMoveTrackerImpl}, {IID_ITRACKEREVENTHANDLER.Get(), kHandOnSpaceTrackerEHImpl}},
     "MoveTracker"},
    {kGenericItemDDMoveTrackerBoss, {{IID_ITRACKER.Get(), kGenericItemDDMoveTrackerImpl}}, "GenericItemDDMoveTracker"},
    // The resize tracker of placed graphics: the generic item resize
    // tracker and its sprite, with the host's data they share.
    {kGraphicItemResizeTrackerBoss,
     {{IID_ITRACKER.Get(), kGenericItemResizeTrackerImpl},
      {IID_ISPRITE.Get(), kLayoutSpriteImpl},
      {IID_IRESIZETRACKERDATA.Get(), kResizeTrackerDataImpl},
      {IID_IPATHGEOMETRY.Get(), kPathGeometryImpl},
      {IID_IPOINTDATA.Get(), kPointDataImpl},
      {IID_IRECTDATA.Get(), kRectDataImpl},
      {IID_IINTDATA.Get(), kIntDataImpl}},
     "GraphicItemResizeTracker"},
    // Adornments of page items: the lock, the missing-font warning and the
    // badge of the Zorbe content service with its purchase tracker.
    {kLockAdornmentBoss, {{IID_IADORNMENTSHAPE.Get(), kLockAdornmentImpl}}},
    {kFormFieldMissingFontAdornmentBoss,
     {{IID_IADORNMENTSHAPE.Get(), kFormFieldMissingFontAdornmentImpl},
      {IID_ITIP.Get(), kFormFieldMissingFontAdornmentTipImpl}}},
    {kZorbeAdornmentBoss,
     {{IID_IADORNMENTHANDLESHAPE.Get(), kZorbeAdornmentImpl},
      {IID_IZORBEINSYNCFLAG.Get(), kBoolDataImpl},
      {IID_ITIP.Get(), kZorbePurchaseCartHandleTipImpl}}},
    {kZorbeTrackerBoss, {{IID_ITRACKER.Get(), kZorbeTrackerImpl}, {IID_IUIDLISTDATA.Get(), kUIDListDataImpl}},
     "ZorbeTracker"},
    {kZorbeTrackerRegisterBoss, {{IID_ITRACKERREGISTER.Get(), kZorbeTrackerRegisterImpl}}},
    {kLockTrackerBoss, {{IID_ITRACKER.Get(), kLockTrackerImpl}}, "LockTracker"},
    // The drag of the reference point, with the number of the options dialog
    // a starter may name; and the handler that draws the symbol with the
    // selection feedback.
    {kReferencePointTrackerBoss,
     {{IID_ITRACKER.Get(), kReferencePointTrackerImpl}, {364, kIntDataImpl}},
     "ReferencePointTracker"},
    // Live corners: the drag of a diamond with its items and corner and its
    // sprite, the click on the mode switch, and the adornments' drawing.
    {kLiveCornerAdornmentTrackerBoss,
     {{IID_ITRACKER.Get(), kLiveCornerAdornmentTrackerImpl},
      {IID_ILIVESHAPEDATA.Get(), kLiveShapeDataImpl},
      {IID_ISPRITE.Get(), kLiveCornerAdornmentSpriteImpl}},
     "LiveCornerAdornmentTracker"},
    {kLiveModeEnableTrackerBoss,
     {{IID_ITRACKER.Get(), kLiveModeEnableTrackerImpl}, {IID_ILIVESHAPEDATA.Get(), kLiveShapeDataImpl}},
     "LiveModeEnableTracker"},
    // The drag of a flex container's inset or gap: the container and the
    // value dragged, the strip's path for its sprite.
    {kFlexGapTrackerBoss,
     {{IID_ITRACKER.Get(), kFlexGapTrackerImpl},
      {IID_IUIDDATA.Get(), kUIDDataImpl},
      {IID_IINTDATA.Get(), kIntDataImpl},
      {IID_IPATHGEOMETRY.Get(), kPathGeometryImpl},
      {IID_ISPRITE.Get(), kFlexGapTrackerSpriteImpl}},
     "FlexGapTracker"},
    {kFlexDDSpriteBoss, {{IID_ISPRITE.Get(), kFlexDDSpriteImpl}}, "FlexDDSprite"},
    {kLiveCornerDrawServiceBoss,
     {
         {IID_ISERVICEPROVIDER.Get(), kLiveCornerDrawServiceImpl},
         {IID_IDRWEVTHANDLER.Get(), kLiveCornerDrawHandlerImpl},
     }},
    {kReferencePointDrawServiceBoss,
     {
         {IID_ISERVICEPROVIDER.Get(), kReferencePointDrawServiceImpl},
         {IID_IDRWEVTHANDLER.Get(), kReferencePointDrawHandlerImpl},
     }},
    // The place gun's tracker with its view of the gun, its sprite and the
    // sprite's grid.
    {kPlacePITrackerBoss,
     {{IID_ITRACKER.Get(), kPlacePITrackerImpl},
      {IID_IITEMSTOPLACEDATA.Get(), kPlaceItemFromPlaceGunImpl},
      {IID_IPLACEPISPRITEDATA.Get(), kPlacePISpriteDataImpl},
      {IID_ISPRITE.Get(), kPlacePISpriteImpl}},
     "PlacePITracker"},
    // The drawing tool's tracker: the strokes of its gesture and their sprite.
    {kDrawingTrackerBoss,
     {{IID_IDRAWINGTRACKERSTROKESDATA.Get(), kDrawingTrackerStrokesDataImpl},
      {IID_ISPRITE.Get(), kDrawingSpriteImpl}},
     "DrawingTracker"},
    // Ruler guides: the tracker of a guide dragged out of a ruler, with the
    // kind it makes and the path its base draws; the guide trackers' register.
    {kGuideCreationTrackerBoss,
     {{IID_ITRACKER.Get(), kGuideCreationTrackerImpl},
      {IID_IGUIDETRACKERDATA.Get(), kGuideTrackerDataImpl}},
     "GuideCreationTracker"},
    {kGuideMoveTrackerBoss, {{IID_ITRACKER.Get(), kGuideMoveTrackerImpl}}, "GuideMoveTracker"},
    {kGuideOptionsDialogBoss,
     {{IID_ICONTROLVIEW.Get(), kHostControlViewImpl},
      {IID_IWIDGETPARENT.Get(), kHostWidgetParentImpl},
      {IID_IPANELCONTROLDATA.Get(), kHostPanelControlDataImpl},
      {IID_IWIDGETIDDATA.Get(), kHostWidgetIDDataImpl},
      {IID_IDIALOGCONTROLLER.Get(), kGuideOptionsDialogControllerImpl}},
     "GuideOptionsDialog"},
    {kGuidesActionBoss, {{IID_IACTIONCOMPONENT.Get(), kGuidesKeyboardShortcutsImpl}}, "GuidesAction"},
    {kGuideTrackerRegisterBoss, {{IID_ITRACKERREGISTER.Get(), kGuideTrackerRegisterImpl}}},
};

// A hit-test handler boss: the handler, its hit rectangle and the host's
// list data that collects the hits.
Boss HitTestHandlerBoss(ClassID classID, ImplementationID handler) {
    return {classID,
            {{IID_IBASEHANDLER.Get(), handler},
             {IID_IBASESELECTIONHANDLERDATA.Get(), kBaseSelectionHandlerDataImpl},
             {IID_IUIDLISTDATA.Get(), kUIDListDataImpl}}};
}

// Which handler each handler boss carries.
const std::vector<Boss> kHitTestHandlerBosses = {
    HitTestHandlerBoss(kPtrHitTestHandlerBoss, kPtrHitTestHandlerImpl),
    // Select-through collects every hit under the point with the pointer's
    // rules (the walk's collect-all flag) and picks the one behind.
    HitTestHandlerBoss(kPtrSelectThroughHitTestHandlerBoss, kPtrHitTestHandlerImpl),
    HitTestHandlerBoss(kDirSelHitTestHandlerBoss, kDirSelHitTestHandlerImpl),
    HitTestHandlerBoss(kDirSelSelectThroughHitTestHandlerBoss, kDirSelHitTestHandlerImpl),
    HitTestHandlerBoss(kItemPickHitTestHandlerBoss, kSolidMPHitTestHandlerImpl),
    HitTestHandlerBoss(kColorThemePickHitTestHandlerBoss, kSolidMPHitTestHandlerImpl),
    HitTestHandlerBoss(kPlaceHitTestHandlerBoss, kSolidTOPHitTestHandlerImpl),
    HitTestHandlerBoss(kHandleDrawHitTestHandlerBoss, kSelectionHitTestHandlerImpl),
    HitTestHandlerBoss(kGroupHitTestHandlerBoss, kGroupHitTestHandlerImpl),
    HitTestHandlerBoss(kGroupSelectHitTestHandlerBoss, kSolidGroupHitTestHandlerImpl),
    HitTestHandlerBoss(kPtrOMPHitTestHandlerBoss, kPtrOMPHitTestHandlerImpl),
    HitTestHandlerBoss(kDirSelOMPHitTestHandlerBoss, kDirSelOMPHitTestHandlerImpl),
    HitTestHandlerBoss(kDirSelMPHitTestHandlerBoss, kDirSelMPHitTestHandlerImpl),
    HitTestHandlerBoss(kDirSelMPLLHitTestHandlerBoss, kDirSelMPLLHitTestHandlerImpl),
    HitTestHandlerBoss(kDirSelNoGuidesHitTestHandlerBoss, kDirSelNoGuidesHitTestHandlerImpl),
    HitTestHandlerBoss(kDirSelGroupHitTestHandlerBoss, kDirSelGroupHitTestHandlerImpl),
    HitTestHandlerBoss(kDirSelExceptSplinesHitTestHandlerBoss, kDirSelExceptSplinesHitTestHandlerImpl),
    HitTestHandlerBoss(kDirSelExceptSplinesLLHitTestHandlerBoss, kDirSelExceptSplinesLLHitTestHandlerImpl),
    HitTestHandlerBoss(kSolidHitTestHandlerBoss, kSolidHitTestHandlerImpl),
    HitTestHandlerBoss(kSolidLLHitTestHandlerBoss, kSolidLLHitTestHandlerImpl),
    HitTestHandlerBoss(kSolidTOPLLHitTestHandlerBoss, kSolidTOPLLHitTestHandlerImpl),
    HitTestHandlerBoss(kSolidTOPMPHitTestHandlerBoss, kSolidTOPMPHitTestHandlerImpl),
    HitTestHandlerBoss(kSolidMPLLHitTestHandlerBoss, kSolidMPLLHitTestHandlerImpl),
    HitTestHandlerBoss(kSolidMPDDHitTestHandlerBoss, kSolidMPDDHitTestHandlerImpl),
    HitTestHandlerBoss(kPtrSolidTOPOMPHitTestHandlerBoss, kPtrSolidTOPOMPHitTestHandlerImpl),
    HitTestHandlerBoss(kSolidTOPOMPHitTestHandlerBoss, kSolidTOPOMPHitTestHandlerImpl),
    HitTestHandlerBoss(kTOPOnlyPathHitTestHandlerBoss, kTOPOnlyPathHitTestHandlerImpl),
    HitTestHandlerBoss(kPageItemActionHitTestHandlerBoss, kPageItemActionHitTestHandlerImpl),
};

// Interfaces the plug-in adds to bosses the host defines.
const std::vector<Boss> kAddIns = {
    // The shape recognizer that serves every drawing tracker of the session.
    {kSessionWorkspaceBoss, {{IID_ISHAPERECOGNIZER.Get(), kShapeRecognizerImpl}}},
    // The layout utility service, on the session-wide utilities boss.
    {kUtilsBoss, {{IID_ILAYOUTUIUTILS.Get(), kLayoutUIUtilsImpl}}},
    // The object-size steps, on the same boss.
    {kUtilsBoss, {{IID_ITRANSFORMUIUTILS.Get(), kTransformUIUtilsImpl}}},
    // The session's observer that brings the front view's reference point
    // to each new selection.
    {kSessionBoss, {{IID_IREFERENCEPOINTSELECTIONOBSERVER.Get(), kReferencePointSelectionObserverImpl}}},
    // The floor colour of presentation mode, kept for the session.
    {kSessionWorkspaceBoss, {{IID_IPRESENTATIONMODEFLOORCOLOR.Get(), kPresentationModeFloorColorImpl}}},
    // The session's image-processing requests.
    {kSessionWorkspaceBoss, {{IID_IIMAGEPROCESSINGQUEUE.Get(), kImageProcessingQueueImpl}}},
    // The layout view utilities (split windows, views of a document), on the same boss.
    {kUtilsBoss, {{IID_ISPLITWINDOWUTILS.Get(), kLayoutViewUtilsImpl}}},
    // The banded drawing of one spread into a port, on the same boss.
    {kUtilsBoss, {{IID_ILAYOUTDRAWTHREADUTILS.Get(), kLayoutDrawThreadUtilsImpl}}},
    // The layout selection suites, on every view's abstract selection.
    {kAbstractSelectionBoss,
     {{IID_ILAYOUTSELECTIONSUITE.Get(), kLayoutSelectionSuiteImpl},
      {IID_IPATHSELECTIONSUITE.Get(), kPathSelectionSuiteImpl}}},
    // A tracker's read access to its own view's selection.
    {kAbstractSelectionBoss, {{IID_ILAYOUTTRACKERACCESS.Get(), kLayoutTrackerAccessImpl}}},
    // The layout policy suite, combining the concrete selections' answers.
    {kAbstractSelectionBoss, {{IID_ILAYOUTPOLICYSUITE.Get(), kLayoutPolicySuiteASBImpl}}},
    // The page selection suite, and a page tracker's read access to it.
    {kAbstractSelectionBoss,
     {{IID_ISPREADSELECTIONSUITE.Get(), kSpreadSelectionSuiteImpl},
      {IID_IPAGETRACKERACCESS.Get(), kPageTrackerAccessImpl}}},
    // The pages under a point of the view.
    {kAbstractSelectionBoss, {{IID_IPAGEHITTESTSUITE.Get(), kPageHitTestSuiteImpl}}},
    // The GPU information, on the session, and the GPU utilities.
    {kSessionBoss, {{IID_IZEBGPUINFO.Get(), kZEBGPUInfoImpl}}},
    {kUtilsBoss, {{IID_IGPUUTILS.Get(), kGPUUtilsImpl}}},
    // The drawing and hit testing of handles, on the utilities boss.
    {kUtilsBoss, {{IID_IGENERICHANDLEDRAWUTILS.Get(), kGenericHandleDrawUtilsImpl}}},
    // The handles of groups: the box with eight handles, and the path form
    // (four corners, or each child's handles while points are selected).
    {kGroupItemBoss,
     {{IID_IHANDLESHAPE.Get(), kGroupRectHandleShapeImpl}, {IID_IPATHHANDLESHAPE.Get(), kGroupHandleShapeImpl}}},
    // The other editable paths of items: the clipping path of a placed
    // graphic, the text wrap of every item with paths, a frame's insets.
    {kImageItemBoss, {{IID_ICLIPHANDLESHAPE.Get(), kClipHandleShapeImpl}}},
    {kRectangleItemBoss, {{IID_ISTANDOFFHANDLESHAPE.Get(), kStandOffHandleShapeImpl}}},
    {kOvalItemBoss, {{IID_ISTANDOFFHANDLESHAPE.Get(), kStandOffHandleShapeImpl}}},
    {kPolygonItemBoss, {{IID_ISTANDOFFHANDLESHAPE.Get(), kStandOffHandleShapeImpl}}},
    {kPathItemBoss, {{IID_ISTANDOFFHANDLESHAPE.Get(), kStandOffHandleShapeImpl}}},
    {kImageFrameBoss, {{IID_ISTANDOFFHANDLESHAPE.Get(), kStandOffHandleShapeImpl}}},
    {kTextFrameBoss,
     {{IID_ISTANDOFFHANDLESHAPE.Get(), kStandOffHandleShapeImpl},
      {IID_ITEXTINSETHANDLESHAPE.Get(), kTextInsetHandleShapeImpl}}},
    // The trackers and sprites of the host's resize tracker bosses: page
    // items by their handles (a Command-drag of a text frame's scales it),
    // and pages.
    {kPageItemResizeTrackerBoss,
     {{IID_ITRACKER.Get(), kTextBBoxResizeTrackerImpl}, {IID_ISPRITE.Get(), kLayoutSpriteImpl}}},
    {kPageResizeTrackerBoss,
     {{IID_ITRACKER.Get(), kPageResizeTrackerImpl}, {IID_ISPRITE.Get(), kDrawingFeedbackSpriteImpl}}},
    // The GPU context data of every document.
    {kDocBoss, {{IID_IZEBDOCUMENTCTXDATA.Get(), kZEBDocumentCtxDataImpl}}},
};

// The adornments every item of a class carries, at their draw orders.
struct ItemAdornment {
    ClassID itemClass;
    ClassID adornment;
    int32_t order;
};
const std::vector<ItemAdornment> kItemAdornments = {
    // Graphic frames show their alt-text badge.
    {kImageFrameBoss, kAltTextOverlayAdornmentBoss, kAdornmentOrderOverItem},
    {kRectangleItemBoss, kAltTextOverlayAdornmentBoss, kAdornmentOrderOverItem},
    {kOvalItemBoss, kAltTextOverlayAdornmentBoss, kAdornmentOrderOverItem},
    {kPolygonItemBoss, kAltTextOverlayAdornmentBoss, kAdornmentOrderOverItem},
    // Text frames a host service names show their pill over the selection.
    {kTextFrameBoss, kSelectionPillAdornmentBoss, kAdornmentOrderOverSelection},
};

// The PNG icons, each a file of the folder the build puts beside the
// resource file (source/resources/icons).
struct Icon {
    int32_t id;
    const char* file;
};
const std::vector<Icon> kIcons = {
    {kAltTextIconRsrcID, "AltText.png"},
    {kAltTextErrorIconRsrcID, "AltTextError.png"},
    {kZorbeCartIconRsrcID, "ZorbeCart.png"},
    {kZorbeInSyncIconRsrcID, "ZorbeInSync.png"},
};

// Besides those, the adornments every page item carries: its lock and its missing-font
// warning, which draw only while the item is locked or a field's face
// cannot be used, and the content-service badge of graphic frames.
std::vector<ItemAdornment> ItemAdornments() {
    std::vector<ItemAdornment> list = kItemAdornments;
    for (ClassID item : {kRectangleItemBoss, kOvalItemBoss, kPolygonItemBoss, kPathItemBoss, kGroupItemBoss,
                         kImageFrameBoss, kTextFrameBoss})
        for (ClassID adornment : {kLockAdornmentBoss, kFormFieldMissingFontAdornmentBoss})
            list.push_back({item, adornment, kAdornmentOrderOverItem});
    // The content-service badge goes with a graphic frame's handles.
    list.push_back({kImageFrameBoss, kZorbeAdornmentBoss, kAdornmentOrderBeforeShape});
    return list;
}

json ToJson(const std::vector<Interface>& interfaces) {
    json list = json::array();
    for (auto& i : interfaces) list.push_back({i.iid, i.impl.Get()});
    return list;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: layoutui_resgen OUTPUT.qvres.json\n");
        return 2;
    }
    json doc;
    doc["plugin"] = {{"id", kLayoutUIPluginID.Get()}, {"name", "LayoutUI"}};
    json bosses = json::array();
    auto add = [&](const Boss& boss) {
        json entry = {{"class", boss.classID.Get()}, {"interfaces", ToJson(boss.interfaces)}};
        if (!boss.name.empty()) entry["name"] = boss.name;
        bosses.push_back(entry);
    };
    for (auto& boss : kBosses) add(boss);
    for (auto& boss : kHitTestHandlerBosses) add(boss);
    doc["bosses"] = bosses;
    json addIns = json::array();
    for (auto& addIn : kAddIns)
        addIns.push_back({{"class", addIn.classID.Get()}, {"interfaces", ToJson(addIn.interfaces)}});
    doc["addins"] = addIns;
    // The widget trees (LayoutUIViews.h).
    doc["views"] = json::parse(qvh::WriteViewResourcesJson(layoutui_views::AllLayoutUIViewResources()));
    json icons = json::array();
    for (auto& icon : kIcons) icons.push_back({{"id", icon.id}, {"png", std::string("LayoutUI.icons/") + icon.file}});
    doc["icons"] = icons;
    json adornments = json::array();
    for (const ItemAdornment& a : ItemAdornments())
        adornments.push_back({{"class", a.itemClass.Get()}, {"adornment", a.adornment.Get()}, {"order", a.order}});
    doc["adornments"] = adornments;
    std::ofstream out(argv[1]);
    out << doc.dump(2) << "\n";
    return out ? 0 : 1;
}
