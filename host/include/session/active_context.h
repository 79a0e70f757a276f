#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The active context (IID 290): what the user works on now, as parts named by
// interface ID: 1537 the view, IID_IDOCUMENT the document, 386 the selection, IID_IWORKSPACE the
// workspace, and any other part a window's context is filled with. The
// session carries one (the user context, reached through
// ISession::GetActiveContext); each window carries its own, and the session's
// follows the front window by delegating to the window's context.
//
// The context's boss broadcasts on its ISubject (protocol 290) whenever the
// answer for a part changes, also through a change of a context it delegates
// to: message kActiveContextChangedMsg, data a `const ZQIID*` naming the part
// (valid during the call). One broadcast per changed part, in
// the order workspace, document, selection, view, then other parts by number.
#include "om/unknown.h"
#include "runtime/geometry.h"

class IActiveContext : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IACTIVECONTEXT;

    // The part `iid` as that interface, with a reference added, or nil.
    // The delegate (and its delegates) answer first, then this context's own
    // parts. The session's context answers the session workspace
    // for IID_IWORKSPACE when no context of the chain names a workspace.
    virtual IZQUnknown* QueryContextInterface(const ZQIID& iid) = 0;
    // Fills one part (a new window's context is filled part by part); nil
    // removes it. The context holds a reference to every part
    // and to its delegate until they are replaced or it is cleared, so a
    // window that closes must clear its context.
    virtual void SetContextInterface(const ZQIID& iid, IZQUnknown* object) = 0;
    // The front view setter: the view part (kViewPart).
    virtual void SetFrontView(IZQUnknown* view) = 0;
    // Removes every part of this context (not its delegate's).
    virtual void ClearContext() = 0;

    // The context this one delegates to. Nil, or this context itself, ends
    // the delegation. A delegate that would delegate back to this context is
    // reported and refused.
    virtual void SetContextDelegate(IActiveContext* delegate) = 0;
    virtual IActiveContext* GetContextDelegate() const = 0;  // no reference added
    virtual bool16 IsContextDelegate(IActiveContext* context) const = 0;
};
QVHOST_PUBLIC_END
