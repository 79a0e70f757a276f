#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Document presentations: the document windows a user works in. A plug-in
// implements IDocumentPresentation on its window class by deriving from the
// host's DocumentPresentation, which supplies the window itself (visibility,
// activation, tab groups, sizes and size ranges, labels, closing); the
// plug-in supplies the window's content, its grouping predicates, opening
// further windows and its selection requests.
//
// The window boss carries the host's window interfaces beside the
// presentation (win/document_window.h).
//
// Every operation runs on the main thread. Pointer results are borrowed
// unless the operation says otherwise.
#include <string>
#include <vector>

#include "doc/uid.h"
#include "om/unknown.h"
#include "runtime/alloc.h"
#include "runtime/geometry.h"
#include "runtime/zq_string.h"
#include "win/document_window.h"
#include "win/windows.h"

class ICommand;
class IControlView;
class IDocument;
class ISelectionManager;

// The palette a window is opened with (none: the default).
struct PaletteRef {
    uint64_t id = 0;
    friend bool operator==(const PaletteRef&, const PaletteRef&) = default;
};

// Script objects a selection request names, and the request's data. The
// scripting layer fills them; windows only pass them on.
class IScriptRequestData;
using ScriptObjectList = std::vector<IZQUnknown*>;

// The window options callers pass when they open a window (the whole value
// reaches the host).
namespace PresentationOptions {
// Neither activated nor brought to front.
constexpr uint16 kOpenInBackground = 0x200;
// Brought to front in its tab group instead of activated, except when the
// low byte is kNoActivationKind.
constexpr uint16 kFrontInTabGroup = 0x400;
constexpr uint16 kNoActivationKind = 4;
} // namespace PresentationOptions

