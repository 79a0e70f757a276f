#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The toolkit theme's colours by ID, for widgets that draw themselves.
//
// One fixed light theme (the same for every view; a nil view
// is allowed). Its colours, red, green, blue from 0 to 1:
//   11024  0.94 0.94 0.94   panel background
//   11028  0.40 0.40 0.40   outline on a light pasteboard
//   11029  0.86 0.86 0.86   pasteboard
//   11040  0.27 0.51 0.86   accent
// Any other ID answers black. Tests may replace a colour with
// qvh::test::SetThemeColor; a new host starts with the table above.
#include "ids/id_type.h"
#include "runtime/geometry.h"

class IControlView;

namespace ql_utils {

struct ThemeColor {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    friend constexpr bool operator==(const ThemeColor&, const ThemeColor&) = default;
};

constexpr uint32 kThemePanelBackgroundColor = 11024;
constexpr uint32 kThemeOutlineColor = 11028;
constexpr uint32 kThemePasteboardColor = 11029;
constexpr uint32 kThemeAccentColor = 11040;

ThemeColor GetThemeColor(uint32 colorID, const IControlView* view);

} // namespace ql_utils

QVHOST_PUBLIC_END
