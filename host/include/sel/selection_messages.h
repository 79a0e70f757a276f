#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Highlight messages, highlighters and selection filters.
//
// A suite that changed a concrete selection builds a highlight payload (for
// page items a LayoutSelectionHighlightMessage), wraps it in a
// SelectionHighlightMessage naming the CSB's class and that in an
// InternalSelectionMessage, and broadcasts it on the CSB's subject:
//
//   subject->Change(csbClass, kSelectionHighlightProtocol, &internal);
//
// The abstract selection relays the SelectionHighlightMessage on its own
// subject under kSelectionHighlightRelayProtocol, where the views' highlight
// observers (SelectionHighlightObserver) hand it to the CSB's highlighter.
#include "doc/uid.h"
#include "om/unknown.h"
#include "runtime/geometry.h"
#include "sel/selection_ids.h"
#include "subj/observer.h"

class IConcreteSelection;
class IControlView;
class IGraphicsContext;

// What changed, as a concrete selection describes it to its highlighter.
class SelectionHighlightPayload {
public:
    virtual ~SelectionHighlightPayload() = default;
};

// The layout selection's payload: the items that left and entered the
// selection, whether points rather than items are selected, and the scroll
// choice (0 none, 1 into view when none of it is visible, 2 centre always).
class LayoutSelectionHighlightMessage : public SelectionHighlightPayload {
public:
    LayoutSelectionHighlightMessage(const UIDList& deselected, const UIDList& selected, bool16 pathMode,
                                    int32_t scrollChoice)
        : fDeselected(deselected), fSelected(selected), fPathMode(pathMode), fScrollChoice(scrollChoice) {}
    const UIDList& GetDeselected() const { return fDeselected; }
    const UIDList& GetSelected() const { return fSelected; }
    bool16 IsPathMode() const { return fPathMode; }
    int32_t GetScrollChoice() const { return fScrollChoice; }

private:
    UIDList fDeselected, fSelected;
    bool16 fPathMode;
    int32_t fScrollChoice;
};

class SelectionHighlightMessage {
public:
    SelectionHighlightMessage(const ClassID& csbClass, const SelectionHighlightPayload* payload)
        : fClass(csbClass), fPayload(payload) {}
    ClassID GetClass() const { return fClass; }
    const SelectionHighlightPayload* GetPayload() const { return fPayload; }

private:
    ClassID fClass;
    const SelectionHighlightPayload* fPayload;  // borrowed for the broadcast
};

class InternalSelectionMessage {
public:
    InternalSelectionMessage(int32_t type, const ZQIID& iid, const SelectionHighlightMessage* message,
                             const ClassID& csbClass)
        : fType(type), fIID(iid), fMessage(message), fClass(csbClass) {}
    int32_t GetType() const { return fType; }
    ZQIID GetIID() const { return fIID; }
    const SelectionHighlightMessage* GetMessage() const { return fMessage; }
    ClassID GetClass() const { return fClass; }

private:
    int32_t fType;
    ZQIID fIID;
    const SelectionHighlightMessage* fMessage;
    ClassID fClass;
};

// 406 on a concrete selection: draws its feedback and turns a highlight
// message into invalidation.
class ISelectionHighlighter : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISELECTIONHIGHLIGHTER;
    // Draws the feedback of the selection into `context` (`area`: what is
    // being drawn, in view coordinates).
    virtual void Draw(IGraphicsContext* context, const ZQRect& area) = 0;
    // Invalidates in `view` what the message's change touches, and
    // scrolls when the message asks.
    virtual void Highlight(IControlView* view, const SelectionHighlightMessage* message) = 0;
    virtual void Idle() {}
};

// 118805: a filter that the layout selection suite runs on every selection
// change (providers of kLayoutSelectFilterService carry it).
class ISelectionFilter : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISELECTIONFILTER;
    // Before items are selected; the filter may change the items, the
    // action and the current selection list.
    virtual void FilterSelectList(UIDList& items, int32_t& action, UIDList& current, IConcreteSelection* csb) = 0;
    // Before items are deselected.
    virtual void FilterDeselectList(UIDList& items, UIDList& current, IConcreteSelection* csb) = 0;
};

// The host's base of a view's highlight observer: attached to the view's
// selection (the abstract selection's subject) under its attach IID for
// kSelectionHighlightRelayProtocol, it receives every relayed
// SelectionHighlightMessage as the data of Update.
class SelectionHighlightObserver : public CObserver {
public:
    SelectionHighlightObserver(IZQUnknown* boss, const ZQIID& attachIID) : CObserver(boss, attachIID) {}
    ~SelectionHighlightObserver() override;
    void AutoAttach() override { AttachToSelectionSubject(); }
    void AutoDetach() override { DetachFromSelectionSubject(); }
    // The view whose selection is observed (borrowed), nil when none.
    virtual IControlView* GetView() = 0;

protected:
    void AttachToSelectionSubject();
    void DetachFromSelectionSubject();

private:
    ISubject* fAttached = nullptr;  // the abstract selection's subject (held)
};
QVHOST_PUBLIC_END
