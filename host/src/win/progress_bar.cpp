#include "win/progress_bar.h"

#include <algorithm>

#include "om/session.h"
#include "runtime/assert.h"
#include "session/drawing_context.h"

namespace {

std::vector<qvh::ProgressBarEvent>& Log() {
    static std::vector<qvh::ProgressBarEvent> log;
    return log;
}
int32_t gLive = 0;
uint32_t gSerial = 0;

IZQUnknown* RegisteredProgressWindow() {
    InterfacePtr<ISessionDrawingContext> registry(GetExecutionContextSession(), IID_ISESSIONDRAWINGCONTEXT);
    return registry ? registry->GetProgressWindow() : nullptr;
}

} // namespace

DocWindowProgressBar::DocWindowProgressBar(const ZQString& message, int32_t minimum, int32_t maximum)
    : fMessage(message), fMinimum(minimum), fMaximum(std::max(minimum, maximum)), fPosition(minimum),
      fSerial(++gSerial) {
    ++gLive;
    Log().push_back({qvh::ProgressBarEvent::Kind::kCreated, fSerial, fMessage.GetUTF8String(), fMinimum, fMaximum,
                     fPosition, nullptr});
}

DocWindowProgressBar::~DocWindowProgressBar() {
    --gLive;
    Log().push_back({qvh::ProgressBarEvent::Kind::kDestroyed, fSerial, fMessage.GetUTF8String(), fMinimum, fMaximum,
                     fPosition, nullptr});
}

void DocWindowProgressBar::SetPosition(int32_t position) {
    fPosition = std::clamp(position, fMinimum, fMaximum);
    Log().push_back({qvh::ProgressBarEvent::Kind::kPosition, fSerial, fMessage.GetUTF8String(), fMinimum, fMaximum,
                     fPosition, nullptr});
}

void DocWindowProgressBar::RefreshOwner() {
    Log().push_back({qvh::ProgressBarEvent::Kind::kRefresh, fSerial, fMessage.GetUTF8String(), fMinimum, fMaximum,
                     fPosition, RegisteredProgressWindow()});
}

namespace qvh {

const std::vector<ProgressBarEvent>& ProgressBarLog::Events() { return Log(); }
void ProgressBarLog::Clear() { Log().clear(); }
int32_t ProgressBarLog::LiveCount() { return gLive; }
std::vector<int32_t> ProgressBarLog::Positions() {
    std::vector<int32_t> positions;
    for (const auto& e : Log())
        if (e.kind == ProgressBarEvent::Kind::kPosition) positions.push_back(e.position);
    return positions;
}

} // namespace qvh
