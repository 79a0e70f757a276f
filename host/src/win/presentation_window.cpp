// The host's window interfaces (274, IID_IWINDOWCONTROL, IID_IPRESENTATIONVIEWS, IID_IWINDOWRESTOREDATA), the layout window state
// on workspaces (IID_ILAYOUTWINDOWSTATE), and the host's own plain document window.
#include <algorithm>
#include <memory>
#include <string>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "../toolkit/x11_output.h"
#include "doc/document.h"
#include "ids/host_class_ids.h"
#include "ids/host_impl_ids.h"
#include "presentation_internal.h"
#include "runtime/assert.h"
#include "sel/selection.h"
#include "om/session.h"
#include "session/application.h"
#include "toolkit/ui_node.h"
#include "toolkit/ui_window.h"
#include "widgets/event_handler.h"
#include "widgets/hosted_widget.h"
#include "widgets/widget_parent.h"
#include "widgets/control_view.h"
#include "widgets/panel_control_data.h"
#include "win/layout_window_state.h"
#include "win/presentation.h"

namespace {

IZQUnknown* BossOf(IZQUnknown* object) {
    InterfacePtr<IZQUnknown> boss(object, IID_IZQUNKNOWN);
    return boss.get();
}

// --- 274 -----------------------------------------------------------------------

class HostWindow final : public CZQUnknown<IWindow>, public qvh::HostAllocated {
public:
    // The toolkit's window starts at the presentation's starting size.
    explicit HostWindow(IZQUnknown* boss)
        : CZQUnknown(boss), fUIWindow(std::make_unique<qelui::ui::UI_Window>(1024, 768)) {}
    // Headless: no platform window.
    // The X11 window while the host shows its windows on a display; nil
    // while it runs headless.
    void* GetNativeWindowHandle() const override {
        return fUIWindow ? reinterpret_cast<void*>(qvh::detail::x11::NativeWindowOf(*fUIWindow)) : nullptr;
    }
    qelui::ui::UI_Window* GetUIWindow() const override { return fUIWindow.get(); }
    ZQPoint GetSize() const override {
        DocumentPresentation* base = Base();
        return base ? base->GetSize() : ZQPoint{0, 0};
    }
    void SetSize(const ZQPoint& size) override {
        if (DocumentPresentation* base = Base()) base->SetSize(size);
    }
    ZQReal GetScaleFactor() const override { return fUIWindow->GetScaleFactor(); }
    IDocumentPresentation* GetPresentation() const override {
        InterfacePtr<IDocumentPresentation> presentation(fBoss, IID_IDOCUMENTPRESENTATION);
        return presentation.get();  // the boss keeps it
    }

private:
    DocumentPresentation* Base() const { return DocumentPresentation::From(GetPresentation()); }

    std::unique_ptr<qelui::ui::UI_Window> fUIWindow;
};

// --- IID_IWINDOWCONTROL ----------------------------------------------------------------------

class HostWindowControl final : public CZQUnknown<IWindowControl>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void ActivateKeyFocus() override {
        IControlView* focus = FocusInThisWindow();
        if (!focus) return;
        InterfacePtr<IKeyFocusPolicy> policy(Application(), IID_IKEYFOCUSPOLICY);
        if (policy) policy->KeyFocusTaken(focus, qelui::ui::kFocusReasonRequest);
        if (auto* hosted = dynamic_cast<QLHostedWidgetView*>(focus); hosted && hosted->Get_UI_Node())
            qelui::ui::UI_NodeManager::Get(false)->SetKeyboardFocus(hosted->Get_UI_Node());
    }
    void ReleaseWidgetKeyFocus() override {
        if (!FocusInThisWindow()) return;
        InterfacePtr<IKeyFocusHandler> focus(Application(), IID_IKEYFOCUSHANDLER);
        if (focus) focus->ReleaseKeyFocus(1);
    }

private:
    static IApplication* Application() {
        ISession* session = GetExecutionContextSession();
        InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
        return application.get();  // the session keeps it
    }
    // The widget holding the key focus when it lies in this window, else nil.
    IControlView* FocusInThisWindow() const {
        InterfacePtr<IKeyFocusHandler> focus(Application(), IID_IKEYFOCUSHANDLER);
        IControlView* widget = focus ? focus->GetKeyFocusWidget() : nullptr;
        InterfacePtr<IWidgetParent> parent(widget, IID_IWIDGETPARENT);
        InterfacePtr<IWindow> window(parent ? static_cast<IWindow*>(parent->QueryParentFor(IID_IWINDOW)) : nullptr);
        return window && BossOf(window.get()) == BossOf(fBoss) ? widget : nullptr;
    }
};

