#pragma once
// The layout document window: the host's presentation base with what is
// particular to a layout window. It builds its content (the layout panel of
// the plug-in's view resource kLayoutPanelViewRsrcID) and binds the layout views of its two
// panes to the document, carries the view state of the window it was opened
// from into the new window, titles the windows of its document, groups
// presentations by kind and content, and keeps the views that own the
// window's selections.
#include <vector>

#include "win/presentation.h"

class LayoutPresentation : public DocumentPresentation {
public:
    explicit LayoutPresentation(IZQUnknown* boss);
    ~LayoutPresentation() override;

    IDocumentPresentation* OpenPresentationForDocument(IDocument* document, IZQUnknown* context,
                                                       uint16 options) override;
    IDocumentPresentation* OpenAnotherPresentation(IZQUnknown* context, uint16 options) override;
    ICommand* CreateCloseCommand(bool16 flag) override;
    // Layout windows may always be closed.
    bool16 CanClose() override { return 1; }
    PresentationIterator SetTitlesOfSameContent(PresentationIterator begin, PresentationIterator end) override;
    bool16 CreatePresentationContent(IDocument* document, ICommand* openCommand, IControlView* previousFront) override;
    SamePresentationKind* CreateSameKindPredicate() override;
    SamePresentationContent* CreateSameContentPredicate() override;
    ErrorCode SelectScriptObjects(const ScriptID& action, const ScriptObjectList& objects,
                                  IScriptRequestData* requestData) override;
    IControlView* FindViewOfSelection(ISelectionManager* selection) override;
    bool16 ApplyToWindowSelection(IZQUnknown* object) override;
    bool16 ShowTextTarget(ZQString* displayName, IZQUnknown* target) override;
    void RegisterSelectableView(IZQUnknown* view) override;
    void UnregisterSelectableView(IZQUnknown* view) override;
    void GetSelectableViews(std::vector<IZQUnknown*>& views) const override;

    // What a presentation shows: its boss class and, when its front view is
    // a layout view, its document (nil otherwise).
    struct ContentKey {
        IDocument* document = nullptr;
        ClassID classID{0};
        bool operator==(const ContentKey&) const = default;
    };
    static ContentKey ContentKeyOf(IDocumentPresentation* presentation);

    // Windows of the same kind: every layout window.
    class IsLayoutPresentationKind : public SamePresentationKind {
    public:
        explicit IsLayoutPresentationKind(IDocumentPresentation* maker);
        ~IsLayoutPresentationKind() override;
        bool operator()(IDocumentPresentation* candidate) const override;

    private:
        IDocumentPresentation* fMaker;  // a reference held
    };
    // Windows of the same content: same class and same document.
    class LayoutOfSameDoc : public SamePresentationContent {
    public:
        explicit LayoutOfSameDoc(IDocumentPresentation* maker);
        ~LayoutOfSameDoc() override;
        bool operator()(IDocumentPresentation* candidate) const override;

    private:
        ContentKey fKey;
        IDocumentPresentation* fMaker;  // a reference held
    };

private:
    // Registers the pane's layout widget and binds it to the document.
    void BindPane(IControlView* panel, const UIDRef& document, const WidgetID& paneID);
    // Carries the view state of the view in front before the window opened
    // into this window, and stores the state the window starts with.
    void TakeInitialViewState(IDocument* document, ICommand* openCommand, IControlView* previousFront);

    std::vector<IZQUnknown*> fSelectableViews;  // uncounted, unique, in registration order
};