class IDocumentPresentation : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IDOCUMENTPRESENTATION;

    using PresentationList = std::vector<IDocumentPresentation*>;
    using PresentationIterator = PresentationList::iterator;

    // How the host groups presentations: one predicate answers whether a
    // candidate is of the same kind as the presentation that made it, the
    // other whether it shows the same content. The caller owns them.
    class SamePresentationKind {
    public:
        virtual ~SamePresentationKind() = default;
        virtual bool operator()(IDocumentPresentation* candidate) const = 0;
    };
    class SamePresentationContent {
    public:
        virtual ~SamePresentationContent() = default;
        virtual bool operator()(IDocumentPresentation* candidate) const = 0;
    };

    // --- the window (host) ---
    virtual IDocument* GetDocument() const = 0;
    virtual UIDRef GetDocumentUIDRef() const = 0;
    virtual bool16 IsVisible() const = 0;
    virtual bool16 IsFloating() const = 0;
    virtual void Float(bool16 floating) = 0;
    virtual bool16 IsMinimized() const = 0;
    virtual void Minimize(bool16 minimize) = 0;
    virtual bool16 IsMaximized() const = 0;
    virtual void Maximize(bool16 maximize) = 0;
    virtual bool16 IsActive() const = 0;
    // Shows the window, brings it to the top of the z-order and makes it the
    // active one: the session's active context delegates to the window's
    // context, the previous front window's content is told WindowDeactivated
    // and this window's content WindowActivated.
    virtual void MakeActive() = 0;
    virtual bool16 IsFrontmostInTabGroup() const = 0;
    // Shows the window in front of its tab group without activating it.
    virtual void MakeFrontmostInTabGroup() = 0;
    // Where the window is on the screen (its frame, screen pixels), as a
    // rectangle and in platform form.
    virtual ZQRect GetPresentationBounds() const = 0;
    virtual RECT GetPresentationPlatformBounds() const = 0;
    virtual ZQPoint GetPreferredSize() const = 0;
    virtual void ChangePreferredSize(const ZQPoint& size) = 0;
    virtual ZQPoint GetPreferredConstrainedSize() const = 0;
    virtual void ChangePreferredConstrainedSize(const ZQPoint& size) = 0;
    // The sizes the user may give the window; the window's size is kept
    // inside them.
    virtual void GetWidthRange(ZQReal& minWidth, ZQReal& maxWidth) const = 0;
    virtual void ChangeWidthRange(ZQReal minWidth, ZQReal maxWidth) = 0;
    virtual void GetHeightRange(ZQReal& minHeight, ZQReal& maxHeight) const = 0;
    virtual void ChangeHeightRange(ZQReal minHeight, ZQReal maxHeight) = 0;
    // Whether the window shows its document as modified (the title's mark).
    virtual bool16 GetDocumentModifiedState() const = 0;
    virtual void ChangeDocumentModifiedState(bool16 modified) = 0;

    // --- opening and closing ---
    // Opens a window of this kind on `document` (the second argument is the
    // caller's, which this window may ignore); the new window, borrowed, or nil.
    virtual IDocumentPresentation* OpenPresentationForDocument(IDocument* document, IZQUnknown* context,
                                                               uint16 options) = 0;
    // Opens a further window of this kind on this window's document.
    virtual IDocumentPresentation* OpenAnotherPresentation(IZQUnknown* context, uint16 options) = 0;
    // The command that closes this window, unprocessed, with a reference for
    // the caller; nil when it cannot be made.
    virtual ICommand* CreateCloseCommand(bool16 flag) = 0;
    // Closes the window (host): processes CreateCloseCommand's command.
    // Answers its result; kCancel when the window does not allow closing
    // (CanClose) or no command could be made.
    virtual ErrorCode ClosePresentation(bool16 flag = 1) = 0;
    // Whether the window may be closed now.
    virtual bool16 CanClose() = 0;

    // --- titles ---
    // The window's three labels: the short title, the title of its window
    // menu entry and the full title.
    virtual void GetPresentationLabels(ZQString* shortTitle, ZQString* menuTitle, ZQString* fullTitle) const = 0;
    virtual void SetPresentationLabels(const ZQString& shortTitle, const ZQString& menuTitle,
                                       const ZQString& fullTitle) = 0;
    // Titles the presentations of [begin, end) that show this window's
    // content (*begin is this window); answers the boundary: the first
    // presentation of another content after the range is partitioned so that
    // this content's windows come first. The caller goes on from there.
    virtual PresentationIterator SetTitlesOfSameContent(PresentationIterator begin, PresentationIterator end) = 0;

    // --- content and grouping ---
    // Builds the window's content for `document`; `openCommand` is the
    // command opening it, `previousFront` the view in front before it.
    virtual bool16 CreatePresentationContent(IDocument* document, ICommand* openCommand,
                                             IControlView* previousFront) = 0;
    virtual SamePresentationKind* CreateSameKindPredicate() = 0;
    virtual SamePresentationContent* CreateSameContentPredicate() = 0;

    // --- selection requests ---
    virtual ErrorCode SelectScriptObjects(const ScriptID& action, const ScriptObjectList& objects,
                                          IScriptRequestData* requestData) = 0;
    // The registered view whose view selection holds `selection`, nil when none.
    virtual IControlView* FindViewOfSelection(ISelectionManager* selection) = 0;
    virtual bool16 ApplyToWindowSelection(IZQUnknown* object) = 0;
    // Shows (or, with `displayName`, names what would show) a text target.
    virtual bool16 ShowTextTarget(ZQString* displayName, IZQUnknown* target) = 0;
    // The views of the window that own selections (uncounted, unique,
    // in registration order).
    virtual void RegisterSelectableView(IZQUnknown* view) = 0;
    virtual void UnregisterSelectableView(IZQUnknown* view) = 0;
    virtual void GetSelectableViews(std::vector<IZQUnknown*>& views) const = 0;

    // --- more of the window (host) ---
    virtual bool16 IsPresentationActiveInTouchWorkspace() const = 0;
    virtual void SetPresentationActiveInTouchWorkspace(bool16 active) = 0;
    virtual PaletteRef GetPaletteRef() const = 0;

protected:
    virtual ~IDocumentPresentation() = default;
};

// The host's base of presentations. A derived class implements the rows
// that are not the host's (content, predicates, opening, titles, selection).
class DocumentPresentation : public CZQUnknown<IDocumentPresentation>, public qvh::HostAllocated {
public:
    explicit DocumentPresentation(IZQUnknown* boss);
    ~DocumentPresentation() override;