// --- IID_IPRESENTATIONVIEWS ---------------------------------------------------------------------

class HostPresentationViews final : public CZQUnknown<IPresentationViews>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    IDocument* GetDocument() const override {
        InterfacePtr<IDocumentPresentation> presentation(fBoss, IID_IDOCUMENTPRESENTATION);
        return presentation ? presentation->GetDocument() : nullptr;
    }
    void GetLayoutViews(std::vector<IControlView*>& views) const override {
        InterfacePtr<IDocumentPresentation> presentation(fBoss, IID_IDOCUMENTPRESENTATION);
        if (!presentation) return;
        std::vector<IZQUnknown*> selectable;
        presentation->GetSelectableViews(selectable);
        for (IZQUnknown* view : selectable) {
            InterfacePtr<IControlView> control(view, IID_ICONTROLVIEW);
            if (control) views.push_back(control.get());  // the window's widget tree keeps it
        }
    }
    void ViewClosed(IControlView* view) override {
        InterfacePtr<IDocumentPresentation> presentation(fBoss, IID_IDOCUMENTPRESENTATION);
        if (!presentation || !view) return;
        // The view may have registered through another of its interfaces.
        IZQUnknown* boss = BossOf(view);
        std::vector<IZQUnknown*> selectable;
        presentation->GetSelectableViews(selectable);
        for (IZQUnknown* registered : selectable)
            if (registered == view || BossOf(registered) == boss) presentation->UnregisterSelectableView(registered);
    }
    void Activate() override {
        InterfacePtr<IDocumentPresentation> presentation(fBoss, IID_IDOCUMENTPRESENTATION);
        if (presentation) presentation->MakeActive();
    }
    IControlView* GetPanel() const override { return qvh::detail::windows::ContentOf(fBoss); }
};

// --- IID_IWINDOWRESTOREDATA ---------------------------------------------------------------------

class HostWindowRestoreData final : public CZQUnknown<IWindowRestoreData>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    bool16 IsActive() const override { return fActive; }
    void SetActive(bool16 active) override { fActive = active ? 1 : 0; }
    bool16 GetLiveShapeModeWasOn() const override { return fLiveShape; }
    void SetLiveShapeModeWasOn(bool16 on) override { fLiveShape = on ? 1 : 0; }
    bool16 GetWasSplit() const override { return fSplit; }
    void SetWasSplit(bool16 split) override { fSplit = split ? 1 : 0; }
    uint32 GetViewFlags() const override { return fViewFlags; }
    void SetViewFlags(uint32 flags) override { fViewFlags = flags; }
    ZQReal GetXScale() const override { return fXScale; }
    void SetXScale(ZQReal scale) override { fXScale = scale; }
    const std::vector<WidgetID>& GetHiddenWidgets() const override { return fHidden; }
    void SetHiddenWidgets(const std::vector<WidgetID>& widgets) override { fHidden = widgets; }
    ZQRect GetFrameMargins() const override { return fMargins; }
    void SetFrameMargins(const ZQRect& margins) override { fMargins = margins; }
    int32 GetViewMode() const override { return fViewMode; }
    void SetViewMode(int32 mode) override { fViewMode = mode; }
    uint32 GetBackgroundColorID() const override { return fColor; }
    void SetBackgroundColorID(uint32 id) override { fColor = id; }
    int32 GetDrawOptionsValue() const override { return fDrawOptions; }
    void SetDrawOptionsValue(int32 value) override { fDrawOptions = value; }
    bool16 GetThemeStateWasOn() const override { return fTheme; }
    void SetThemeStateWasOn(bool16 on) override { fTheme = on ? 1 : 0; }

