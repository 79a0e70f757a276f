// Alerts answered by the session's script (kept on the utilities boss, so
// every host starts with none).
#include "session/alerts.h"

#include <algorithm>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "om/utils.h"
#include "runtime/alloc.h"
#include "runtime/assert.h"
#include "runtime/message_text.h"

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

} // namespace

int16 CAlert::ModalAlert(const std::string& text, const std::string& button1, const std::string& button2,
                         const std::string& button3, int16 defaultButton, int16 cancelButton) {
    Utils<IHostAlertState> state;
    const std::string* texts[] = {&button1, &button2, &button3};
    auto exists = [&](int16 button) { return button >= 1 && button <= 3 && !texts[button - 1]->empty(); };
    const int16 fallback = exists(defaultButton) ? defaultButton : 1;
    if (!state || !state->show) return fallback;
    qvh::AlertRecord record;
    record.text = text;
    for (const std::string* b : texts)
        if (!b->empty()) record.buttons.push_back(*b);
    record.defaultButton = fallback;
    record.answer = fallback;
    auto it = std::find_if(state->script.begin(), state->script.end(),
                           [&](const qvh::AlertAnswer& a) { return a.text.empty() || a.text == text; });
    if (it != state->script.end()) {
        record.scripted = true;
        if (exists(it->button))
            record.answer = it->button;
        else
            QV_ASSERT_FAIL("alert answered with button %d it does not have: %s", it->button,
                           qvh::QuoteForMessage(text).c_str());
        state->script.erase(it);
    } else {
        QV_ASSERT_FAIL("unscripted alert: %s", qvh::QuoteForMessage(text).c_str());
    }
    state->shown.push_back(record);
    return record.answer;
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
