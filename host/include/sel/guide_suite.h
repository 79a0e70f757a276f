#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The guide suite of a selection (506): what the selected ruler guides
// allow, and their options (view threshold and colour).
//
// - On the layout selection it applies (IsEnabled) when guides are
//   selected. The values it reports are those of the selected guides,
//   each value once, in the order of the selection.
// - SetGuideOptions gives every selected guide the threshold and the
//   colour it is given (nil: that option stays as each guide has it), as
//   one command kSetGuideOptionsCmdBoss: one undo step "Guide Options". A
//   threshold outside 0 to kMaxGuideViewThreshold (or not a number), or a
//   colour that is no swatch of the guides' document, changes nothing and
//   answers kFailure with the global error saying why.
// - Main thread only.
#include <vector>

#include "cmd/command.h"
#include "doc/uid.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

constexpr ZQIID IID_IGUIDESUITE{506};
// Host-chosen: the command and its data, and the suite's implementation.
constexpr ClassID kSetGuideOptionsCmdBoss{0xF1E020};
constexpr ZQIID IID_IGUIDEOPTIONSCMDDATA{0xF1E021};
constexpr ImplementationID kSetGuideOptionsCmdImpl{0xF1E022};
constexpr ImplementationID kGuideOptionsCmdDataImpl{0xF1E023};
constexpr ImplementationID kHostGuideSuiteImpl{0xF1E024};

class IGuideSuite : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IGUIDESUITE;
    // Whether the suite applies to the selection (guides are selected).
    virtual bool16 IsEnabled() const = 0;
    virtual void GetViewThresholds(std::vector<ZQReal>& thresholds) const = 0;
    // kInvalidUID stands for the default colour.
    virtual void GetColors(std::vector<UID>& colors) const = 0;
    virtual ErrorCode SetGuideOptions(const ZQReal* threshold, const UID* color) = 0;
};

// The data of kSetGuideOptionsCmdBoss (its item list: the guides).
class IGuideOptionsCmdData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IGUIDEOPTIONSCMDDATA;
    virtual void Set(bool16 setThreshold, ZQReal threshold, bool16 setColor, UID color) = 0;
    virtual bool16 SetsThreshold() const = 0;
    virtual ZQReal GetThreshold() const = 0;
    virtual bool16 SetsColor() const = 0;
    virtual UID GetColor() const = 0;
};
QVHOST_PUBLIC_END
