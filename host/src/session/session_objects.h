#pragma once
// Private: the session's own objects that live on bosses of their own (the
// application, the session workspace), made when first asked for and
// released when the session ends. ISession's accessors forward here.
#include "om/unknown.h"

class IApplication;
class IWorkspace;

class IHostSessionObjects : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IHOSTSESSIONOBJECTS;
    // Each with a reference added; nil once the session is ending.
    virtual IApplication* QueryApplication() = 0;
    virtual IWorkspace* QueryWorkspace() = 0;
};
