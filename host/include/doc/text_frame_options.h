#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Text frame options: what a text frame's options say (ITextFrameOptions,
// 598, on kTextFrameBoss: its number of columns and the gutter between
// them), the options data a dialog reads and changes for several frames at
// once (ITextFrameOptionsData), the utility that applies a data object's
// changes to frames (ITextFrameOptionsUtils, 698) and the suite through
// which a selection serves them (ITextFrameOptionsSuite, 462).
//
// - The data reads frames: each option takes the first frame's value and is
//   mixed when another frame differs. Setting an option marks it changed;
//   the utility applies the changed options only.
// - kSetTextFrameColumnsCmdBoss sets the column count (1 to 40) and the
//   gutter (0 to 1000 points) of its text frames as one step ("Text Frame
//   Options"): a frame's column frames are made or deleted to match, and its
//   story flows through the new ones in order.
// - Main thread only.
#include <optional>
#include <vector>

#include "cmd/command.h"
#include "doc/uid.h"
#include "om/unknown.h"

constexpr ZQIID IID_ITEXTFRAMEOPTIONSSUITE{462};
constexpr ZQIID IID_ITEXTFRAMEOPTIONS{598};
constexpr ZQIID IID_ITEXTFRAMEOPTIONSUTILS{698};
// Host-chosen (text frame options: 0xF1C040-0xF1C04F).
constexpr ZQIID IID_ITEXTFRAMEOPTIONSDATA{0xF1C040};
constexpr ImplementationID kTextFrameOptionsImpl{0xF1C041};
constexpr ImplementationID kTextFrameOptionsDataImpl{0xF1C042};
constexpr ImplementationID kTextFrameOptionsUtilsImpl{0xF1C043};
constexpr ClassID kTextFrameOptionsDataBoss{0xF1C044};
constexpr ClassID kSetTextFrameColumnsCmdBoss{0xF1C045};
constexpr ZQIID IID_ITEXTFRAMECOLUMNSCMDDATA{0xF1C046};
constexpr ImplementationID kSetTextFrameColumnsCmdImpl{0xF1C047};
constexpr ImplementationID kTextFrameColumnsCmdDataImpl{0xF1C048};

constexpr int32 kMaxTextColumns = 40;
constexpr ZQReal kMaxTextGutter = 1000;

class ITextFrameOptions : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITEXTFRAMEOPTIONS;
    virtual int32 GetColumnCount() const = 0;
    virtual ZQReal GetGutter() const = 0;
};

enum TextFrameOption : int32 { kColumnCountOption = 0, kGutterOption, kTextFrameOptionCount };
enum TextFrameOptionState : int32 { kOptionUntouched = 0, kOptionMixed = 1, kOptionChanged = 2 };

class ITextFrameOptionsData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITEXTFRAMEOPTIONSDATA;
    // Reads the options of the text frames of `frames` (other items are
    // passed by); false, with every option untouched, when there is none.
    virtual bool16 ReadFrom(const UIDList& frames) = 0;
    virtual int32 GetState(int32 option) const = 0;
    virtual ZQReal GetValue(int32 option) const = 0;
    // Marks the option changed with `value`.
    virtual void SetValue(int32 option, ZQReal value) = 0;
};

class ITextFrameOptionsUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITEXTFRAMEOPTIONSUTILS;
    // Applies the changed column options (count, gutter) of `data` to the
    // text frames of `frames`, as one command. kSuccess also when nothing
    // is changed or no frame is given (nothing is done then).
    virtual ErrorCode ApplyColumnOptions(const UIDList& frames, ITextFrameOptionsData* data) = 0;
};

// The command's data: what it sets (each optional).
class ITextFrameColumnsCmdData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITEXTFRAMECOLUMNSCMDDATA;
    virtual void Set(std::optional<int32> count, std::optional<ZQReal> gutter) = 0;
    virtual std::optional<int32> GetCount() const = 0;
    virtual std::optional<ZQReal> GetGutter() const = 0;
};

// The selection's text frame options.
class ITextFrameOptionsSuite : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITEXTFRAMEOPTIONSSUITE;
    // Whether some selected item is a text frame.
    virtual bool16 CanApplyTextFrameOptions() = 0;
    // The column count and gutter of each selected text frame, in order.
    virtual void GetColumnInfo(std::vector<int32>* counts, std::vector<ZQReal>* gutters) = 0;
    // Fills `data` from the selected text frames; false without any.
    virtual bool16 ReadOptions(ITextFrameOptionsData* data) = 0;
    // Applies every option `data` marks changed to the selected text frames.
    virtual ErrorCode ApplyOptions(ITextFrameOptionsData* data) = 0;
    // Applies the column options alone.
    virtual ErrorCode ApplyColumnOptions(ITextFrameOptionsData* data) = 0;
};
QVHOST_PUBLIC_END
