#pragma once
// The resize of page items by their handles, with one addition for text
// frames: a Command-drag of a text frame's handle with a selection tool
// scales the frame (and its text) instead of resizing it, about the handle
// opposite the dragged one. The press is handed to a scale tracker filled
// with the items and the handle, which then tracks on its own; every other
// press resizes as the generic resize does.
#include "tracking/GenericItemResizeTracker.h"

class TextBBoxResizeTracker : public GenericItemResizeTracker {
public:
    explicit TextBBoxResizeTracker(IZQUnknown* boss);
    bool16 BeginTracking(IEvent* event) override;

private:
    // Hands the press to a scale tracker; true when that tracker runs.
    bool StartScaling(IEvent* event);
};
