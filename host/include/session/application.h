#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The application (reached through ISession::QueryApplication) and its list
// of open documents (IID 272 on the application's boss). A document's list of
// windows (IID_IDOCUMENTWINDOWLIST, IDocumentWindowList) belongs to the document
// (doc/document.h).
#include "om/unknown.h"
#include "runtime/geometry.h"

class IActionManager;  // session/action_manager.h

class IApplication : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IAPPLICATION;
    // Whether screen updates are held: while they are, invalidations are
    // discarded (not deferred) and views do not draw.
    virtual bool16 HoldsScreenUpdates() const = 0;
    // The action manager, with a reference added; one for the
    // application's life (made when first asked for).
    virtual IActionManager* QueryActionManager() = 0;
    // The yes/no query that gates the making of offscreens and the rollover
    // feedback: while it answers false, no offscreen cache makes a new
    // offscreen (those that exist stay). True unless a test or
    // qvh::Application::SetOffscreensAllowed says otherwise.
    virtual bool16 AllowsOffscreens() const = 0;
};

// IID 272 on the application's boss: the open documents in the order they
// were opened. It answers from the documents area's list of open documents
// (qvh::OpenDocuments, doc/documents.h), so opening and closing a document is
// all it takes to appear and disappear here.
class IDocumentList : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IDOCUMENTLIST;
    // `which` selects the documents counted; 0 (the only
    // value callers pass) counts every open document, and so does any other.
    virtual int32 GetDocCount(int32 which = 0) const = 0;
    // The document at `index` (query it for IDocument), no reference
    // added: the open list owns it; nil outside 0 ... count - 1.
    virtual IZQUnknown* GetNthDoc(int32 index) const = 0;
};

// Whether the session's application holds screen updates (false without a
// session or an application): asked before anything invalidates a window.
bool ScreenUpdatesHeld();

namespace qvh::Application {
// Holds or releases screen updates (HoldsScreenUpdates); reported when the
// session has no host application.
void SetScreenUpdatesHeld(bool held);
// Sets what AllowsOffscreens answers; reported when the session has no host
// application.
void SetOffscreensAllowed(bool allowed);
} // namespace qvh::Application
QVHOST_PUBLIC_END
