#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Scripting access to properties: a script asks a provider for a property of
// an object (get or put) with a request, which carries the value a put sets
// and takes the values a get returns. The stand-in host runs no script
// engine: its callers (and tests) make the requests themselves.
//
// - IScriptProvider: AccessProperty answers kSuccess, or an error code that
//   is also recorded on the request.
// - PrefsScriptProvider: the base of a provider of a preferences object; it
//   keeps the object's and property's script IDs it defines and finds the
//   preferences a request is about (the session's).
// - IScriptErrorUtils (30476 on the utilities boss): records an error of a
//   property on a request and answers it.
// Main thread only.
#include <utility>
#include <vector>

#include "cmd/command.h"
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/alloc.h"
#include "session/script_recording.h"

constexpr ZQIID IID_ISCRIPTERRORUTILS{30476};
// Host-chosen (scripting: 0xF15007-0xF1500F).
constexpr ZQIID IID_ISCRIPTPROVIDER{0xF15007};
constexpr ImplementationID kHostScriptErrorUtilsImpl{0xF15008};

// A property request of a script.
class ScriptPropertyRequest {
public:
    enum class Access { kGet, kPut };
    ScriptPropertyRequest(Access access, ScriptID property, ScriptData value = {})
        : fAccess(access), fProperty(property), fValue(std::move(value)) {}
    bool IsPropertyGet() const { return fAccess == Access::kGet; }
    bool IsPropertyPut() const { return fAccess == Access::kPut; }
    // The value a put carries for `property`; kFailure when it carries none.
    ErrorCode ExtractRequestData(ScriptID property, ScriptData& value) const;
    void AppendReturnData(ScriptID property, const ScriptData& value) { fReturned.emplace_back(property, value); }
    const std::vector<std::pair<ScriptID, ScriptData>>& ReturnData() const { return fReturned; }
    // The error recorded for the request (kSuccess: none).
    void SetError(ErrorCode error) { fError = error; }
    ErrorCode GetError() const { return fError; }

private:
    Access fAccess;
    ScriptID fProperty;
    ScriptData fValue;
    std::vector<std::pair<ScriptID, ScriptData>> fReturned;
    ErrorCode fError = kSuccess;
};

class IScriptErrorUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISCRIPTERRORUTILS;
    virtual void Reserved3() {}
    // Records `error` on the request for `property` and answers it.
    virtual ErrorCode SetPropertyError(ScriptPropertyRequest* request, ScriptID property, ErrorCode error) = 0;
};

class IScriptProvider : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISCRIPTPROVIDER;
    virtual ErrorCode AccessProperty(ScriptID property, ScriptPropertyRequest* request, IZQUnknown* target) = 0;
};

// The error of a property no provider handles.
constexpr ErrorCode kScriptPropertyNotHandled = 30450;

class PrefsScriptProvider : public CZQUnknown<IScriptProvider>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // A property this base does not handle: kScriptPropertyNotHandled.
    ErrorCode AccessProperty(ScriptID property, ScriptPropertyRequest* request, IZQUnknown* target) override;
    ScriptID GetObjectScriptID() const { return fObject; }
    ScriptID GetPropertyScriptID() const { return fProperty; }
    ClassID GetPreferencesClass() const { return fClass; }

protected:
    // The preferences object (`object`), the property that names it on its
    // parent (`property`) and its script class.
    void DefinePreference(ScriptID object, ScriptID property, ClassID scriptClass);
    // The preference interface `iid` the request is about, a reference
    // added: the session's; nil when there is none.
    IZQUnknown* QueryPreferences(ZQIID iid, ScriptPropertyRequest* request, IZQUnknown* target);

private:
    ScriptID fObject{0}, fProperty{0};
    ClassID fClass{0};
};
QVHOST_PUBLIC_END
