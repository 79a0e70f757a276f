#pragma once
// One image to process for one page item in one view: where the rows come
// from (the source's row reader), the image they go into, and the key the
// result is cached under. A request holds one reference to each object.
#include <cstdint>

#include "doc/uid.h"

class ILayoutController;
class IImageReadSource;
class IProcessedImage;

class ImageProcessingRequest {
public:
    ImageProcessingRequest() = default;
    ImageProcessingRequest(const UIDRef& item, ILayoutController* view, IImageReadSource* source,
                           IProcessedImage* target, uint32_t key);
    ImageProcessingRequest(const ImageProcessingRequest& other);
    ImageProcessingRequest& operator=(const ImageProcessingRequest& other);
    virtual ~ImageProcessingRequest();

    const UIDRef& GetItem() const { return fItem; }
    ILayoutController* GetView() const { return fView; }
    IImageReadSource* GetSource() const { return fSource; }
    IProcessedImage* GetTarget() const { return fTarget; }
    uint32_t GetKey() const { return fKey; }

private:
    void AddReferences();
    void ReleaseReferences();

    UIDRef fItem;
    ILayoutController* fView = nullptr;
    IImageReadSource* fSource = nullptr;
    IProcessedImage* fTarget = nullptr;
    uint32_t fKey = 0;
};
