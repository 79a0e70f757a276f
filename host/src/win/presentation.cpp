// The presentation base, the application's z-order of document windows,
// activation and closing.
#include "win/presentation.h"

#include <algorithm>
#include <unordered_map>

#include "doc/database.h"
#include "doc/document.h"
#include "ids/host_misc_ids.h"
#include "om/object_model.h"
#include "om/session.h"
#include "om/utils.h"
#include "presentation_internal.h"
#include "runtime/assert.h"
#include "runtime/shutdown_notifier.h"
#include "session/active_context.h"
#include "toolkit/ui_window.h"
#include "widgets/control_view.h"
#include "widgets/panel_control_data.h"
#include "widgets/split_panel.h"
#include "widgets/tools.h"

namespace {

// Every live host-based presentation, so that the host can reach its base
// part from the interface without knowing the plug-in's class.
std::unordered_map<IDocumentPresentation*, DocumentPresentation*>& Bases() {
    // Not deleted, so that a presentation destroyed late, during static destruction, can still
    // take itself out.
    static auto* bases = new std::unordered_map<IDocumentPresentation*, DocumentPresentation*>;
    return *bases;
}

// A further window opens this far right of and below its base.
constexpr ZQReal kCascadeOffset = 20.0;

} // namespace

// --- DocumentPresentation ------------------------------------------------------

DocumentPresentation::DocumentPresentation(IZQUnknown* boss) : CZQUnknown(boss) {
    Bases()[this] = this;
}

DocumentPresentation::~DocumentPresentation() {
    Bases().erase(this);
}

// Compares the pointer without following it. Nil for a presentation that is not built on this
// class, so callers must be ready to go without the base part.
DocumentPresentation* DocumentPresentation::From(IDocumentPresentation* presentation) {
    if (!presentation) return nullptr;
    auto it = Bases().find(presentation);
    return it == Bases().end() ? nullptr : it->second;
}

IDocument* DocumentPresentation::GetDocument() const { return fDocument; }
UIDRef DocumentPresentation::GetDocumentUIDRef() const { return fDocument ? fDocumentRef : UIDRef::gNull; }

// Minimized and maximized exclude each other, but both may be 0. Ending one state does not bring
// the other back.
void DocumentPresentation::Minimize(bool16 minimize) {
    fMinimized = minimize ? 1 : 0;
    if (fMinimized) fMaximized = 0;
}

void DocumentPresentation::Maximize(bool16 maximize) {
    fMaximized = maximize ? 1 : 0;
    if (fMaximized) fMinimized = 0;
}

bool16 DocumentPresentation::IsActive() const {
    // The cast gives the interface pointer that the z-order code stores.
    return qvh::detail::windows::Active() == static_cast<const IDocumentPresentation*>(this) ? 1 : 0;
}

void DocumentPresentation::MakeActive() { qvh::detail::windows::Activate(this); }

// Shows the window and attaches its widgets, but leaves the active window and the z-order as they
// are; Activate changes those.
void DocumentPresentation::MakeFrontmostInTabGroup() {
    // Its own tab group: being in front of it means being shown.
    fVisible = 1;
    fFrontInTabGroup = 1;
    fMinimized = 0;
    qvh::detail::windows::AttachContent(this);
}

ZQRect DocumentPresentation::GetPresentationBounds() const {
    return {fOrigin.x, fOrigin.y, fOrigin.x + fSize.x, fOrigin.y + fSize.y};
}

// The casts cut off the fraction toward zero: 10.9 becomes 10 and -0.5 becomes 0.
RECT DocumentPresentation::GetPresentationPlatformBounds() const {
    const ZQRect b = GetPresentationBounds();
    return RECT{static_cast<LONG>(b.left), static_cast<LONG>(b.top), static_cast<LONG>(b.right),
                static_cast<LONG>(b.bottom)};
}

