/*
 * Connects one scripting property to the hand tool's integer preference, translating between
 * enumerations and stored values through a single table. A get reads the preference directly,
 * while a put checks the data and then runs a command, so the provider itself never writes the
 * preference. Values that have no counterpart in the table end in the same script error.
 */
#include "components/layout/preferences/grabber/GrabberPrefsScriptProvider.h"

#include "cmd/command.h"
#include "om/utils.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "session/grabber_prefs.h"

QV_REGISTER_IMPLEMENTATION(GrabberPrefsScriptProvider, kGrabberPrefsScriptProviderImpl)

namespace {

constexpr ScriptID kGrabberProperty{ScriptCode("grbp")};
constexpr ClassID kPreferencesScriptClass{30474};

// The preference's values and their enumerations.
struct ValueName {
    int32 value;
    uint32 enumeration;
};
// Read in both directions, by value for a get and by enumeration for a put. A further value needs
// a row here and must also lie within the range SetGrabberPrefsCmd accepts.
constexpr ValueName kValueNames[] = {
    {-1, ScriptCode("eFuP")},
    {0, ScriptCode("eFaP")},
    {1, ScriptCode("eNoP")},
};

// Reports through the script error utility when there is one, and otherwise sets the error on the
// request itself. Callers return the result directly, so the request and the return value both
// carry the failure.
ErrorCode Refuse(ScriptPropertyRequest* request) {
    Utils<IScriptErrorUtils> errors;
    if (errors) return errors->SetPropertyError(request, kGrabberProperty, grabber::kBadGrabberPreference);
    if (request) request->SetError(grabber::kBadGrabberPreference);
    return grabber::kBadGrabberPreference;
}

} // namespace

GrabberPrefsScriptProvider::GrabberPrefsScriptProvider(IZQUnknown* boss) : PrefsScriptProvider(boss) {
    DefinePreference(ScriptID{ScriptCode("cgrp")}, ScriptID{ScriptCode("pgrp")}, kPreferencesScriptClass);
}

GrabberPrefsScriptProvider::~GrabberPrefsScriptProvider() = default;

ErrorCode GrabberPrefsScriptProvider::AccessProperty(ScriptID property, ScriptPropertyRequest* request,
                                                     IZQUnknown* target) {
    // Other properties belong to the base class.
    if (property != kGrabberProperty) return PrefsScriptProvider::AccessProperty(property, request, target);
    if (!request) return kFailure;
    InterfacePtr<IGrabberPrefs> prefs(
        static_cast<IGrabberPrefs*>(QueryPreferences(IID_IGRABBERPREFS, request, target)));
    if (!prefs) return kFailure;
    if (request->IsPropertyGet()) {
        const int32 stored = prefs->Get();
        for (const ValueName& v : kValueNames)
            if (v.value == stored) {
                request->AppendReturnData(kGrabberProperty, ScriptData::Enumeration(v.enumeration));
                return kSuccess;
            }
        return Refuse(request);
    }
    // A request that is neither a get nor a put succeeds without doing anything.
    if (!request->IsPropertyPut()) return kSuccess;
    ScriptData data;
    if (const ErrorCode read = request->ExtractRequestData(kGrabberProperty, data); read != kSuccess) return read;
    // The enumeration field is read only once the kind is known to match. A plain integer 1 is
    // therefore refused, although 1 is a storable value.
    if (data.kind != ScriptData::kEnumeration) return Refuse(request);
    const ValueName* chosen = nullptr;
    for (const ValueName& v : kValueNames)
        if (v.enumeration == data.enumeration) chosen = &v;
    if (!chosen) return Refuse(request);
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetGrabberPrefsCmdBoss));
    // This is the command's own data, not the session's preference: 'eNoP' puts 1 here, and the
    // session changes only when the command runs.
    InterfacePtr<IGrabberPrefs> value(command.get(), IID_IGRABBERPREFS);
    if (!command || !value) return kFailure;
    value->Set(chosen->value);
    return CmdUtils::ProcessCommand(command.get());
}
