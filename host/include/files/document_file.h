#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The document file format: JSON (UTF-8), one document per file.
//
//   { "format": "quorvane-document", "version": 1, "name": "Demo",
//     "pageSize": [612, 792], "pagesPerSpread": 2,
//     "activeLayer": 10, "currentSpread": 100,
//     "layers":  [ { "uid": 10, "name": "Layer 1", "visible": true, "locked": false } ],
//     "swatches": [ { "uid": 30, "name": "Blue", "color": "#3366cc" } ],
//     "stories": [ { "uid": 40, "text": "Hello" } ],
//     "hyperlinks": [ { "uid": 45, "type": "URL", "name": "Home", "url": "https://example.org",
//                       "destinationFlag": false, "excluded": false } ],
//     "masters": [ { "uid": 50, "name": "A", "basedOn": null, "pages": [ { "uid": 51 } ], "items": [] } ],
//     "spreads": [ { "uid": 100, "pages": [ { "uid": 101, "master": { "spread": 50, "index": 0 } } ],
//                    "items": [ { "uid": 200, "kind": "rect", "layer": 10, "bounds": [36, 36, 300, 200],
//                                 "transform": [1, 0, 0, 1, 0, 0], "fill": "#3366cc",
//                                 "stroke": { "color": "#000000", "weight": 1 }, "traits": ["nonPrinting"] } ] } ],
//     "workspace": { "layoutWindowState": { "scale": [1, 1], "scroll": [0, 0], "fit": 1 },
//                    "preferences": { "pasteboard": [500, 500] } },
//     "extensions": { "<implementation ID>": [ "tokens of its readWrite" ] } }
//
// - UIDs are optional; given ones are kept (10 to 2147483647; 1 to 9 are the
//   host's: 1 the document, 2 its workspace); the others are assigned on
//   reading, in file order, after the largest given one.
// - Pages: "uid", "master" {"spread", "index"}, "size" [w, h] (default the
//   document's "pageSize"), "position" [x, y] (default: right of the page
//   before), "layoutPolicy" 1-5, "gutter" (its columns' gutter, 0 to 1440;
//   default 12). Masters: "name", "basedOn" (a master, its
//   pages then apply the based-on master's page of the same index unless
//   they give their own "master"), "pages", "items", "transform". Document
//   spreads also "quarterTurns" (0 to 3, counter-clockwise as seen: the turn
//   the spread is shown with, about the centre of its pages; a spread's own
//   "transform" holds the turn already, the others are turned as stacked).
// - Item kinds and their keys (besides "uid", "kind", "layer" (top-level items;
//   default the first layer), "transform", "fill", "stroke", "locked",
//   "visible", "traits", "extensions"): "rect", "ellipse", "text", "image":
//   "bounds" [l, t, r, b]; "polygon": "points" (and "closed": false once
//   opened); "path": "points", "closed";
//   "group": "items"; "text": "story", "columns" (1-40), "gutter"; "image":
//   "image" (a PNG, relative to the document's folder) and "imageTransform"
//   (where the picture lies in the frame: its pixels to the frame's
//   coordinates; without it at the frame's left top, a pixel a point); "guide":
//   "orientation" ("horizontal" or "vertical"), "position" and, optionally,
//   "page" (the page of the guide's spread it spans; without it the guide
//   spans the spread), "viewThreshold" (0 to 40: the smallest view scale it
//   shows at) and "color" ({ "swatch": uid }). A point is
//   [x, y] or [x, y, leftX, leftY, rightX, rightY]. A colour is "#rrggbb",
//   null (none) or { "swatch": uid }.
// - "preferences": "pasteboard" [horizontal, vertical] (0 to 20000): how far
//   each spread's pasteboard reaches beyond its pages on either side and
//   above and below; without it, 500 and 500 (and it is written only when
//   it is not that).
// - Page items may carry "transparency" (doc/item_transparency.h), "style"
//   (the UID of one of the document's "objectStyles": [{"uid", "name",
//   "fill", "stroke", "tints", "transparency", "fitting"}], doc/item_styles.h)
//   and, graphic frames, "fitting". The document's text variables are
//   "textVariables": [{"name", "text"}] (doc/text_variables.h).
// - "extensions" (on the document and on any object) holds the readWrite
//   stream of a persistent implementation the host does not model (a plug-in
//   implementation on a document boss), keyed by its implementation ID. The
//   data of a plug-in that is not loaded is kept and written back unchanged.
//
// Reading is strict: anything else is an error, and the error names the file,
// the line and column and the JSON pointer of the fault with one sentence.
// Writing is deterministic (fixed key order, numbers written the same way
// every time) and atomic.
#include <cstddef>
#include <cstdint>
#include <string>

#include "doc/uid.h"

class IDocument;

namespace qvh {

constexpr const char* kDocumentFormat = "quorvane-document";
constexpr int kDocumentFormatVersion = 1;
// The largest magnitude of a coordinate a document file holds (points):
// every bounds, path point, transform entry and position lies within it,
// and commands keep the items they make or change within it.
constexpr double kMaxDocumentCoordinate = 1e6;

struct DocumentFileError {
    std::string file;
    std::string pointer;   // JSON pointer of the fault ("" for the whole file)
    int line = 0, column = 0;  // 0 when unknown
    std::string sentence;
    // "<file>:<line>:<column>: <pointer>: <sentence>"
    std::string ToString() const;
};

// What the host reads of files that may not be what they claim. Documents
// larger than `maxDocumentBytes` and JSON nested deeper than
// `maxNestingDepth` arrays and objects are refused with an error; images of
// more than `maxImagePixels` pixels are not used (the document opens and says
// which). `HostConfig::readLimits` sets them for the process.
struct ReadLimits {
    size_t maxDocumentBytes = size_t{64} << 20;
    size_t maxNestingDepth = 256;
    uint64_t maxImagePixels = uint64_t{64} << 20;
};
ReadLimits GetReadLimits();
void SetReadLimits(const ReadLimits& limits);

// The document as the file would hold it.
std::string DocumentToJSON(IDocument* document);

// Why the page item or page `uid` of `database` could not be written so that
// the file opens again (a coordinate beyond kMaxDocumentCoordinate, a
// transform that cannot be inverted), naming the value; "" when it can.
std::string UnwritableGeometry(IDataBase* database, UID uid);

// Saves atomically: writes a temporary file with a short random name, created
// exclusively and without following links, in the target's folder, flushes
// it to the disk, renames it over the target and flushes the folder. When
// `path` is a symbolic link the save goes to the file the link names and the
// link stays. A folder or anything else that is not a regular file is not
// replaced. On any failure the temporary file is removed, an existing file is
// left as it was, and `error` says what is wrong, naming the step and the
// operating system's error where there is one.
bool WriteDocumentFile(IDocument* document, const std::string& path, std::string* error);

} // namespace qvh
QVHOST_PUBLIC_END
