// Alerts answered by the session's script (kept on the utilities boss, so
// every host starts with none).
#include "session/alerts.h"

#include <algorithm>
#include <map>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "om/utils.h"
#include "runtime/alloc.h"
#include "runtime/assert.h"
#include "runtime/message_text.h"
#include "session/workspace.h"

namespace {

// Host-chosen (alerts: 0xF0F700-0xF0F70F).
constexpr ZQIID IID_IHOSTALERTSTATE{0xF0F701};
constexpr ImplementationID kHostAlertStateImpl{0xF0F701};

class IHostAlertState : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IHOSTALERTSTATE;
    std::vector<qvh::AlertAnswer> script;
    std::vector<qvh::AlertRecord> shown;
    bool16 show = 1;
};

class HostAlertState final : public CZQUnknown<IHostAlertState>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
};

void ContributeAlerts(qvh::detail::HostBossContribution& contribution) {
    qvh::detail::RegisterHostImplementation<HostAlertState>(kHostAlertStateImpl);
    contribution.addIns.push_back({kUtilsBoss, {{IID_IHOSTALERTSTATE, kHostAlertStateImpl}}});
}
qvh::detail::HostBossContributorRegistrar gAlerts(&ContributeAlerts);

class DontShowAgainPrefs final : public CZQUnknown<IDontShowAgainPrefs>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    bool16 GetRememberedAnswer(int32 id, int16* answer) const override {
        auto it = fAnswers.find(id);
        if (it == fAnswers.end()) return 0;
        if (answer) *answer = it->second;
        return 1;
    }
    void Remember(int32 id, int16 answer) override { fAnswers[id] = answer; }
    void Forget(int32 id) override { fAnswers.erase(id); }

private:
    std::map<int32, int16> fAnswers;
};

void ContributeDontShowAgainPrefs(qvh::detail::HostBossContribution& contribution) {
    qvh::detail::RegisterHostImplementation<DontShowAgainPrefs>(kDontShowAgainPrefsImpl);
    contribution.addIns.push_back({kSessionWorkspaceBoss, {{IID_IDONTSHOWAGAINPREFS, kDontShowAgainPrefsImpl}}});
}
qvh::detail::HostBossContributorRegistrar gDontShowAgainPrefs(&ContributeDontShowAgainPrefs);

// Asks the alert of `texts` (an empty text: no such button): the script's
// answer, or the default (reported). `ticked` (when given) offers "Don't
// show again" and tells whether the answer ticked it.
int16 Ask(const std::string& text, const std::string* const (&texts)[3], int16 defaultButton, bool* ticked) {
    Utils<IHostAlertState> state;
    auto exists = [&](int16 button) { return button >= 1 && button <= 3 && !texts[button - 1]->empty(); };
    int16 fallback = exists(defaultButton) ? defaultButton : 1;
    for (int16 b = 1; !exists(fallback) && b <= 3; ++b)
        if (exists(b)) fallback = b;
    if (!state || !state->show) return fallback;
    qvh::AlertRecord record;
    record.text = text;
    for (const std::string* b : texts)
        if (!b->empty()) record.buttons.push_back(*b);
    record.defaultButton = fallback;
    record.answer = fallback;
    record.dontShowAgainOffered = ticked != nullptr;
    auto it = std::find_if(state->script.begin(), state->script.end(),
                           [&](const qvh::AlertAnswer& a) { return a.text.empty() || a.text == text; });
    if (it != state->script.end()) {
        record.scripted = true;
        if (exists(it->button))
            record.answer = it->button;
        else
            QV_ASSERT_FAIL("alert answered with button %d it does not have: %s", it->button,
                           qvh::QuoteForMessage(text).c_str());
        record.dontShowAgain = ticked && it->dontShowAgain;
        state->script.erase(it);
    } else {
        QV_ASSERT_FAIL("unscripted alert: %s", qvh::QuoteForMessage(text).c_str());
    }
    if (ticked) *ticked = record.dontShowAgain;
    state->shown.push_back(record);
    return record.answer;
}

} // namespace

int16 CAlert::ModalAlert(const std::string& text, const std::string& button1, const std::string& button2,
                         const std::string& button3, int16 defaultButton, int16) {
    const std::string* const texts[] = {&button1, &button2, &button3};
    return Ask(text, texts, defaultButton, nullptr);
}

int16 CAlert::WarningAlertWithDontShowAgain(const ZQString& message, int32 dontShowID, uint8_t withCancel,
                                            int32 remember, const ZQString& button1, const ZQString& button2,
                                            const ZQString& button3, int16 defaultButton) {
    InterfacePtr<IDontShowAgainPrefs> prefs(QuerySessionPreferences<IDontShowAgainPrefs>());
    int16 kept = 0;
    if (prefs && prefs->GetRememberedAnswer(dontShowID, &kept)) return kept;
    ZQString text = message;
    text.Translate();
    auto label = [](const ZQString& given, const char* standard) {
        ZQString s = given;
        s.Translate();
        return s.IsEmpty() ? std::string(standard) : s.GetUTF8String();
    };
    const std::string first = label(button1, "OK");
    const std::string second = label(button2, "");
    const std::string cancel = withCancel ? label(button3, "Cancel") : std::string();
    const std::string* const texts[] = {&first, &second, &cancel};
    bool ticked = false;
    const int16 answer = Ask(text.GetUTF8String(), texts, defaultButton, &ticked);
    if (ticked && prefs && (remember == kRememberAnyAnswer || answer == 1)) prefs->Remember(dontShowID, answer);
    return answer;
}

void CAlert::WarningAlert(const std::string& text) { ModalAlert(text, "OK", "", "", 1, 1); }
void CAlert::ErrorAlert(const std::string& text) { ModalAlert(text, "OK", "", "", 1, 1); }
void CAlert::InformationAlert(const std::string& text) { ModalAlert(text, "OK", "", "", 1, 1); }

bool16 CAlert::GetShowAlerts() {
    Utils<IHostAlertState> state;
    return state ? state->show : 1;
}

void CAlert::SetShowAlerts(bool16 show) {
    Utils<IHostAlertState> state;
    if (state) state->show = show ? 1 : 0;
}

namespace qvh::AlertScript {

void Set(const std::vector<AlertAnswer>& answers) {
    Utils<IHostAlertState> state;
    if (state) state->script = answers;
}
void Add(const AlertAnswer& answer) {
    Utils<IHostAlertState> state;
    if (state) state->script.push_back(answer);
}
std::vector<AlertAnswer> Pending() {
    Utils<IHostAlertState> state;
    return state ? state->script : std::vector<AlertAnswer>{};
}
std::vector<AlertRecord> Shown() {
    Utils<IHostAlertState> state;
    return state ? state->shown : std::vector<AlertRecord>{};
}
void Clear() {
    Utils<IHostAlertState> state;
    if (!state) return;
    state->script.clear();
    state->shown.clear();
}

} // namespace qvh::AlertScript