private:
    bool16 fActive = 0, fLiveShape = 0, fSplit = 0, fTheme = 0;
    uint32 fViewFlags = 0, fColor = 0;
    ZQReal fXScale = 1.0;
    std::vector<WidgetID> fHidden;
    ZQRect fMargins{};
    int32 fViewMode = 0, fDrawOptions = 0;
};

// --- IID_ILAYOUTWINDOWSTATE --------------------------------------------------------------------

class LayoutWindowState final : public CZQUnknown<ILayoutWindowState>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ZQReal GetXScale() const override { return fXScale; }
    void SetXScale(ZQReal scale) override { fXScale = scale; }
    ZQReal GetYScale() const override { return fYScale; }
    void SetYScale(ZQReal scale) override { fYScale = scale; }
    ZQPoint GetScrollPoint() const override { return fScroll; }
    void SetScrollPoint(const ZQPoint& point) override { fScroll = point; }
    uint32 GetFitMode() const override { return fFit; }
    void SetFitMode(uint32 fitMode) override { fFit = fitMode; }

private:
    ZQReal fXScale = 1.0, fYScale = 1.0;
    ZQPoint fScroll{kUnsetScrollCoordinate, kUnsetScrollCoordinate};
    uint32 fFit = 1;
};

// --- The host's plain document window -------------------------------------------

// A window that shows its document in one empty panel: what the host opens
// for a document no plug-in presents, and what host tests drive.
class HostDocumentPresentation final : public DocumentPresentation {
public:
    using DocumentPresentation::DocumentPresentation;
    ~HostDocumentPresentation() override = default;

