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
// - Main thread only.
#include <string>
#include <vector>

#include "runtime/geometry.h"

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
};

namespace qvh {

struct AlertAnswer {
    std::string text;  // empty: any alert
    int16 button = 1;
};
struct AlertRecord {
    std::string text;
    std::vector<std::string> buttons;  // the non-empty ones, in order
    int16 defaultButton = 1;
    int16 answer = 1;
    bool scripted = false;
};

namespace AlertScript {
// Replaces the session's script.
void Set(const std::vector<AlertAnswer>& answers);
void Add(const AlertAnswer& answer);
// The entries not yet used.
std::vector<AlertAnswer> Pending();
// The alerts shown since the last Clear, oldest first.
std::vector<AlertRecord> Shown();
void Clear();
} // namespace AlertScript

} // namespace qvh
QVHOST_PUBLIC_END
