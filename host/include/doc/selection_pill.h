#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Selection pills: a coloured label that a service of the host puts above
// certain text frames (a frame filled by a content service, say). The
// session's pill service answers, for a frame, whether it has a
// pill, the pill's colour, and the picture and word it shows. The host
// answers from the document: a text frame's "pill": {"color": [r, g, b]
// (0 to 1), "text": "...", "icon": "picture.png" (beside the document, may
// be left out)} in the document file.
//
// Main thread only.
#include <vector>

#include "doc/uid.h"
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/qvfile.h"
#include "runtime/zq_string.h"

constexpr ZQIID IID_ISELECTIONPILLSERVICE{147746};
// Host-chosen (selection pills: 211115-211119).
constexpr ZQIID IID_ISELECTIONPILLDATA{211115};
constexpr ImplementationID kSelectionPillDataImpl{211116};
constexpr ImplementationID kSelectionPillServiceImpl{211117};

// IID_ISELECTIONPILLDATA on text frames (persistent, undone with the frame).
class ISelectionPillData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISELECTIONPILLDATA;
    // A frame has a pill once its colour is set. `iconPath` is as the
    // document gives it: relative to the document's folder ("" for none).
    virtual void Set(const std::vector<ZQReal>& color, const std::string& text, const std::string& iconPath) = 0;
    virtual void Clear() = 0;
    virtual bool16 HasPill() const = 0;
    virtual std::vector<ZQReal> GetColor() const = 0;
    virtual std::string GetText() const = 0;
    virtual std::string GetIconPath() const = 0;
};

// IID_ISELECTIONPILLSERVICE on the session.
class ISelectionPillService : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISELECTIONPILLSERVICE;
    // The pill's colour as red, green and blue (0 to 1).
    virtual void GetPillColor(std::vector<ZQReal>& color, const UIDRef& frame) = 0;
    // Whether the frame has a pill.
    virtual bool HasPill(const UIDRef& frame) = 0;
    // The pill's word (`text`) and picture file (`icon`); true when the
    // picture file is to be used.
    virtual bool16 GetPillIconAndText(const UIDRef& frame, QVFile& icon, ZQString& text) = 0;
};
QVHOST_PUBLIC_END
