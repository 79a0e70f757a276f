#pragma once
// Where the bar that marks the insertion place of items dropped into a flex
// container goes (the container's inner coordinates): 2 across the
// direction's way, its length that of the place's marker kept between 16
// and 48, centred on the marker and pushed back inside the container. A
// container without places shows a 16-long bar at its centre.
#include "runtime/geometry.h"

namespace flex {

// `marker`: the place's box (nil: the container has no places);
// `childrenAlongY`: the container lays its children out in a column.
ZQRect FlexDropBar(const ZQRect* marker, bool childrenAlongY, const ZQRect& container);

} // namespace flex
