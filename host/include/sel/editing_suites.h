#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Suites through which the host and its clients edit and query a selection,
// beside the scrap suite (sel/scrap.h): stepping through the stacking
// order, step and repeat, footnote and endnote options, scripting; and the
// abstract selection's IIntegratorSuiteTarget, which hands a suite of the
// abstract selection the same suite of every concrete selection taking part.
// Concrete selections carry the suites (the plug-in implements them); a
// selection without one answers nil.
#include <string>
#include <vector>

#include "cmd/command.h"
#include "doc/uid.h"
#include "om/unknown.h"
#include "runtime/geometry.h"
#include "win/presentation.h"

class IDataBase;

class IControlView;

// Host-chosen numbers: the suites callers name without a number.
constexpr ZQIID IID_IZORDERSELECTIONSUITE{210530};
constexpr ZQIID IID_ISTEPANDREPEATSUITE{210531};
constexpr ZQIID IID_IINTEGRATORSUITETARGET{210532};
constexpr ZQIID IID_ISCRIPTSELECTIONSUITE{210533};
constexpr ZQIID IID_ISELECTIONEXTENSION{210534};
constexpr ImplementationID kIntegratorSuiteTargetImpl{210535};
constexpr ImplementationID kScriptObjectImpl{210536};
// What selecting script objects answers when they lie in several
// containers, or (mode 1) in another container than the selection's.
constexpr ErrorCode kNotInOneContainerError = 1287;
constexpr ErrorCode kNotInSelectionContainerError = 1288;
constexpr ZQIID IID_IFOOTNOTEOPTIONSSUITE{496};
constexpr ZQIID IID_IENDNOTEOPTIONSSUITE{67331};

// The point that names no point, (2^1023, 2^1023): a collection by point
// without it takes every item.
constexpr ZQPoint kUnsetZOrderPoint{8.98846567431158e307, 8.98846567431158e307};
inline bool IsUnsetZOrderPoint(const ZQPoint& p) {
    auto near = [](double a, double b) { return a - b <= 1e-8 && b - a <= 1e-8; };
    return near(p.x, kUnsetZOrderPoint.x) && near(p.y, kUnsetZOrderPoint.y);
}

// Stepping through overlapping items: the item above or below the selected
// one among those under a point (or in a rectangle, or all items of the
// view's spread with the unset point and an empty rectangle), the top or
// bottom one, the frame of a content, the content of a frame, a sibling.
class IZOrderSelectionSuite : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IZORDERSELECTIONSUITE;
    virtual bool16 CanSelectAbove(IControlView* view, int32 action, const ZQPoint& point, const ZQRect& rect) = 0;
    virtual bool16 CanSelectBelow(IControlView* view, int32 action, const ZQPoint& point, const ZQRect& rect) = 0;
    virtual bool16 CanSelectTop(IControlView* view, int32 action, const ZQPoint& point, const ZQRect& rect) = 0;
    virtual bool16 CanSelectBottom(IControlView* view, int32 action, const ZQPoint& point, const ZQRect& rect) = 0;
    virtual bool16 CanSelectParent(IControlView* view) = 0;
    virtual bool16 CanSelectChild(IControlView* view) = 0;
    virtual bool16 CanSelectSibling(IControlView* view, int32 direction) = 0;
    virtual ErrorCode SelectAbove(IControlView* view, int32 action, const ZQPoint& point, const ZQRect& rect) = 0;
    virtual ErrorCode SelectBelow(IControlView* view, int32 action, const ZQPoint& point, const ZQRect& rect) = 0;
    virtual ErrorCode SelectTop(IControlView* view, int32 action, const ZQPoint& point, const ZQRect& rect) = 0;
    virtual ErrorCode SelectBottom(IControlView* view, int32 action, const ZQPoint& point, const ZQRect& rect) = 0;
    virtual ErrorCode SelectParent(IControlView* view) = 0;
    virtual ErrorCode SelectChild(IControlView* view) = 0;
    virtual ErrorCode SelectSibling(IControlView* view, int32 direction) = 0;
};

