#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Document windows: the interfaces a document window's boss carries beside
// its presentation (win/presentation.h), the host's document-window utility
// (IID_IDOCUMENTWINDOWUTILS), the close command, and the window helpers of tests.
//
// A document window is one boss. The host makes it from the presentation
// class a caller names (DocumentPresentation::Helper_CreateNewPresentation)
// and expects on it:
//   IDocumentPresentation (IID_IDOCUMENTPRESENTATION)  the presentation
//   274 IWindow                                        the window itself
//   IID_IPRESENTATIONVIEWS IPresentationViews                           its views and content
//   281 ISubject                                       where its context broadcasts
//   290 IActiveContext                                 its own active context
//   IID_IPANELCONTROLDATA IPanelControlData                             holds the content panel
//   IID_IWINDOWRESTOREDATA IWindowRestoreData                           state kept while a mode runs
//   IID_IWINDOWCONTROL IWindowControl                                the key focus of its widgets
// kDocumentWindowInterfaces lists the host's implementations of all but the
// presentation, for the boss definitions of window classes.
//
//
// - Each window is its own tab group. The application keeps one z-order of
//   all open windows; the front window is the active one, the window made
//   active last (MakeActive), and it is the top of the z-order.
// - A new window is hidden and at the bottom of the z-order until it is
//   brought to front in its tab group (shown, not active) or made active.
// - When the active window closes, the next shown window of the z-order
//   becomes active; with none, the session's context delegates to nothing.
#include <vector>

#include "cmd/command.h"
#include "doc/uid.h"
#include "ids/host_iids.h"
#include "ids/host_impl_ids.h"
#include "ids/id_type.h"
#include "om/registry.h"
#include "om/unknown.h"
#include "runtime/geometry.h"
#include "win/proofing.h"
#include "widgets/panel_control_data.h"
#include "widgets/widget_ids.h"

class IControlView;
class IDocument;
class IDocumentPresentation;
namespace qelui::ui {
class UI_Window;  // the toolkit's window (toolkit headers)
}

// --- IDs --------------------------------------------------------------------

constexpr ZQIID IID_IWINDOW{274};
constexpr ZQIID IID_IPRESENTATIONVIEWS{91189};
constexpr ZQIID IID_IDOCUMENTWINDOWUTILS{91170};
constexpr ZQIID IID_IPRESENTATIONCMDDATA{91191};
constexpr ZQIID IID_IWINDOWRESTOREDATA{91201};
constexpr ZQIID IID_IWINDOWCONTROL{1553};
// Host-chosen (window area of the widget block).
constexpr ZQIID IID_IDOCUMENTPRESENTATION{0xF03701};
constexpr ZQIID IID_IDOCUMENTSIGNALRESPONDER{0xF03702};

// The close command: its class and the presentation it closes (IID_IPRESENTATIONCMDDATA).
constexpr ClassID kCloseLayoutCmdBoss{91204};
// Document signals (service IDs): sent before a document window opens (an
// error answer cancels the opening).
constexpr ServiceID kBeforeOpenDocWindowSignal{91140};

// Host implementations of the window interfaces.
constexpr ImplementationID kHostWindowImpl{0xF03701};
constexpr ImplementationID kHostPresentationViewsImpl{0xF03702};
constexpr ImplementationID kHostWindowRestoreDataImpl{0xF03703};
constexpr ImplementationID kDocumentWindowUtilsImpl{0xF03704};
constexpr ImplementationID kCloseLayoutCmdImpl{0xF03705};
constexpr ImplementationID kPresentationCmdDataImpl{0xF03706};
// The host's own plain document window (a presentation with no content of
// its own), for host tests and for windows of documents no plug-in shows.
constexpr ImplementationID kHostDocumentPresentationImpl{0xF03707};
constexpr ImplementationID kHostWindowControlImpl{213400};
constexpr ClassID kHostDocumentWindowBoss{0xF03701};
// Broadcast on a document's subject (protocol IID_IDOCUMENTWINDOWLIST) by the
// document-update operation, with the document as data.
constexpr ClassID kDocumentWindowsUpdatedMsg{0xF03702};

