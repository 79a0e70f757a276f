/*
 * Keeps the reference counts behind a copyable request. Construction and copying take one
 * reference on each non-null object and destruction gives it back, so the view, source and target
 * live at least as long as a request that names them.
 */
#include "images/ImageProcessingRequest.h"

#include "public/interfaces/ILayoutController.h"
#include "imaging/image_import.h"

ImageProcessingRequest::ImageProcessingRequest(const UIDRef& item, ILayoutController* view, IImageReadSource* source,
                                               IProcessedImage* target, uint32_t key)
    : fItem(item), fView(view), fSource(source), fTarget(target), fKey(key) {
    AddReferences();
}

ImageProcessingRequest::ImageProcessingRequest(const ImageProcessingRequest& other)
    : fItem(other.fItem), fView(other.fView), fSource(other.fSource), fTarget(other.fTarget), fKey(other.fKey) {
    AddReferences();
}

ImageProcessingRequest& ImageProcessingRequest::operator=(const ImageProcessingRequest& other) {
    if (this == &other) return *this;
    ImageProcessingRequest copy(other);  // references first, so self-owned objects survive
    ReleaseReferences();
    fItem = copy.fItem;
    fView = copy.fView;
    fSource = copy.fSource;
    fTarget = copy.fTarget;
    fKey = copy.fKey;
    // The local copy drops its own references when it goes out of scope on return, so this request
    // needs a set of its own for the pointers just taken over.
    AddReferences();
    return *this;
}

ImageProcessingRequest::~ImageProcessingRequest() { ReleaseReferences(); }

void ImageProcessingRequest::AddReferences() {
    if (fView) fView->AddRef();
    if (fSource) fSource->AddRef();
    if (fTarget) fTarget->AddRef();
}

void ImageProcessingRequest::ReleaseReferences() {
    if (fView) fView->Release();
    if (fSource) fSource->Release();
    if (fTarget) fTarget->Release();
}
