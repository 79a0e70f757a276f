// Selection requests addressed to a layout window: select script objects by
// action, show a text range, hand an object to the window's selection. The
// window picks the selection of one of its registered views (the layout
// view of a pane, a story view, a structure view) for each request.
#include "window/LayoutPresentation.h"

#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/ids/LayoutUIWidgetIDs.h"
#include "doc/document.h"
#include "om/object_model.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "sel/context_selection.h"
#include "sel/script_selection.h"
#include "sel/selection.h"
#include "sel/text_target.h"
#include "session/active_context.h"
#include "widgets/control_view.h"
#include "win/story_view_utils.h"

namespace {

constexpr uint32 FourCharCode(const char (&code)[5]) {
    return (static_cast<uint32>(static_cast<unsigned char>(code[0])) << 24) |
           (static_cast<uint32>(static_cast<unsigned char>(code[1])) << 16) |
           (static_cast<uint32>(static_cast<unsigned char>(code[2])) << 8) |
           static_cast<uint32>(static_cast<unsigned char>(code[3]));
}

constexpr uint32 kReplaceAction = FourCharCode("erpl");
constexpr uint32 kNothingAction = FourCharCode("nada");
constexpr uint32 kSelectAllAction = FourCharCode("all ");
constexpr uint32 kAddAction = FourCharCode("add2");
constexpr uint32 kRemoveAction = FourCharCode("remF");
constexpr uint32 kSetKeyAction = FourCharCode("setk");

// Some script objects were taken by no selection.
constexpr ErrorCode kScriptObjectsNotSelectedError = 30477;

// The views a window may register besides its panes' layout widgets.
constexpr WidgetID kStoryViewWidgetID{136991};
constexpr WidgetID kStructureViewWidgetID{78593};

// The boss that collects what the selections took from a request.
constexpr ClassID kTargetingBoss{485};

// The selections of a window's registered views, each with a reference.
struct WindowSelections {
    InterfacePtr<ISelectionManager> layout;
    InterfacePtr<ISelectionManager> story;
    InterfacePtr<ISelectionManager> structure;
};

IZQUnknown* BossOf(IZQUnknown* object) {
    InterfacePtr<IZQUnknown> boss(object, IID_IZQUNKNOWN);
    return boss.get();  // the boss outlives this call: its holders keep it
}

bool SameBoss(IZQUnknown* a, IZQUnknown* b) { return a && b && BossOf(a) == BossOf(b); }

InterfacePtr<ISelectionManager> SelectionOfView(IZQUnknown* view) {
    InterfacePtr<IViewSelection> viewSelection(view, IID_IVIEWSELECTION);
    return viewSelection ? InterfacePtr<ISelectionManager>(viewSelection->QuerySelectionManager())
                         : InterfacePtr<ISelectionManager>();
}

WindowSelections SortSelections(IDocumentPresentation* window, IActiveContext* context) {
    std::vector<IZQUnknown*> views;
    window->GetSelectableViews(views);
    InterfacePtr<IZQUnknown> frontView(context ? context->QueryContextInterface(IID_ICONTROLVIEW) : nullptr);
    WindowSelections selections;
    InterfacePtr<ISelectionManager> fallback;
    for (IZQUnknown* view : views) {
        InterfacePtr<IControlView> control(view, IID_ICONTROLVIEW);
        if (!control) continue;
        const WidgetID id = control->GetWidgetID();
        if (id == kLayoutWidgetID) {
            if (!fallback) fallback = SelectionOfView(view);
            if (!selections.layout && SameBoss(view, frontView.get()) && control->IsVisible(0))
                selections.layout = SelectionOfView(view);
        } else if (id == kStoryViewWidgetID) {
            if (control->IsVisible(0))
                if (InterfacePtr<ISelectionManager> story = SelectionOfView(view)) selections.story = std::move(story);
        } else if (id == kStructureViewWidgetID) {
            if (InterfacePtr<ISelectionManager> structure = SelectionOfView(view))
                selections.structure = std::move(structure);
        }
    }
    if (!selections.layout) selections.layout = std::move(fallback);
    return selections;
}

} // namespace

