#pragma once
// The offscreen cache of a layout view (IID_IQLOFFSCREENVIEWPORTCACHE):
// an interface of the host, implemented on the layout widget's boss by
// QLLayoutOffscreenViewPortCache (one offscreen per view, at the view's size
// and effective scale factor) and on the session by the host (the offscreen
// several views share). The operations, the offscreen boss (IOffscreen IID_IOFFSCREEN)
// and its platform bitmap are declared by the host.
#include "gfx/offscreen.h"