// Repeating the selection: copies of it, count times (or in a grid), each
// step moved by the offset.
class IStepAndRepeatSuite : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISTEPANDREPEATSUITE;
    virtual bool16 CanStepAndRepeat() = 0;
    virtual bool16 CanRepeatWithGuideFlagSet() = 0;
    virtual bool16 CanRepeatWithGuideFlagClear() = 0;
    // Whether the farthest copy of every item still meets its spread.
    // `offset` points at two reals (horizontal, vertical).
    virtual bool16 IsRepeatOnSpread(const ZQReal* offset, int32 count, int32 gridCount) = 0;
    virtual ErrorCode StepAndRepeat(const ZQReal* offset, int32 count, int32 gridCount, int32 value) = 0;
    virtual ErrorCode SelectRepeatedItems(const UIDList& items) = 0;
};

// On the abstract selection: the same suite of each concrete selection.
class IIntegratorSuiteTarget : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IINTEGRATORSUITETARGET;
    // The interface `iid` of every concrete selection taking part that
    // holds a selection and carries it (with nothing selected, of the first
    // that carries it), in the order the selection takes them, each with a
    // reference added; the caller owns the list and releases them.
    virtual std::vector<IZQUnknown*>* GetCSBSuites(const ZQIID& iid) = 0;
};

// IID_ISCRIPT on page items, spreads and pages: the object as scripts see it.
constexpr ZQIID IID_ISCRIPT{30467};
class IScript : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISCRIPT;
    // The database of the object for a scripting request (its own).
    virtual IDataBase* GetDataBase(IScriptRequestData* context) = 0;
};

// A concrete selection's scripting: its items as script objects, and
// selecting items named by script objects.
class IScriptSelectionSuite : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISCRIPTSELECTIONSUITE;
    virtual ErrorCode GetSelectionScriptObjects(ScriptObjectList& objects) = 0;
    virtual ErrorCode GetKeyScriptObject(ScriptObjectList& objects) = 0;
    // Selects the items of `objects` it takes (they leave the list) in
    // the layout target of `receiver`, for `mode` (1: only within the
    // current selection's container).
    virtual ErrorCode SelectScriptObjects(ScriptObjectList& objects, IScriptRequestData* context,
                                          IZQUnknown* receiver, int32 mode) = 0;
};

// What a suite of a selection is asked for through: QuerySuite answers the
// suite `iid` (a reference added; `iid` may be changed to the one answered),
// nil when it has none.
class ISelectionSuiteRequest : public IZQUnknown {
public:
    virtual IZQUnknown* QuerySuite(ZQIID& iid, int32 flag, void* data) = 0;
};

// What a selection tells the suites that extend it. A suite that follows
// its concrete selection carries one on the CSB under an interface ID of its
// own, one of kSelectionExtensionIIDs; the host's concrete selection tells
// every one its boss carries: Startup when the CSB becomes one the abstract
// selection works with, SelectionAttributeChanged with the broadcast's
// SelectionChangedData and then SelectionChanged after each broadcast of a
// change, SelectionIdle when queued changes go out from an idle task, and
// Shutdown when the CSB stops being one it works with.
class ISelectionExtension : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISELECTIONEXTENSION;
    virtual void Startup() = 0;
    virtual void SelectionAttributeChanged(void* broadcastData) = 0;
    // A suite of another selection asked for through this one (seven
    // arguments; the seventh is what answers the suite).
    virtual void HandleIntegratorSuiteMessage(void*, void*, void*, void* fourth, void*, void*,
                                              ISelectionSuiteRequest* asked) = 0;
    virtual int32 SelectionChanged() = 0;
    virtual void SelectionIdle() = 0;
    virtual void Shutdown() = 0;
};

// The extensions of the footnote and endnote options suites, and every
// interface ID under which a concrete selection's extensions are found.
constexpr ZQIID IID_IFOOTNOTEOPTIONSSUITEEXTENSION{210685};
constexpr ZQIID IID_IENDNOTEOPTIONSSUITEEXTENSION{210686};
// The text frame options and text variable suites' extensions (host-chosen).
constexpr ZQIID IID_ITEXTFRAMEOPTIONSSUITEEXTENSION{0xF1C049};
constexpr ZQIID IID_ITEXTVARIABLESUITEEXTENSION{0xF1C067};
constexpr ZQIID kSelectionExtensionIIDs[] = {IID_IFOOTNOTEOPTIONSSUITEEXTENSION, IID_IENDNOTEOPTIONSSUITEEXTENSION,
                                             IID_ITEXTFRAMEOPTIONSSUITEEXTENSION, IID_ITEXTVARIABLESUITEEXTENSION};
QVHOST_PUBLIC_END