// The host's window interfaces (all but the presentation) in the order a
// window boss definition lists them.
inline std::vector<qvh::InterfaceEntry> DocumentWindowInterfaces() {
    return {{IID_IWINDOW, kHostWindowImpl},
            {IID_IPRESENTATIONVIEWS, kHostPresentationViewsImpl},
            {IID_ISUBJECT, kHostSubjectImpl},
            {IID_IACTIVECONTEXT, kActiveContextImpl},
            {IID_IPANELCONTROLDATA, kHostPanelControlDataImpl},
            {IID_IWINDOWRESTOREDATA, kHostWindowRestoreDataImpl},
            {IID_IPROOFING, kHostProofingImpl},
            {IID_IRENDERINGSETTINGS, kRasterRenderingSettingsImpl},
            {IID_IWINDOWCONTROL, kHostWindowControlImpl}};
}

// --- 274: the window --------------------------------------------------------

class IWindow : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IWINDOW;

    // The platform's window handle; nil while the host runs headless.
    virtual void* GetNativeWindowHandle() const = 0;
    // The toolkit's window of this window (it draws the content panel and
    // routes its events); the window owns it.
    virtual qelui::ui::UI_Window* GetUIWindow() const = 0;
    // The window's size (its content area, window pixels); the content panel
    // is kept at this size. 1024 x 768 to begin with.
    virtual ZQPoint GetSize() const = 0;
    virtual void SetSize(const ZQPoint& size) = 0;
    // The view scale factor of the window (its toolkit window's).
    virtual ZQReal GetScaleFactor() const = 0;
    // The window's presentation, borrowed (the boss keeps it).
    virtual IDocumentPresentation* GetPresentation() const = 0;
};

// --- IID_IWINDOWCONTROL: the window's hold on the key focus ----------------------------------

// What a window does with the key focus of its widgets. Both operations act only
// when the widget holding the key focus (the application's 267) lies in this
// window; otherwise they change nothing.
class IWindowControl : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IWINDOWCONTROL;
    // Gives the key focus back to the window: its holder is told again
    // that it holds it (IID_IKEYFOCUSPOLICY) and the toolkit's keyboard focus returns to it.
    virtual void ActivateKeyFocus() = 0;
    // The holder gives the key focus up (asked through IID_IKEYFOCUSPOLICY), so that
    // the window's own content answers the keys again.
    virtual void ReleaseWidgetKeyFocus() = 0;
};

// --- IID_IPRESENTATIONVIEWS: the window's views ----------------------------------------------

class IPresentationViews : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPRESENTATIONVIEWS;

    // The document the window shows, borrowed (nil once it closed).
    virtual IDocument* GetDocument() const = 0;
    // Appends the window's views (the selectable views registered with its
    // presentation that are control views), in registration order.
    virtual void GetLayoutViews(std::vector<IControlView*>& views) const = 0;
    // A view of the window tells it that it closed: the view leaves the
    // presentation's selectable views.
    virtual void ViewClosed(IControlView* view) = 0;
    // Makes the window the active one (IDocumentPresentation::MakeActive).
    virtual void Activate() = 0;
    // The window's content panel (borrowed), nil before it has one.
    virtual IControlView* GetPanel() const = 0;
};

// --- IID_IWINDOWRESTOREDATA: restore data of a window mode -----------------------------------

// What a window keeps while it runs in a mode that hides and changes its
// widgets, to put them back when the mode ends. A plain record.
class IWindowRestoreData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IWINDOWRESTOREDATA;

    virtual bool16 IsActive() const = 0;
    virtual void SetActive(bool16 active) = 0;
    virtual bool16 GetLiveShapeModeWasOn() const = 0;
    virtual void SetLiveShapeModeWasOn(bool16 on) = 0;
    virtual bool16 GetWasSplit() const = 0;
    virtual void SetWasSplit(bool16 split) = 0;
    virtual uint32 GetViewFlags() const = 0;
    virtual void SetViewFlags(uint32 flags) = 0;
    virtual ZQReal GetXScale() const = 0;
    virtual void SetXScale(ZQReal scale) = 0;
    virtual const std::vector<WidgetID>& GetHiddenWidgets() const = 0;
    virtual void SetHiddenWidgets(const std::vector<WidgetID>& widgets) = 0;
    virtual ZQRect GetFrameMargins() const = 0;
    virtual void SetFrameMargins(const ZQRect& margins) = 0;
    virtual int32 GetViewMode() const = 0;
    virtual void SetViewMode(int32 mode) = 0;
    virtual uint32 GetBackgroundColorID() const = 0;
    virtual void SetBackgroundColorID(uint32 id) = 0;
    virtual int32 GetDrawOptionsValue() const = 0;
    virtual void SetDrawOptionsValue(int32 value) = 0;
    virtual bool16 GetThemeStateWasOn() const = 0;
    virtual void SetThemeStateWasOn(bool16 on) = 0;
};

