#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The selection of pages (and spreads) of a layout view.
//
// The pages' concrete selection (kConcreteSpreadSelectionBoss) holds the
// selected pages in its page target (an ILayoutTarget under
// IID_ISPREADLAYOUTTARGET): one ordered list of pages or spreads of one
// document and a key object. The layout plug-in makes that concrete
// selection and the suite below, on every view's abstract selection; the
// host's page tool and the pages panel select pages only through the suite:
//
//   InterfacePtr<ISpreadSelectionSuite> pages(
//       static_cast<ISpreadSelectionSuite*>(manager->QuerySuite(IID_ISPREADSELECTIONSUITE)));
//   if (pages) pages->SelectPages(UIDList(db, page), ISpreadSelectionSuite::kAddTo, Selection::kDontScroll);
//
// Each change is recorded with the step before it (undo-with-previous) and
// reported twice: as the concrete selection's pending change and as a
// SpreadSelectionHighlightMessage on its subject.
//
// Main thread only.
#include "doc/uid.h"
#include "om/unknown.h"
#include "sel/selection_messages.h"
#include "sel/selection_ids.h"

class ISpread;

class ISpreadSelectionSuite : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISPREADSELECTIONSUITE;
    // Selection actions.
    enum Action : int32_t { kReplace = 0, kAddTo = 1 };

    // Replaces the selection by `pages` or adds them to it; `scroll` is the
    // layout scroll choice (0 none, 1 into view when outside it, 2 always).
    // Nothing changes, nothing is sent, when the selection would stay as it is.
    virtual void SelectPages(const UIDList& pages, int32_t action, int32_t scroll) = 0;
    // Selects what the page target of `source` holds (and empties it).
    virtual void SelectTargetPages(IZQUnknown* source, int32_t action, int32_t scroll) = 0;
    virtual void Reserved() = 0;
    // The pages of `spread`, or of the whole document for nil, replace the selection.
    virtual void SelectAllPages(ISpread* spread, int32_t scroll) = 0;
    // Every spread of the document replaces the selection.
    virtual void SelectAllSpreads(int32_t scroll) = 0;
    virtual void SetKeyObject(const UIDRef& item) = 0;
    virtual UIDRef GetKeyObject() = 0;  // kInvalidUIDRef when none
    virtual bool16 IsKeyObject(const UIDRef& item) = 0;
    virtual void DeselectPages(const UIDList& pages) = 0;
    virtual void SelectPage(const UID& page) = 0;
    virtual void DeselectAllPages() = 0;
    virtual bool16 IsSelectionEmpty() = 0;
    virtual bool16 IsPageSelected(const UID& page) = 0;
    // Whether every selected page repositions its items when resized (its
    // own policy, or its masters' for a page that follows its master).
    virtual bool16 AllPagesHaveRepositionPolicy() = 0;
    virtual UIDList GetSelectedPages() = 0;
};

// A factory of free-standing copies of a selection's target: a boss of its
// own that keeps what the source's target held when the copy was made.
// Host-chosen.
constexpr ZQIID IID_IUNIFORMTARGETFACTORY{0xF14003};
class IUniformTargetFactory : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IUNIFORMTARGETFACTORY;
    // The copy (the new boss, its one reference the caller's), nil when
    // the source holds nothing to copy.
    virtual IZQUnknown* QueryUniformTarget(IZQUnknown* source) = 0;
};

// The payload of a page selection's highlight message: the list before and
// after the change, the scroll choice, and what changed (the list, or the
// key object).
class SpreadSelectionHighlightMessage : public SelectionHighlightPayload {
public:
    enum SpreadSelectionMessageType : int32_t { kListChanged = 0, kKeyObjectChanged = 1 };
    SpreadSelectionHighlightMessage(const UIDList& oldList, const UIDList& newList, int32_t scrollChoice,
                                    SpreadSelectionMessageType type)
        : fOld(oldList), fNew(newList), fScroll(scrollChoice), fType(type) {}
    const UIDList& GetOldList() const { return fOld; }
    const UIDList& GetNewList() const { return fNew; }
    int32_t GetScrollChoice() const { return fScroll; }
    SpreadSelectionMessageType GetType() const { return fType; }

private:
    UIDList fOld, fNew;
    int32_t fScroll;
    SpreadSelectionMessageType fType;
};
QVHOST_PUBLIC_END
