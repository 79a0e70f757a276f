#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Preferences. The session has a workspace (boss kSessionWorkspaceBoss,
// reached through ISession::QueryWorkspace) and each document one of its own
// (kDocWorkspaceBoss, a persistent object of the document's database). Both
// carry IWorkspace, an ISubject and the preference interfaces (IWorkspace and
// the preferences are declared with the document, doc/document.h); a
// preference added to one belongs on the other too. A preference is a plain
// data interface; the commands that change one broadcast on the workspace's
// subject with the preference's IID as protocol.
#include "runtime/geometry.h"  // before the document headers, which use its types
#include "doc/document.h"
#include "om/unknown.h"

// The session workspace's preference `iid` (reference added), or nil.
IZQUnknown* QuerySessionPreferences(ZQIID iid);
// The preference `iid` of `document`'s workspace (reference added), or nil.
// A nil document answers the session's preference.
IZQUnknown* QueryPreferences(ZQIID iid, IDocument* document);

template <typename T>
T* QuerySessionPreferences() {
    return static_cast<T*>(QuerySessionPreferences(T::kDefaultIID));
}
template <typename T>
T* QueryPreferences(IDocument* document) {
    return static_cast<T*>(QueryPreferences(T::kDefaultIID, document));
}
QVHOST_PUBLIC_END
