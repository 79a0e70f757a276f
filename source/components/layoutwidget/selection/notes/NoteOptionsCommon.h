#pragma once
// What the footnote and the endnote options of the layout selection share:
// the options preferences of the first selected item's document, and
// whether the options may change.
#include "doc/note_options.h"

namespace noteoptions {
// The preferences `prefsIID` of the first selected item's document, a
// reference added; nil while nothing is selected.
INoteOptionsPrefs* QueryOptionsPrefs(IZQUnknown* csb, ZQIID prefsIID);
// False (with an assertion) without a layout target or a selected item's
// document; else what the document's status says.
bool16 CanChangeOptions(IZQUnknown* csb);
} // namespace noteoptions