void DocumentPresentation::GetWidthRange(ZQReal& minWidth, ZQReal& maxWidth) const {
    minWidth = fMinWidth;
    maxWidth = fMaxWidth;
}

void DocumentPresentation::GetHeightRange(ZQReal& minHeight, ZQReal& maxHeight) const {
    minHeight = fMinHeight;
    maxHeight = fMaxHeight;
}

void DocumentPresentation::ChangeWidthRange(ZQReal minWidth, ZQReal maxWidth) {
    // Written as negated comparisons so that NaN is refused too, since a comparison with NaN is
    // false. Equal limits are allowed and fix the width. SetSize relies on this order, as
    // std::clamp needs its lower limit not above the upper.
    if (!(minWidth >= 0.0) || !(maxWidth >= minWidth)) {
        QV_ASSERT_FAIL("DocumentPresentation::ChangeWidthRange - not a range: %f to %f", minWidth, maxWidth);
        return;
    }
    fMinWidth = minWidth;
    fMaxWidth = maxWidth;
    // Brings the current size into the new range: at a width of 300, a new minimum of 400 widens
    // the window to 400.
    SetSize(fSize);
}

void DocumentPresentation::ChangeHeightRange(ZQReal minHeight, ZQReal maxHeight) {
    if (!(minHeight >= 0.0) || !(maxHeight >= minHeight)) {
        QV_ASSERT_FAIL("DocumentPresentation::ChangeHeightRange - not a range: %f to %f", minHeight, maxHeight);
        return;
    }
    fMinHeight = minHeight;
    fMaxHeight = maxHeight;
    SetSize(fSize);
}

// Clamps the size, then brings the toolkit's window and the content into line with it. Either may
// not exist yet and is then passed over.
void DocumentPresentation::SetSize(const ZQPoint& size) {
    const ZQPoint kept{std::clamp(size.x, fMinWidth, fMaxWidth), std::clamp(size.y, fMinHeight, fMaxHeight)};
    const bool changed = kept.x != fSize.x || kept.y != fSize.y;
    fSize = kept;
    InterfacePtr<IWindow> window(fBoss, IID_IWINDOW);
    if (qelui::ui::UI_Window* ui = window ? window->GetUIWindow() : nullptr) {
        const int32 w = static_cast<int32>(fSize.x), h = static_cast<int32>(fSize.y);
        if (ui->GetWidth() != w || ui->GetHeight() != h) ui->SetSize(w, h);
    }
    IControlView* content = qvh::detail::windows::ContentOf(fBoss);
    // The frame is compared as well, because content that was put in later can be out of step
    // although the window's own size did not change.
    if (content && (changed || content->GetFrame().Width() != fSize.x || content->GetFrame().Height() != fSize.y))
        content->SetFrame({0, 0, fSize.x, fSize.y}, 1);
}

// The closing itself is left to a command. A refusal by CanClose and a missing command both give
// kCancel.
ErrorCode DocumentPresentation::ClosePresentation(bool16 flag) {
    if (!CanClose()) return kCancel;
    InterfacePtr<ICommand> command(CreateCloseCommand(flag));
    if (!command) return kCancel;
    return CmdUtils::ProcessCommand(command.get());
}

void DocumentPresentation::GetPresentationLabels(ZQString* shortTitle, ZQString* menuTitle,
                                                 ZQString* fullTitle) const {
    if (shortTitle) *shortTitle = fLabels[0];
    if (menuTitle) *menuTitle = fLabels[1];
    if (fullTitle) *fullTitle = fLabels[2];
}

void DocumentPresentation::SetPresentationLabels(const ZQString& shortTitle, const ZQString& menuTitle,
                                                 const ZQString& fullTitle) {
    fLabels[0] = shortTitle;
    fLabels[1] = menuTitle;
    fLabels[2] = fullTitle;
}

void DocumentPresentation::SetOpenOptions(uint16 options, IDocumentPresentation* base, const PaletteRef* palette) {
    fOptions = options;
    fBase = base;
    fPalette = palette ? *palette : PaletteRef{};
}

