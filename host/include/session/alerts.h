#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Alerts: a message with up to three buttons, answered by the user.
//
// The stand-in host has no one to ask: an alert is answered by the session's
// alert script, a list of (text, button) pairs that a test or a played
// script sets. The first unused entry whose text is the alert's text (or
// whose text is empty: any alert) answers it and is used up. An alert no
// entry answers takes its default button and reports the assertion
// "unscripted alert: <text>", so that no test passes through an alert it
// did not expect. Every alert is recorded, in order, with its answer.
//
// - Buttons are numbered from 1 in the order given; an empty button text
//   means no such button. An answer naming a button the alert lacks takes
//   the default instead (and reports it).
// - While alerts are switched off (SetShowAlerts(false)) every alert answers
//   its default at once, unrecorded and unreported.
// - A warning may offer "Don't show again": when the user ticks it, the
//   answer is kept in the session's don't-show-again preference (IID_IDONTSHOWAGAINPREFS)
//   under the warning's ID, and later warnings with that ID answer it at
//   once without being shown (nor recorded). A script entry ticks the box
//   with `dontShowAgain`.
// - Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "om/unknown.h"
#include "runtime/geometry.h"
#include "runtime/zq_string.h"

class CAlert {
public:
    // The button pressed: 1 to 3.
    static int16 ModalAlert(const std::string& text, const std::string& button1, const std::string& button2,
                            const std::string& button3, int16 defaultButton, int16 cancelButton);
    // One "OK" button.
    static void WarningAlert(const std::string& text);
    static void ErrorAlert(const std::string& text);
    static void InformationAlert(const std::string& text);
    static bool16 GetShowAlerts();
    static void SetShowAlerts(bool16 show);

    // A warning with a "Don't show again" box. Its buttons are "OK" (1),
    // a second one only when `button2` names it (2) and, with `withCancel`,
    // "Cancel" (3); a non-empty `button1` or `button3` renames the first or
    // the Cancel button. `message` is translated when it is a key. The
    // answer is the button pressed, or the one remembered under
    // `dontShowID` when the user asked earlier not to be shown it again
    // (then nothing shows). Which answers a ticked box keeps: `remember`
    // kRememberAnyAnswer, or kRememberFirstButton (a ticked Cancel is not
    // kept: the user would otherwise never get past the warning again).
    static constexpr int32 kRememberAnyAnswer = 1;
    static constexpr int32 kRememberFirstButton = 2;
    static constexpr int16 kDontShowAgainCancel = 3;
    static int16 WarningAlertWithDontShowAgain(const ZQString& message, int32 dontShowID, uint8_t withCancel,
                                               int32 remember, const ZQString& button1, const ZQString& button2,
                                               const ZQString& button3, int16 defaultButton);
};

// IID_IDONTSHOWAGAINPREFS on the session workspace (QuerySessionPreferences): the answers of
// the warnings the user asked not to be shown again, by the warning's ID.
constexpr ZQIID IID_IDONTSHOWAGAINPREFS{212000};
constexpr ImplementationID kDontShowAgainPrefsImpl{212001};

class IDontShowAgainPrefs : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IDONTSHOWAGAINPREFS;
    // Whether the warning `id` is not to be shown again; its kept answer
    // in `*answer` (when given).
    virtual bool16 GetRememberedAnswer(int32 id, int16* answer) const = 0;
    virtual void Remember(int32 id, int16 answer) = 0;
    // The warning `id` is shown again (as after "Reset all warning dialogs").
    virtual void Forget(int32 id) = 0;
};

namespace qvh {

struct AlertAnswer {
    std::string text;  // empty: any alert
    int16 button = 1;
    // Ticks "Don't show again" (a warning without the box ignores it).
    bool dontShowAgain = false;
    // The line of a played script that gave the answer (counted from 1);
    // 0 when no script line did.
    int scriptLine = 0;
};
struct AlertRecord {
    std::string text;
    std::vector<std::string> buttons;  // the non-empty ones, in order
    int16 defaultButton = 1;
    int16 answer = 1;
    bool scripted = false;
    // The alert offered "Don't show again", and whether it was ticked.
    bool dontShowAgainOffered = false;
    bool dontShowAgain = false;
    // A modal dialog answered from the script (session/dialogs.h): its VIEW
    // resource; 0 for an alert.
    uint32_t dialog = 0;
};

namespace AlertScript {
// Replaces the session's script.
void Set(const std::vector<AlertAnswer>& answers);
void Add(const AlertAnswer& answer);
// The entries not yet used.
std::vector<AlertAnswer> Pending();
// The alerts shown since the last Clear, oldest first.
std::vector<AlertRecord> Shown();
// Whether an unused entry answers `text` (its own text, or an empty one).
bool HasAnswer(const std::string& text);
// That entry, used up; nullopt when none answers.
std::optional<AlertAnswer> TakeAnswer(const std::string& text);
// Adds what was shown and answered elsewhere (a dialog) to Shown().
void Record(const AlertRecord& record);
void Clear();
} // namespace AlertScript

} // namespace qvh
QVHOST_PUBLIC_END
