/*
 * Copies an integer from the command's own data to the session's preference after a range check.
 * Do returns nothing, so failures travel through the global error code, and each failing path
 * returns before the preference is touched.
 */
#include "components/layout/preferences/grabber/SetGrabberPrefsCmd.h"

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "session/grabber_prefs.h"
#include "session/workspace.h"

QV_REGISTER_IMPLEMENTATION(SetGrabberPrefsCmd, kSetGrabberPrefsCmdImpl)

SetGrabberPrefsCmd::SetGrabberPrefsCmd(IZQUnknown* boss) : Command(boss) {
    // The command needs no undo step and names no target, since it changes a session preference.
    SetUndoability(kUndoNotRequired);
    SetTarget(nullptr);
}

SetGrabberPrefsCmd::~SetGrabberPrefsCmd() = default;

std::string SetGrabberPrefsCmd::CreateName() { return "kSetGrabberToolPrefsCmd"; }

void SetGrabberPrefsCmd::Do() {
    InterfacePtr<IGrabberPrefs> prefs(QuerySessionPreferences<IGrabberPrefs>());
    // The same interface id on two objects: `prefs` is the session's and gets written, `data` sits
    // on this command and is only read.
    InterfacePtr<IGrabberPrefs> data(this, IID_IGRABBERPREFS);
    if (!prefs || !data) {
        ErrorUtils::ZQSetGlobalErrorCode(kFailure, "the session has no hand tool preference");
        return;
    }
    const int32 value = data->Get();
    // A value the preference cannot hold is refused, not stored.
    if (value < grabber::kLowestValue || value > grabber::kHighestValue) {
        // The assertion records the bad value for developers, while the error code below makes the
        // command fail for its caller. With 2 in the data, both happen and the stored value stays.
        QV_ASSERT_FAIL("SetGrabberPrefsCmd::Do(), bad value for IID_IGRABBERPREFS int value.");
        ErrorUtils::ZQSetGlobalErrorCode(kFailure, "the hand tool's preference takes -1, 0 or 1");
        return;
    }
    prefs->Set(value);
}