    IDocument* GetDocument() const override;
    UIDRef GetDocumentUIDRef() const override;
    bool16 IsVisible() const override { return fVisible; }
    bool16 IsFloating() const override { return fFloating; }
    void Float(bool16 floating) override { fFloating = floating ? 1 : 0; }
    bool16 IsMinimized() const override { return fMinimized; }
    void Minimize(bool16 minimize) override;
    bool16 IsMaximized() const override { return fMaximized; }
    void Maximize(bool16 maximize) override;
    bool16 IsActive() const override;
    void MakeActive() override;
    bool16 IsFrontmostInTabGroup() const override { return fFrontInTabGroup; }
    void MakeFrontmostInTabGroup() override;
    ZQRect GetPresentationBounds() const override;
    RECT GetPresentationPlatformBounds() const override;
    ZQPoint GetPreferredSize() const override { return fPreferredSize; }
    void ChangePreferredSize(const ZQPoint& size) override { fPreferredSize = size; }
    ZQPoint GetPreferredConstrainedSize() const override { return fPreferredConstrainedSize; }
    void ChangePreferredConstrainedSize(const ZQPoint& size) override { fPreferredConstrainedSize = size; }
    void GetWidthRange(ZQReal& minWidth, ZQReal& maxWidth) const override;
    void ChangeWidthRange(ZQReal minWidth, ZQReal maxWidth) override;
    void GetHeightRange(ZQReal& minHeight, ZQReal& maxHeight) const override;
    void ChangeHeightRange(ZQReal minHeight, ZQReal maxHeight) override;
    bool16 GetDocumentModifiedState() const override { return fModified; }
    void ChangeDocumentModifiedState(bool16 modified) override { fModified = modified ? 1 : 0; }
    ErrorCode ClosePresentation(bool16 flag = 1) override;
    bool16 CanClose() override { return 1; }
    void GetPresentationLabels(ZQString* shortTitle, ZQString* menuTitle, ZQString* fullTitle) const override;
    void SetPresentationLabels(const ZQString& shortTitle, const ZQString& menuTitle,
                               const ZQString& fullTitle) override;
    bool16 IsPresentationActiveInTouchWorkspace() const override { return fTouchWorkspace; }
    void SetPresentationActiveInTouchWorkspace(bool16 active) override { fTouchWorkspace = active ? 1 : 0; }
    PaletteRef GetPaletteRef() const override { return fPalette; }

    // Creates a window of `presentationClass` on `document`: the window boss,
    // listed in the document's window list (IID_IDOCUMENTWINDOWLIST) and in the application's
    // z-order (at the bottom, hidden: the caller activates or shows it), with
    // its own tab group. `options`, the base presentation (whose size the new
    // window takes) and the palette are kept with the window. Answers the
    // new presentation, borrowed (the host's lists hold the window); nil when
    // the class makes no presentation or there is no document.
    static IDocumentPresentation* Helper_CreateNewPresentation(const ClassID& presentationClass, IDocument* document,
                                                               uint16 options, IDocumentPresentation* basePresentation,
                                                               const PaletteRef* palette);
    // Makes `panel` the window's content: a child of the window's
    // IPanelControlData (a previous content leaves), framed to the window's
    // size. Nil is reported and ignored.
    void Helper_ReparentContent(IControlView* panel);

    // What the window was opened with.
    uint16 GetOpenOptions() const { return fOptions; }
    IDocumentPresentation* GetBasePresentation() const { return fBase; }  // uncounted; nil after it closed

    // Host side (the window's own interfaces and the close command).
    void SetShown(bool16 shown) { fVisible = shown ? 1 : 0; }
    void SetFrontInTabGroup(bool16 front) { fFrontInTabGroup = front ? 1 : 0; }
    void SetScreenOrigin(const ZQPoint& origin) { fOrigin = origin; }
    ZQPoint GetScreenOrigin() const { return fOrigin; }
    // The window's size, kept inside the width and height ranges.
    ZQPoint GetSize() const { return fSize; }
    void SetSize(const ZQPoint& size);
    void ForgetBase(IDocumentPresentation* closing);
    void ForgetDocument() { fDocument = nullptr; }
    void SetDocument(IDocument* document, const UIDRef& ref) {
        fDocument = document;
        fDocumentRef = ref;
    }
    void SetOpenOptions(uint16 options, IDocumentPresentation* base, const PaletteRef* palette);
    // The host's DocumentPresentation behind a presentation (nil when it
    // does not derive from the host's base).
    static DocumentPresentation* From(IDocumentPresentation* presentation);

private:
    IDocument* fDocument = nullptr;  // uncounted: the document outlives its windows
    UIDRef fDocumentRef;
    uint16 fOptions = 0;
    IDocumentPresentation* fBase = nullptr;
    PaletteRef fPalette;
    bool16 fVisible = 0;
    bool16 fFloating = 0;
    bool16 fMinimized = 0;
    bool16 fMaximized = 0;
    bool16 fFrontInTabGroup = 0;
    bool16 fModified = 0;
    bool16 fTouchWorkspace = 0;
    ZQPoint fOrigin{0, 0};
    ZQPoint fSize{1024, 768};
    ZQPoint fPreferredSize{1024, 768};
    ZQPoint fPreferredConstrainedSize{1024, 768};
    ZQReal fMinWidth = 0, fMaxWidth = 32767, fMinHeight = 0, fMaxHeight = 32767;
    ZQString fLabels[3];
};
QVHOST_PUBLIC_END
