#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Building documents: the host's own way of making the objects of a
// document, used by the file reader, by the host's commands and by tests
// (qvh::test::DocBuilder). Inside a command or sequence every object made
// here is recorded by the step (undo removes it again); while a document is
// being read nothing is recorded.
#include <optional>
#include <string>
#include <vector>

#include "doc/documents.h"
#include "doc/page_item.h"
#include "doc/uid.h"
#include "runtime/geometry.h"

class IDocument;

namespace qvh::model {

// The spread placement gap and page defaults (host choices).
constexpr ZQReal kSpreadGap = 36;
constexpr ZQPoint kDefaultPageSize{612, 792};

// While it lives, changes of the document are not recorded for undo: the
// document is being built (as the file reader builds it), not edited. At its
// end the document counts as unmodified.
class BuildingScope {
public:
    explicit BuildingScope(IDocument* document);
    ~BuildingScope();
    BuildingScope(const BuildingScope&) = delete;
    BuildingScope& operator=(const BuildingScope&) = delete;

private:
    IDataBase* fDataBase;
};

// A new document (root and workspace, no layers, no spreads), added to the
// open documents.
IDocument* NewDocument(const std::string& name, DocumentOptions options = {});

// A document layer at the top of the layer list; every spread gets its two
// spread layers for it. `uid` kInvalidUID: the next free UID.
UID AddLayer(IDocument* document, const std::string& name, bool visible = true, bool locked = false,
             UID uid = UID{0});

// A spread (or master spread) at `index` of its list (-1: at the end), with a
// spread layer pair for each document layer. Its pages come with AddPage.
struct SpreadSpec {
    bool master = false;
    std::string masterName;            // master spreads: "A", "B", ...
    UID basedOn{0};                    // master spreads: the master it is based on
    std::optional<ZQMatrix> transform; // own placement on the pasteboard (else stacked)
    int32_t index = -1;
    UID uid{0};
};
UID AddSpread(IDocument* document, const SpreadSpec& params);

// A page of `spread` at `index` of its pages (-1: at the end). Without a
// position the page sits right of the page before it (tops at y = 0), and
// the pages after it move right by its width.
struct PageSpec {
    ZQPoint size = kDefaultPageSize;
    std::optional<ZQPoint> position;  // left top in spread coordinates
    UID master{0};
    int32_t masterPageIndex = 0;
    int32_t layoutPolicy = 1;
    int32_t index = -1;
    UID uid{0};
};
UID AddPage(IDocument* document, UID spread, const PageSpec& params);

// Puts every spread without a transform of its own in its place on the
// pasteboard (stacked top to bottom, 36 apart, centred on x = 0); master
// spreads the same way in their own pasteboard. A spread shown turned
// (ISpreadViewRotation) is turned about the centre of its pages first and
// stacked by the bounds it then covers, so turned spreads never overlap.
void StackSpreads(IDocument* document);
// The turn a spread is shown with, `quarterTurns` quarter turns
// counter-clockwise as seen, about the centre of its pages: spread inner
// coordinates to turned inner coordinates (the identity for 0 turns).
ZQMatrix SpreadTurnMatrix(IDataBase* database, UID spread, int32_t quarterTurns);
// Whether the spread keeps its own transform.
bool HasOwnTransform(IDataBase* database, UID spread);

// Records the layout window state saved with the document (ISavedWindowState:
// scales, scroll offset, fit mode) as a window leaves it. A view's state is
// no edit of the document: no undo step, and the modified state stays.
void RecordSavedWindowState(IDocument* document, ZQPoint scale, ZQPoint scroll, int32_t fitMode);

// The story of a text frame.
UID AddStory(IDocument* document, const std::string& text, UID uid = UID{0});

// The largest view threshold a guide may have: the largest zoom (4000 %).
constexpr ZQReal kMaxGuideViewThreshold = 40.0;

struct ItemSpec {
    std::string kind;                       // see doc/page_item.h
    UID uid{0};
    ZQRect bounds;                          // rect, ellipse, text, image
    std::vector<ZQPathPoint> points;        // polygon, path
    bool closed = true;                     // path, polygon (one opened where a point was taken off)
    ZQMatrix transform;                     // inner to parent
    ItemColor fill, stroke;
    ZQReal strokeWeight = 0;
    bool locked = false, visible = true;
    std::vector<std::string> traits;
    UID story{0};                           // text: the story (its frame list grows)
    int32_t columns = 1;                    // text
    ZQReal gutter = 12;                     // text
    std::string image;                      // image: the link, relative to the document's folder
    // image: where AddItem says why the linked file cannot be used (missing,
    // not a regular file, not a whole PNG, more pixels than the host's
    // limit); left empty when it can.
    std::string* imageProblem = nullptr;
    bool horizontal = true;                 // guide
    ZQReal position = 0;                    // guide
    UID ownerPage{0};                       // guide: its page (kInvalidUID: across the spread)
    ZQReal viewThreshold = 0;               // guide: the smallest view scale it shows at
    UID guideColor{0};                      // guide: its swatch (kInvalidUID: the default colour)
};
// A page item under `parent` (a spread layer or a group), last in its
// children. Answers its UID, kInvalidUID for an unknown kind or parent.
UID AddItem(IDocument* document, UID parent, const ItemSpec& params);
// The kind's class, ClassID 0 for an unknown kind; and back.
ClassID ClassOfKind(const std::string& kind);
std::string KindOfClass(ClassID classID);
// The spread layer of `spread` for a document layer's items or guides.
UID SpreadLayerFor(IDocument* document, UID spread, UID documentLayer, bool guides);

// Copies page items (with their children, and the story of a text frame)
// under `parent`, a spread layer or group of the same or another database,
// last in its children, each moved by `offset` in the parent's coordinates.
// References to objects that were not copied stay within one database and
// are dropped between two (a swatch colour becomes its RGB value). Answers
// the copies in the order of `items` (empty when the parent is not there).
// Recorded for undo like AddItem.
UIDList CopyItems(const UIDList& items, const UIDRef& parent, const ZQPoint& offset = {0, 0});

// Reads the pixel size of a PNG file after checking the whole of it (a
// regular file, a PNG whose checksums hold and whose data is all there, of at
// most the host's pixel limit); false and why (`reason`) when it cannot be used.
bool ReadPNGSize(const std::string& path, int32_t* width, int32_t* height, std::string* reason = nullptr);

} // namespace qvh::model
QVHOST_PUBLIC_END
