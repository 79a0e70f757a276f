/*
 * Answers questions about a subject's attachments and records the notifications an observer
 * receives. The spy lists the attachments anew for each question, so its answers follow attaches
 * and detaches. The observer appends a record first and then runs the test's callback, which
 * therefore finds the notification already in the list.
 */
#include "testkit/subject_spy.h"

#include <algorithm>
#include "testkit/host_hooks.h"

namespace qvh::test {

size_t SubjectSpy::CountFor(const ZQIID& protocol) const {
    auto all = Attachments();
    return static_cast<size_t>(std::count_if(all.begin(), all.end(), [&](auto& a) { return a.protocol == protocol; }));
}

// One single attachment must match all four values; matches spread over several do not count.
bool SubjectSpy::Has(IObserver* observer, const ZQIID& protocol, const ZQIID& observerIID,
                     AttachmentKind kind) const {
    auto all = Attachments();
    return std::any_of(all.begin(), all.end(), [&](auto& a) {
        return a.observer == observer && a.protocol == protocol && a.observerIID == observerIID && a.kind == kind;
    });
}

// The ids and the kind are printed as numbers, with a space between attachments; no attachments
// give an empty string.
std::string SubjectSpy::Describe() const {
    std::string text;
    for (auto& a : Attachments()) {
        if (!text.empty()) text += " ";
        text += std::to_string(a.protocol.Get()) + "/" + std::to_string(a.observerIID.Get()) + "/" +
                std::to_string(a.kind);
    }
    return text;
}

void RecordingObserver::Update(const ClassID& message, ISubject* subject, const ZQIID& protocol, void* changedBy) {
    fReceived.push_back({false, message, subject, protocol, changedBy, nullptr});
    // The callback gets a copy because it may cause another notification or call Clear, either of
    // which can invalidate a reference into the vector.
    if (onNotification) onNotification(ReceivedNotification(fReceived.back()));
}

void RecordingObserver::LazyUpdate(ISubject* subject, const ZQIID& protocol, const LazyNotificationData* data) {
    // The data is cloned so that the record stays readable whatever becomes of the sender's
    // object. Lazy notifications carry no message or changedBy, hence the 0 and null.
    fReceived.push_back(
        {true, ClassID{0}, subject, protocol, nullptr,
         data ? std::shared_ptr<LazyNotificationData>(data->Clone()) : std::shared_ptr<LazyNotificationData>()});
    if (onNotification) onNotification(ReceivedNotification(fReceived.back()));
}

size_t RecordingObserver::ImmediateCount() const {
    return static_cast<size_t>(std::count_if(fReceived.begin(), fReceived.end(), [](auto& r) { return !r.lazy; }));
}

size_t RecordingObserver::LazyCount() const {
    return static_cast<size_t>(std::count_if(fReceived.begin(), fReceived.end(), [](auto& r) { return r.lazy; }));
}

} // namespace qvh::test