    IDocumentPresentation* OpenPresentationForDocument(IDocument* document, IZQUnknown*, uint16 options) override {
        IDocumentPresentation* opened =
            Helper_CreateNewPresentation(kHostDocumentWindowBoss, document, options, this, nullptr);
        if (opened && !(options & PresentationOptions::kOpenInBackground)) opened->MakeActive();
        return opened;
    }
    IDocumentPresentation* OpenAnotherPresentation(IZQUnknown* context, uint16 options) override {
        return OpenPresentationForDocument(GetDocument(), context, options);
    }
    ICommand* CreateCloseCommand(bool16 flag) override {
        ICommand* command = CmdUtils::CreateCommand(kCloseLayoutCmdBoss);
        InterfacePtr<IPresentationCmdData> data(command, IID_IPRESENTATIONCMDDATA);
        if (data) data->Set(this, flag);
        return command;
    }
    PresentationIterator SetTitlesOfSameContent(PresentationIterator begin, PresentationIterator end) override {
        if (begin == end) return end;
        IDocument* document = GetDocument();
        auto middle = std::stable_partition(begin, end, [&](IDocumentPresentation* p) {
            return p && p->GetDocument() == document;
        });
        const bool numbered = middle - begin > 1;
        int number = 0;
        for (auto it = begin; it != middle; ++it) {
            std::string title = document ? document->GetName() : std::string();
            if (numbered) title += ":" + std::to_string(++number);
            ZQString label(title);
            (*it)->SetPresentationLabels(label, label, label);
        }
        return middle == begin ? begin + 1 : middle;
    }
    bool16 CreatePresentationContent(IDocument*, ICommand*, IControlView*) override {
        InterfacePtr<IControlView> panel(CreateObject2<IControlView>(kHostPanelWidgetBoss));
        if (!panel) return 0;
        Helper_ReparentContent(panel.get());
        panel->DoPostCreate();
        return 1;
    }
    SamePresentationKind* CreateSameKindPredicate() override { return new SameKind(GetClass(fBoss)); }
    SamePresentationContent* CreateSameContentPredicate() override { return new SameContent(GetDocument()); }
    ErrorCode SelectScriptObjects(const ScriptID&, const ScriptObjectList&, IScriptRequestData*) override {
        // No selection of its own takes script objects.
        return kFailure;
    }
    IControlView* FindViewOfSelection(ISelectionManager* selection) override {
        for (IZQUnknown* view : fViews) {
            InterfacePtr<IViewSelection> viewSelection(view, IID_IVIEWSELECTION);
            InterfacePtr<ISelectionManager> manager(viewSelection ? viewSelection->QuerySelectionManager() : nullptr);
            if (manager && manager.get() == selection) {
                InterfacePtr<IControlView> control(view, IID_ICONTROLVIEW);
                return control.get();
            }
        }
        return nullptr;
    }
    bool16 ApplyToWindowSelection(IZQUnknown*) override { return 0; }
    bool16 ShowTextTarget(ZQString*, IZQUnknown*) override { return 0; }
    void RegisterSelectableView(IZQUnknown* view) override {
        if (view && std::find(fViews.begin(), fViews.end(), view) == fViews.end()) fViews.push_back(view);
    }
    void UnregisterSelectableView(IZQUnknown* view) override {
        fViews.erase(std::remove(fViews.begin(), fViews.end(), view), fViews.end());
    }
    void GetSelectableViews(std::vector<IZQUnknown*>& views) const override {
        views.insert(views.end(), fViews.begin(), fViews.end());
    }

private:
    class SameKind final : public SamePresentationKind {
    public:
        explicit SameKind(ClassID kind) : fKind(kind) {}
        bool operator()(IDocumentPresentation* candidate) const override {
            return candidate && GetClass(candidate) == fKind;
        }

    private:
        ClassID fKind;
    };
    class SameContent final : public SamePresentationContent {
    public:
        explicit SameContent(IDocument* document) : fDocument(document) {}
        bool operator()(IDocumentPresentation* candidate) const override {
            return candidate && candidate->GetDocument() == fDocument;
        }

    private:
        IDocument* fDocument;
    };

    std::vector<IZQUnknown*> fViews;
};

void ContributeWindows(qvh::detail::HostBossContribution& contribution) {
    using qvh::detail::RegisterHostImplementation;
    RegisterHostImplementation<HostWindow>(kHostWindowImpl);
    RegisterHostImplementation<HostPresentationViews>(kHostPresentationViewsImpl);
    RegisterHostImplementation<HostWindowControl>(kHostWindowControlImpl);
    RegisterHostImplementation<HostWindowRestoreData>(kHostWindowRestoreDataImpl);
    RegisterHostImplementation<HostDocumentPresentation>(kHostDocumentPresentationImpl);
    RegisterHostImplementation<LayoutWindowState>(kLayoutWindowStateImpl);
    qvh::win::RegisterProofing();

    std::vector<qvh::InterfaceEntry> window{{IID_IDOCUMENTPRESENTATION, kHostDocumentPresentationImpl}};
    for (const qvh::InterfaceEntry& entry : DocumentWindowInterfaces()) window.push_back(entry);
    contribution.bosses.push_back({kHostDocumentWindowBoss, std::nullopt, window});
    contribution.addIns.push_back({kSessionWorkspaceBoss, {{IID_ILAYOUTWINDOWSTATE, kLayoutWindowStateImpl}}});
    contribution.addIns.push_back({kDocWorkspaceBoss, {{IID_ILAYOUTWINDOWSTATE, kLayoutWindowStateImpl}}});
}
qvh::detail::HostBossContributorRegistrar gWindowContributor(&ContributeWindows);

} // namespace
