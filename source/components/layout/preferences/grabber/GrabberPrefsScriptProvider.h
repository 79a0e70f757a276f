#pragma once
// The hand tool's preference to scripting: the property 'grbp' of the
// preferences object 'pgrp' (class 'cgrp'), with the enumerations 'eFuP'
// (-1), 'eFaP' (0) and 'eNoP' (1). A get answers the stored value's
// enumeration; a put of one of the three sets the preference through its
// command. Any other enumeration, or a stored value outside the three, is
// script error 30477, and a put that fails changes nothing.
#include "session/script_provider.h"

class GrabberPrefsScriptProvider final : public PrefsScriptProvider {
public:
    explicit GrabberPrefsScriptProvider(IZQUnknown* boss);
    ~GrabberPrefsScriptProvider() override;
    ErrorCode AccessProperty(ScriptID property, ScriptPropertyRequest* request, IZQUnknown* target) override;
};

namespace grabber {
constexpr ErrorCode kBadGrabberPreference = 30477;
} // namespace grabber