ErrorCode LayoutPresentation::SelectScriptObjects(const ScriptID& action, const ScriptObjectList& objects,
                                                  IScriptRequestData* requestData) {
    InterfacePtr<IActiveContext> context(this, IID_IACTIVECONTEXT);
    WindowSelections selections = SortSelections(this, context.get());
    if (!selections.layout) QV_ASSERT_FAIL("The Layout selectable view was not registered.");
    InterfacePtr<IZQUnknown> current(context ? context->QueryContextInterface(IID_ICONTEXTSELECTION) : nullptr);

    const uint32 code = action.Get();
    if (objects.empty()) {
        InterfacePtr<IContextSelection> selection(current.get(), IID_ICONTEXTSELECTION);
        if (code == kReplaceAction || code == kNothingAction) {
            if (selection) selection->DeselectAll(nullptr);
        } else if (code == kSelectAllAction) {
            if (selection) selection->SelectAll();
        } else {
            QV_ASSERT_FAIL("missing objects for requested selection action");
        }
        return kSuccess;
    }

    int32 mode = 0;
    switch (code) {
    case kReplaceAction: mode = 0; break;
    case kAddAction: mode = 1; break;
    case kRemoveAction: mode = 2; break;
    case kSetKeyAction: mode = 3; break;
    default:
        QV_ASSERT_FAIL("unexpected objects for requested selection action");
        return kFailure;
    }

    InterfacePtr<IZQUnknown> targeting(CreateObject(kTargetingBoss, IID_IZQUNKNOWN));
    ScriptObjectList remaining = objects;
    ErrorCode result = kSuccess;
    auto offer = [&](IZQUnknown* selection) {
        // A selection without the scripting interface takes nothing.
        InterfacePtr<IScriptSelection> scripting(selection, IID_ISCRIPTSELECTION);
        if (scripting) result = scripting->TakeScriptObjects(remaining, requestData, targeting.get(), mode);
    };
    offer(current.get());
    if (!remaining.empty() && result == kSuccess) {
        if (selections.layout && !SameBoss(selections.layout.get(), current.get())) offer(selections.layout.get());
        if (!remaining.empty() && selections.structure && !SameBoss(selections.structure.get(), current.get()))
            offer(selections.structure.get());
    }
    if (!remaining.empty()) return kScriptObjectsNotSelectedError;
    if (result != kSuccess) return result;

    // What the selections took is told by the targeting boss's target
    // interfaces (pages, page items, text and the two structure kinds); the
    // host's targeting boss carries none of them yet, so it holds no content
    // this window knows.
    QV_ASSERT_FAIL("Targetting boss has no known types of content.");
    return kFailure;
}

bool16 LayoutPresentation::ApplyToWindowSelection(IZQUnknown* object) {
    InterfacePtr<IActiveContext> context(this, IID_IACTIVECONTEXT);
    if (!context) {
        QV_ASSERT_FAIL("myContext");
        return 1;
    }
    InterfacePtr<IZQUnknown> selection(context->QueryContextInterface(IID_ICONTEXTSELECTION));
    if (!selection) {
        QV_ASSERT_FAIL("selection");
        return 1;
    }
    // The selection's snapshot suite (410) receives the object; the host's
    // selections do not carry it yet, so there is nobody to hand it to.
    return 1;
}

bool16 LayoutPresentation::ShowTextTarget(ZQString* displayName, IZQUnknown* target) {
    InterfacePtr<IActiveContext> context(this, IID_IACTIVECONTEXT);
    if (!context) {
        QV_ASSERT_FAIL("myContext");
        return 0;
    }
    InterfacePtr<ITextTarget> text(target, IID_ITEXTTARGET);
    if (!text || text->IsEmpty()) return 0;
    const UIDRef story = text->GetStory();
    InterfacePtr<IDocument> document(context->QueryContextInterface(IID_IDOCUMENT));
    if (story == UIDRef::gNull || !document || story.GetDataBase() != document->GetDataBase()) return 0;

    if (displayName) {
        displayName->SetKey("Edit Layout");
        displayName->Translate();
        return 1;
    }

    MakeActive();
    // The text suites of the selection come with text
    // editing; without one, the window's view that can show the story is
    // made the view of the active context. A story view would be chosen when
    // it lists the story, which comes with story views; until then
    // the layout view of the window is the one.
    Utils<IStoryViewUtils> storyViews;
    Utils<ILayoutUIUtils> layoutUtils;
    InterfacePtr<ILayoutControlData> controlData(layoutUtils ? layoutUtils->QueryLayoutControlDataOfWindow(this)
                                                             : nullptr);
    Utils<ISelectionUtils> selectionUtils;
    if (controlData && selectionUtils)
        selectionUtils->MakeViewContextView(controlData.get());
    else if (storyViews)
        storyViews->SwitchView(this, IStoryViewUtils::kLayoutView);
    return 1;
}