// Close calls this on the registered presentations, so that none keeps a pointer to a window that
// has gone.
void DocumentPresentation::ForgetBase(IDocumentPresentation* closing) {
    if (fBase == closing) fBase = nullptr;
}

// The result is borrowed: the local reference ends with this function and the one taken by Add
// remains. The new window goes to the back of the z-order and is not activated here.
IDocumentPresentation* DocumentPresentation::Helper_CreateNewPresentation(const ClassID& presentationClass,
                                                                          IDocument* document, uint16 options,
                                                                          IDocumentPresentation* basePresentation,
                                                                          const PaletteRef* palette) {
    if (!document) {
        QV_ASSERT_FAIL("DocumentPresentation::Helper_CreateNewPresentation - no document");
        return nullptr;
    }
    InterfacePtr<IDocumentPresentation> presentation(
        static_cast<IDocumentPresentation*>(CreateObject(presentationClass, IID_IDOCUMENTPRESENTATION)));
    if (!presentation) return nullptr;
    // A class that is not built on DocumentPresentation skips this setup but is still put in the
    // lists.
    if (DocumentPresentation* base = From(presentation.get())) {
        IDataBase* db = document->GetDataBase();
        base->SetDocument(document, db ? UIDRef(db, db->GetRootUID()) : UIDRef::gNull);
        base->SetOpenOptions(options, basePresentation, palette);
        if (DocumentPresentation* from = From(basePresentation)) {
            // With a base at (100, 100), the new window opens at (120, 120). It asks for the
            // base's size, which SetSize clamps to the new window's own range.
            base->SetScreenOrigin({from->GetScreenOrigin().x + kCascadeOffset, from->GetScreenOrigin().y + kCascadeOffset});
            base->SetSize(from->GetSize());
        } else {
            base->SetScreenOrigin({static_cast<ZQReal>(kHeadlessWindowScreenOrigin.x),
                                   static_cast<ZQReal>(kHeadlessWindowScreenOrigin.y)});
        }
    }
    InterfacePtr<IDocumentWindowList> windows(document, IID_IDOCUMENTWINDOWLIST);
    if (windows) windows->AddWindow(presentation.get());
    qvh::detail::windows::Add(presentation.get());
    // The lists hold the window now.
    return presentation.get();
}

void DocumentPresentation::Helper_ReparentContent(IControlView* panel) {
    if (!panel) {
        QV_ASSERT_FAIL("DocumentPresentation::Helper_ReparentContent - no panel");
        return;
    }
    InterfacePtr<IPanelControlData> children(fBoss, IID_IPANELCONTROLDATA);
    if (!children) {
        QV_ASSERT_FAIL("DocumentPresentation::Helper_ReparentContent - the window holds no panel");
        return;
    }
    // One content: a previous one leaves the window.
    for (int32 i = children->Length() - 1; i >= 0; --i)
        if (children->GetWidget(i) != panel) children->RemoveWidget(i);
    // Added just when it is not in the window yet, so reparenting the same panel twice does not
    // list it twice. It is then the single child, which ContentOf finds at index 0.
    if (children->GetIndex(panel) < 0) children->AddWidget(panel, panel->GetWidgetID());
    panel->SetFrame({0, 0, fSize.x, fSize.y}, 1);
    // The toolkit's window draws the content and routes its events.
    InterfacePtr<IWindow> window(fBoss, IID_IWINDOW);
    if (qelui::ui::UI_Window* ui = window ? window->GetUIWindow() : nullptr) ui->SetContentView(panel);
}

// --- The z-order -----------------------------------------------------------------

