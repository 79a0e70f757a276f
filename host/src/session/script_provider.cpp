// Script property requests, the preferences' provider base, the script
// error utility and the hand tool's preference (session/script_provider.h,
// session/grabber_prefs.h).
#include "session/script_provider.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "session/grabber_prefs.h"
#include "session/workspace.h"

// The value comes out for a put request that names this request's own property. Otherwise the
// result is kFailure and value keeps what the caller had in it, so the code must be checked before
// value is used.
ErrorCode ScriptPropertyRequest::ExtractRequestData(ScriptID property, ScriptData& value) const {
    if (!IsPropertyPut() || property != fProperty) return kFailure;
    value = fValue;
    return kSuccess;
}

// The base handles no property. It reports that both in the request and as the return value, so
// the two agree; a null request gets the return value alone.
ErrorCode PrefsScriptProvider::AccessProperty(ScriptID, ScriptPropertyRequest* request, IZQUnknown*) {
    if (request) request->SetError(kScriptPropertyNotHandled);
    return kScriptPropertyNotHandled;
}

void PrefsScriptProvider::DefinePreference(ScriptID object, ScriptID property, ClassID scriptClass) {
    fObject = object;
    fProperty = property;
    fClass = scriptClass;
}

// The request and the object are ignored: whatever object the script addresses, the preferences
// come from the session.
IZQUnknown* PrefsScriptProvider::QueryPreferences(ZQIID iid, ScriptPropertyRequest*, IZQUnknown*) {
    return QuerySessionPreferences(iid);
}

namespace qvh::detail {
namespace {

class HostScriptErrorUtils final : public CZQUnknown<IScriptErrorUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // The error is returned as well as recorded, so a provider can set it and leave in one return
    // statement. The property is not used.
    ErrorCode SetPropertyError(ScriptPropertyRequest* request, ScriptID, ErrorCode error) override {
        if (request) request->SetError(error);
        return error;
    }
};

class HostGrabberPrefs final : public CZQUnknown<IGrabberPrefs>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Set(int32 value) override { fValue = value; }
    int32 Get() const override { return fValue; }

private:
    int32 fValue = 0;
};

// The two implementations go to different bosses: the error utility to the utilities boss, the
// hand tool's value to the session workspace.
void ContributeScripting(HostBossContribution& all) {
    RegisterHostImplementation<HostScriptErrorUtils>(kHostScriptErrorUtilsImpl);
    RegisterHostImplementation<HostGrabberPrefs>(kHostGrabberPrefsImpl);
    all.addIns.push_back({kUtilsBoss, {{IID_ISCRIPTERRORUTILS, kHostScriptErrorUtilsImpl}}});
    all.addIns.push_back({kSessionWorkspaceBoss, {{IID_IGRABBERPREFS, kHostGrabberPrefsImpl}}});
}
HostBossContributorRegistrar gScripting(&ContributeScripting);

} // namespace
} // namespace qvh::detail
