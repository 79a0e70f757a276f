#pragma once
// What qvhost says about the GPU: the sniffer the plug-in started at load,
// the report it wrote as the plug-in read it, the plug-in's judgement and
// its reason, and whether a layout view draws on the GPU or the processor.
// Everything is asked of the session's GPU information and of the views
// themselves; main thread only.
#include <string>

class IControlView;
namespace qvh {
class Host;
}

namespace qvhost {

// Waits (at most a few seconds) for the GPU sniffer that the plug-in started
// while it loaded, so that its report is there when the start-up services
// read it, as it is by the time a user opens a window; prints one line
// about how it ended.
void AwaitGPUSniffer();

// `--gpu on|off`, before a window opens: the session's GPU preference allows
// GPU drawing (used where the GPU report's judgement allows it) or not.
void ChooseDrawingUnit(bool gpu);

// "the GPU" or "the processor (reason)": how `view` draws now.
std::string DescribeDrawingUnit(IControlView* view);

// `qvhost gpu`: after the plug-ins are loaded and the start-up services ran,
// prints the sniffer's run, the report's fields, the judgement and its
// reason, and what the renderer of a new layout window chooses; answers
// the exit status (0 when the plug-in judged a report, 1 when it could not).
int PrintGPUReport(qvh::Host& host);

} // namespace qvhost
