#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// A document's layout grid: the character grid new frames can be laid on in
// CJK layout, and whether dragging snaps to it.
//
// - The switch (off by default), the writing direction (vertical or
//   horizontal) and four metrics: the cell's body size, the grid's extent
//   across the lines, the character step and the line step (each for the
//   direction asked). The host composes no CJK text: it keeps the values the
//   document file gives and the callers read.
// - Kept on the document's workspace and saved with the document as
//   "layoutGrid" (only when it is not the default, so that older files read
//   and write unchanged). Setting a value is an edit of the document: inside
//   a command it is undone with it.
// - Main thread only.
#include "doc/uid.h"
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

class IDocument;

constexpr ZQIID IID_ILAYOUTGRIDPREFS{52513};

class ILayoutGridPrefs : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ILAYOUTGRIDPREFS;
    virtual bool16 IsOn() const = 0;
    virtual void SetOn(bool16 on) = 0;
    // Whether the lines run vertically.
    virtual bool16 IsVertical() const = 0;
    virtual void SetVertical(bool16 vertical) = 0;
    // The metrics in the order the file gives them: the body size, the
    // extent across the lines, the character step and the line step.
    virtual ZQReal GetBodySize() const = 0;
    virtual ZQReal GetLineExtent() const = 0;
    virtual ZQReal GetCharacterStep(bool16 vertical) const = 0;
    virtual ZQReal GetLineStep(bool16 vertical) const = 0;
    virtual void SetMetrics(ZQReal body, ZQReal extent, ZQReal characterStep, ZQReal lineStep) = 0;
    // Whether every value is the default (off, horizontal, the metrics below).
    virtual bool16 IsDefault() const = 0;
};

// The default metrics: a 12-point body, 40 characters of it across, a
// 12-point step along the line and an 18-point step between lines.
constexpr ZQReal kDefaultLayoutGridBody = 12, kDefaultLayoutGridExtent = 480, kDefaultLayoutGridCharacterStep = 12,
                 kDefaultLayoutGridLineStep = 18;

namespace qvh {
// The document's layout grid, with a reference; nil for nil.
ILayoutGridPrefs* QueryLayoutGrid(IDocument* document);
} // namespace qvh
QVHOST_PUBLIC_END