namespace qvh::detail::windows {
namespace {

// Front window first. Add takes a reference for each entry and Remove gives it back.
std::vector<IDocumentPresentation*>& List() {
    static auto* list = new std::vector<IDocumentPresentation*>;
    return *list;
}
// Uncounted: Remove clears it before it releases the window.
IDocumentPresentation* gActive = nullptr;
bool gShutdownHooked = false;
// The windows whose content widgets are attached (DoAutoAttach ran).
std::vector<IDocumentPresentation*>& Attached() {
    static auto* list = new std::vector<IDocumentPresentation*>;
    return *list;
}

void CloseAtShutdown() {
    // Reset so that a window opened after this shutdown registers the callback again.
    gShutdownHooked = false;
    qvh::Windows::CloseAllWindows();
}

IActiveContext* SessionContext() {
    ISession* session = GetExecutionContextSession();
    return session ? session->GetActiveContext() : nullptr;
}

template <typename F>
void TopDown(IControlView* view, const F& call) {
    if (!view) return;
    // Holds the view through the call and the walk below it, as the call may take it out of its
    // panel.
    InterfacePtr<IControlView> keep(view, IID_ICONTROLVIEW);
    call(view);
    // The children are read after the call, so those the view adds while it is told are visited as
    // well.
    InterfacePtr<IPanelControlData> children(view, IID_IPANELCONTROLDATA);
    if (!children) return;
    // A copy: a widget may leave its panel while it is told.
    std::vector<InterfacePtr<IControlView>> list;
    for (int32 i = 0; i < children->Length(); ++i)
        if (IControlView* child = children->GetWidget(i)) list.emplace_back(child, IID_ICONTROLVIEW);
    for (auto& child : list) TopDown(child.get(), call);
}

// The panes of every pane container in the window's content that are visible
// now, with a reference each.
std::vector<InterfacePtr<IControlView>> VisiblePanes(IControlView* content) {
    std::vector<InterfacePtr<IControlView>> panes;
    TopDown(content, [&](IControlView* v) {
        InterfacePtr<IPaneContainer> container(v, IID_IPANECONTAINER);
        InterfacePtr<IPanelControlData> data(container ? container->QueryPanelData() : nullptr);
        // `data` is nil for a view that is no pane container, and the loop then does not run.
        for (int32 i = 0; data && i < data->Length(); ++i) {
            IControlView* pane = data->GetWidget(i);
            if (pane && pane->GetVisibleState()) panes.emplace_back(pane, IID_ICONTROLVIEW);
        }
    });
    return panes;
}

} // namespace

const std::vector<IDocumentPresentation*>& ZOrder() { return List(); }

// Compares pointers without following them, so it also answers for nil.
bool IsOpen(IDocumentPresentation* presentation) {
    auto& list = List();
    return presentation && std::find(list.begin(), list.end(), presentation) != list.end();
}

// A window already in the list is ignored, so that it takes one reference and needs one Remove.
void Add(IDocumentPresentation* presentation) {
    if (!presentation || IsOpen(presentation)) return;
    presentation->AddRef();
    List().push_back(presentation);
    if (!gShutdownHooked) {
        BaseShutdownNotifierHelper helper(kShutdownNotifierService);
        // The flag stays false when registering fails, and the next window added tries again.
        gShutdownHooked = helper.Register(&CloseAtShutdown) != 0;
    }
}

// Release comes last because it may destroy the window; by then neither the list nor gActive
// refers to it.
void Remove(IDocumentPresentation* presentation) {
    auto& list = List();
    auto it = std::find(list.begin(), list.end(), presentation);
    if (it == list.end()) return;
    list.erase(it);
    if (gActive == presentation) gActive = nullptr;
    presentation->Release();
}

void BringToFront(IDocumentPresentation* presentation) {
    auto& list = List();
    auto it = std::find(list.begin(), list.end(), presentation);
    if (it == list.end()) return;
    // Moves the one window and keeps the order of the others: A, B, C with C brought forward
    // becomes C, A, B.
    std::rotate(list.begin(), it, it + 1);
}

IDocumentPresentation* Active() { return gActive; }

// Takes the first child of the window's panel as its content. The pointer is borrowed, so callers
// that run widget code hold a reference of their own.
IControlView* ContentOf(IZQUnknown* window) {
    InterfacePtr<IPanelControlData> children(window, IID_IPANELCONTROLDATA);
    return children && children->Length() > 0 ? children->GetWidget(0) : nullptr;
}

void AttachContent(IDocumentPresentation* presentation) {
    // The first time a window shows, its widgets attach their observers, top
    // down, as the window's content is complete by then (built and
    // post-created). A window opened in the background attaches when it
    // first comes to front.
    if (!IsOpen(presentation)) return;
    auto& attached = Attached();
    if (std::find(attached.begin(), attached.end(), presentation) != attached.end()) return;
    IControlView* content = ContentOf(presentation);
    // A window without content is not marked as attached, so a later call can still do it.
    if (!content) return;
    // Marked before the widgets are told, so that a call coming back here from one of them does
    // not attach them twice.
    attached.push_back(presentation);
    InterfacePtr<IControlView> held(content, IID_ICONTROLVIEW);
    TopDown(held.get(), [](IControlView* v) { v->DoAutoAttach(); });
    // The window shows: so do the panes that are visible in it, as a pane
    // shown later (the second pane of a split) is told when it appears.
    for (auto& pane : VisiblePanes(held.get())) pane->Show(1);
}

// The tool box's active tool is selected by the time a document window is
// up, as a user's first window finds its tool ready (whatever the tool
// starts when selected, such as its watchers, is running).
static void SelectActiveTool() {
    Utils<IToolboxUtils> toolbox;
    InterfacePtr<ITool> tool(toolbox ? toolbox->QueryActiveTool(kMainToolType) : nullptr);
    // A tool that is already selected is left alone, so switching between windows does not start
    // it afresh.
    if (tool && !tool->IsSelected()) toolbox->SetActiveTool(::GetClass(tool.get()));
}

// Nil is allowed and leaves no window active; a window that is not open is ignored. The order
// matters: the old content is told first, then the session's context and the front document
// change, and the new content is told last, when both already belong to its window.
void Activate(IDocumentPresentation* presentation) {
    if (presentation && !IsOpen(presentation)) return;
    AttachContent(presentation);
    IDocumentPresentation* previous = gActive;
    // Set before other code is called, so that whatever asks for the active window during the
    // change gets the new one.
    gActive = presentation;
    if (presentation) {
        BringToFront(presentation);
        if (DocumentPresentation* base = DocumentPresentation::From(presentation)) {
            base->SetShown(1);
            base->SetFrontInTabGroup(1);
            if (base->IsMinimized()) base->Minimize(0);
        }
    }
    if (previous && previous != presentation) {
        if (IControlView* content = ContentOf(previous)) content->WindowDeactivated();
    }
    if (IActiveContext* session = SessionContext()) {
        InterfacePtr<IActiveContext> windowContext(presentation, IID_IACTIVECONTEXT);
        session->SetContextDelegate(windowContext.get());
    }
    if (presentation) {
        Utils<IDocumentWindowUtils> utils;
        if (utils) utils->SetFrontDocument(presentation->GetDocument());
        // Activating the active window again brings it forward and renews the context, but its
        // content gets no second WindowActivated.
        if (previous != presentation) {
            if (IControlView* content = ContentOf(presentation)) content->WindowActivated();
        }
        SelectActiveTool();
    }
}

// Tells the widgets while the window is still whole, then takes it out of the lists, unhooks its
// context, empties it and last activates another window. A second call for the same window returns
// at once, since it is no longer open.
void Close(IDocumentPresentation* presentation) {
    if (!IsOpen(presentation)) return;
    // Held until the last step: the lists' references go on the way.
    InterfacePtr<IZQUnknown> keep(presentation, IID_IZQUNKNOWN);
    if (IControlView* content = ContentOf(presentation)) {
        InterfacePtr<IControlView> held(content, IID_ICONTROLVIEW);
        TopDown(held.get(), [](IControlView* v) { v->WindowClosed(); });
        // Detached only when attached, so that no observer is detached that
        // never attached.
        auto& attached = Attached();
        auto it = std::find(attached.begin(), attached.end(), presentation);
        if (it != attached.end()) {
            attached.erase(it);
            // The panes that were shown are hidden with their window, before
            // the widgets detach.
            for (auto& pane : VisiblePanes(held.get())) pane->Hide();
            TopDown(held.get(), [](IControlView* v) { v->DoAutoDetach(); });
        }
    }
    // Noted now, because Remove clears gActive; the document is fetched here too, for the front
    // document check further down.
    const bool wasActive = gActive == presentation;
    IDocument* document = presentation->GetDocument();
    InterfacePtr<IDocumentWindowList> windows(document, IID_IDOCUMENTWINDOWLIST);
    if (windows) windows->RemoveWindow(presentation);
    Remove(presentation);

    InterfacePtr<IActiveContext> windowContext(presentation, IID_IACTIVECONTEXT);
    IActiveContext* session = SessionContext();
    if (windowContext) {
        // The session lets go of the context just when it is this window's, so closing a
        // background window leaves the active one's context in place.
        if (session && session->IsContextDelegate(windowContext.get())) session->SetContextDelegate(nullptr);
        windowContext->SetContextDelegate(nullptr);
        windowContext->ClearContext();
    }
    for (auto& entry : Bases()) entry.second->ForgetBase(presentation);

    Utils<IDocumentWindowUtils> utils;
    // Other windows of the same document keep it in front; it is cleared when the last one has
    // gone or the document has no window list.
    if (utils && utils->GetFrontDocument() == document && (!windows || windows->GetWindowCount() == 0))
        utils->SetFrontDocument(nullptr);

    // The content leaves the window, so that its tree goes with the window.
    InterfacePtr<IWindow> platform(presentation, IID_IWINDOW);
    // The toolkit's window lets go of the content first, so that it does not refer to a widget
    // removed below.
    if (qelui::ui::UI_Window* ui = platform ? platform->GetUIWindow() : nullptr) ui->SetContentView(nullptr);
    InterfacePtr<IPanelControlData> children(presentation, IID_IPANELCONTROLDATA);
    while (children && children->Length() > 0) children->RemoveWidget(children->Length() - 1);

    if (wasActive) {
        // Picks the frontmost window that is visible and not minimized; when there is none, no
        // window is active. The loop must end right after Activate, which reorders the list being
        // walked.
        for (IDocumentPresentation* next : List()) {
            if (next->IsVisible() && !next->IsMinimized()) {
                Activate(next);
                break;
            }
        }
    }
}

} // namespace qvh::detail::windows

// --- Public window helpers ---------------------------------------------------------

namespace qvh::Windows {

// Returns a copy, so the caller can walk it while windows open or close. The pointers in it are
// not counted.
std::vector<IDocumentPresentation*> ZOrder() { return detail::windows::ZOrder(); }
IDocumentPresentation* FrontPresentation() { return detail::windows::Active(); }

void CloseAllWindows() {
    // Back to front: the active window closes last, so no other window is
    // activated on the way.
    while (!detail::windows::ZOrder().empty()) detail::windows::Close(detail::windows::ZOrder().back());
}

// The list is searched afresh after each close, because closing changes it and makes the iterators
// invalid. With A1, B1, A2 in order and document A, A2 goes first and then A1.
void CloseWindowsOf(IDocument* document) {
    if (!document) return;
    // Back to front, as CloseAllWindows: none of them is activated on the way.
    for (;;) {
        const auto& list = detail::windows::ZOrder();
        auto it = std::find_if(list.rbegin(), list.rend(),
                               [&](IDocumentPresentation* p) { return p->GetDocument() == document; });
        if (it == list.rend()) return;
        detail::windows::Close(*it);
    }
}

} // namespace qvh::Windows

