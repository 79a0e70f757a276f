#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
#include "om/unknown.h"

class IActiveContext;
class IApplication;
class IWorkspace;

// The session: the root of the host's objects. Query it for IObjectModel (260)
// and for the session-wide interfaces plug-ins add.
class ISession : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISESSION;
    // The session's active context (session/active_context.h), no
    // reference added: it lives as long as the session.
    virtual IActiveContext* GetActiveContext() = 0;
    // The application (session/application.h), with a reference added.
    virtual IApplication* QueryApplication() = 0;
    // The session workspace (session/workspace.h), with a reference added.
    virtual IWorkspace* QueryWorkspace() = 0;
    // Run state. 0 none, 1 starting,
    // 2 running, 3 shutting down.
    virtual int32_t GetRunState() const = 0;
    virtual uint32_t GetSessionID() const = 0;
};

// The session of the calling execution context (nil before a host exists).
ISession* GetExecutionContextSession();
QVHOST_PUBLIC_END