// --- Document signals -------------------------------------------------------

struct DocumentSignal {
    ServiceID signal;
    IDocument* document = nullptr;
    IZQUnknown* window = nullptr;  // the window concerned, or nil
};

// Carried by a provider boss of a signal's service: the provider hears the
// signal. Providers without it are skipped.
class IDocumentSignalResponder : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IDOCUMENTSIGNALRESPONDER;
    // An error answer stops the signal (and, before an opening, cancels it).
    virtual ErrorCode Respond(const DocumentSignal& signal) = 0;
};

// --- IID_IDOCUMENTWINDOWUTILS: the document-window utility --------------------------------------

// Criteria of the presentation finder.
enum class FindPresCriteria : int32 {
    is_any = 0,
    is_layout,                 // a layout window (class kLayoutWindowClass)
    is_active,                 // the active window
    is_frontmost_in_tabgroup,  // shown in front of its tab group
    is_minimized,
    is_visible,
    is_floating,
    is_maximized,
};

class IDocumentWindowUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IDOCUMENTWINDOWUTILS;

    // Sends `signal` for `document` (and `window`, or nil) to every provider
    // of the service whose ID is the signal's, in registry order, through
    // their IDocumentSignalResponder. Answers the first error, which ends the
    // signal; kSuccess when every responder (or none) agreed.
    virtual ErrorCode SignalDocument(IDocument* document, IZQUnknown* window, const ServiceID& signal) = 0;

    // Appends to `out` the document's open presentations (nil document:
    // every open presentation) that meet `criterion`, borrowed.
    // the further criteria order the result rather than filter it: the
    // presentations meeting the first further criterion come first, then
    // those meeting the second, and so on, the rest last; within each group
    // the z-order (front first).
    virtual void FindPresentations(IDocument* document, std::vector<IDocumentPresentation*>& out,
                                   FindPresCriteria criterion,
                                   const std::vector<FindPresCriteria>& furtherCriteria = {}) = 0;

    // The document-update operation, called once a window of `document` is
    // set up: every open presentation is titled again (SetTitlesOfSameContent
    // on each group of the application's list, front first) and the
    // document's subject broadcasts kDocumentWindowsUpdatedMsg.
    virtual void UpdateDocumentWindows(IDocument* document) = 0;
    // How often UpdateDocumentWindows ran for `document` since the session began.
    virtual int32 GetUpdateCount(IDocument* document) const = 0;

    // Told which document is in front when the front view changes; kept
    // (uncounted) until another one is named or the document's last window closes.
    virtual void SetFrontDocument(IDocument* document) = 0;
    virtual IDocument* GetFrontDocument() const = 0;
    // The active presentation (front window), borrowed; nil when none.
    virtual IDocumentPresentation* GetFrontPresentation() const = 0;
};

// --- The close command (class kCloseLayoutCmdBoss) -----------------------------------------

// IID_IPRESENTATIONCMDDATA: the presentation a command acts on and a flag. The close command
// reads it: every widget of the window is told WindowClosed (top-down), then
// DoAutoDetach (top-down); the window leaves its document's window list and
// the z-order; its context is cleared; the window is destroyed when nothing
// else holds it. The flag is kept for the callers that set it
// (true: the user asked) and changes nothing in the close.
class IPresentationCmdData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPRESENTATIONCMDDATA;
    virtual void Set(IDocumentPresentation* presentation, bool16 flag) = 0;
    virtual IDocumentPresentation* GetPresentation() const = 0;  // uncounted
    virtual bool16 GetFlag() const = 0;
};

// --- Windows of the application ----------------------------------------------

namespace qvh::Windows {
// Every open window, front first (the z-order), borrowed.
std::vector<IDocumentPresentation*> ZOrder();
// The active window, or nil.
IDocumentPresentation* FrontPresentation();
// Closes every open window as its close command would, back to front, so
// that no window is activated on the way (the host does it at shutdown,
// before the documents close).
void CloseAllWindows();
// Closes every window of `document` the same way (a document that closes
// takes its windows with it).
void CloseWindowsOf(IDocument* document);
} // namespace qvh::Windows

QVHOST_PUBLIC_END
