#pragma once
// Private to the drawing manager: the walk over one spread, and the text
// layout of stories.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "doc/database.h"
#include "draw_manager_painter.h"

struct GraphicsData;
class IDrwEvtDispatcher;
class IGraphicsContext;

namespace qvh::gfx::detail {

struct WalkSettings {
    uint32 viewDrawFlags = 0;
    // Items not drawn (nor their children), by UID in the spread's database.
    std::set<UID> excluded;
    // Text whose size in device pixels is below this is drawn greeked.
    ZQReal greekingThreshold = 0;
    // Handed to every draw event; events go through `dispatcher` (none when nil).
    GraphicsData* graphicsData = nullptr;
    IDrwEvtDispatcher* dispatcher = nullptr;
    // Stop before the item that would be item number `interruptAfter` + 1
    // (negative: never).
    int32 interruptAfter = -1;
};

struct WalkResult {
    int32 itemsDrawn = 0;
    bool interrupted = false;
};

// Draws the spread `spread` of `database` in its inner coordinates (the
// painter's matrix maps them to the device).
WalkResult WalkSpread(Painter& painter, IDataBase* database, UID spread, const WalkSettings& settings);

// Draws `item`, an item of one of a spread's layers, as WalkSpread draws
// it (its events, its kept graphic), in the painter's current user space,
// which the caller has set to the item's layer's.
WalkResult WalkLayerItem(Painter& painter, IDataBase* database, UID item, const WalkSettings& settings);

// WalkLayerItem through the drawing manager of the context's port (a
// recording port's), with its greeking threshold and the session's draw
// events; false when it has items excluded or is not the host's.
bool DrawLayerItem(IGraphicsContext* context, IDataBase* database, UID item, uint32 viewDrawFlags);

// The master pages whose items a page shows: its applied master's page,
// then the master page that one applies, and so on; the deepest first. A
// chain that loops is cut where it comes back.
struct MasterPage {
    UID spread, page;
};
std::vector<MasterPage> MasterChain(IDataBase* database, UID page);

// One laid-out line of a story, in the inner coordinates of the column frame
// that shows it.
struct TextLine {
    std::string text;
    ZQPoint baseline;
    ZQReal width = 0;
};
// The text size and leading of plain text (host choice).
constexpr ZQReal kTextSize = 12;
constexpr ZQReal kTextLeading = 14.4;
// Lays the story's text out through its frames in reading order: for each
// column frame of the story, the lines it shows (text that does not fit is
// overset and shown nowhere).
QVHOST_PUBLIC_BEGIN
std::map<UID, std::vector<TextLine>> LayoutStory(IDataBase* database, UID story);
QVHOST_PUBLIC_END

} // namespace qvh::gfx::detail
