#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Per-view selections. Each view's boss (a layout widget) carries a view
// selection that holds the view's selection manager: an abstract
// selection that fans out to one concrete selection per kind of content
// (page items, pages, text; sel/concrete_selection.h). The manager makes its
// concrete selections through the providers of kSelectionFactoryService the
// first time it needs them, and keeps which concrete-selection classes it
// works with. Suites on the abstract selection (the manager's boss) act on
// them. The selection utilities (IID_ISELECTIONUTILS) find the manager of a view.
#include <vector>
#include "doc/uid.h"
#include "om/unknown.h"
#include "runtime/geometry.h"
#include "sel/selection_ids.h"

class IActiveContext;
class IConcreteSelection;
class IDataBase;

// 495 on an abstract selection boss.
class ISelectionManager : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISELECTIONMANAGER;
    // The concrete selections this selection works with from now on,
    // named by their boss classes. What was selected is deselected; the
    // listed classes are the ones that take part from now on.
    // the list is kept as handed, in its order and with any repeats; an empty
    // list leaves no concrete selection taking part.
    virtual void SetConcreteSelectionClasses(const std::vector<ClassID>& classes) = 0;
    // Whether something is selected in the concrete selection of class
    // `concreteClass` (0: any) within `scope` (2: the whole selection).
    virtual bool16 SelectionExists(const ClassID& concreteClass, int32 scope) const = 0;
    // The concrete selection of `concreteClass` (its IConcreteSelection,
    // a reference added), nil when no factory makes one for this selection.
    virtual IConcreteSelection* QueryConcreteSelectionBoss(const ClassID& concreteClass) = 0;
    // A suite of the selection: the abstract selection's own interface
    // `iid`, else that of the first concrete selection taking part that
    // holds a selection and has it, else of the first taking part that has
    // it (the page items' selection first); a reference added, nil when
    // none has it.
    virtual IZQUnknown* QuerySuite(const ZQIID& iid) = 0;
    // The database of the document the selection's view shows (nil: none).
    virtual IDataBase* GetDataBase() const = 0;
    // Set by the view selection when its view shows another document; what
    // was selected in the old one is deselected first.
    virtual void SetDataBase(IDataBase* database) = 0;
    // The owner reference handed to the concrete selections.
    virtual UIDRef GetOwnerRef() const = 0;
    // The classes taking part now (the last list handed; before any, every
    // concrete selection the factories made).
    virtual std::vector<ClassID> GetConcreteSelectionClasses() const = 0;
};

// IID_IVIEWSELECTION on a view's boss: the view's own selection. Callers also use IID_IVIEWSELECTION for
// a database setter and a call when the view is shown; those come with the
// window work.
class IViewSelection : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IVIEWSELECTION;
    // The view's selection manager, a reference added. Made on
    // the first request and kept for the boss's life, one per view.
    virtual ISelectionManager* QuerySelectionManager() = 0;
    // The view's window closed. The
    // view selection lets its manager go (holders keep theirs); a later
    // request makes a new, empty one.
    virtual void ViewClosed() = 0;
    // The database of the document the view shows (nil: none); kept
    // uncounted, the window that binds the view sets it.
    virtual void SetDataBase(IDataBase* database) = 0;
    virtual IDataBase* GetDataBase() const = 0;
};

// IID_ISELECTIONUTILS on the utilities boss.
class ISelectionUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISELECTIONUTILS;
    // The selection manager of the view `view`, a reference added.
    // `view` is any interface of the view's boss (its control
    // data, its control view, the boss itself); nil when that boss has no
    // view selection. A nil `view` is reported and answers nil.
    virtual ISelectionManager* QueryViewSelectionManager(IZQUnknown* view) = 0;
    // The context operation: makes the view `view` (any interface of its
    // boss) the view part of its window's active context (the nearest
    // ancestor of the view that carries an IActiveContext) and answers that
    // context, no reference added (the window keeps it). Nil when the view is
    // in no window with a context; a nil `view` is reported and answers nil.
    virtual IActiveContext* MakeViewContextView(IZQUnknown* view) = 0;
    // The suite `suite` of the selection `manager` as its QuerySuite
    // finds it (the abstract selection's own, else a concrete selection's
    // taking part), a reference added; nil for a nil manager or a suite the
    // selection does not carry.
    virtual IZQUnknown* QuerySuite(ZQIID suite, ISelectionManager* manager) = 0;
};

QVHOST_PUBLIC_END
