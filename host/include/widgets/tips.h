#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Tips: the short text a window shows beside the pointer while it rests on
// something that explains itself (an adornment of a page item, a widget).
// Whatever shows a tip carries ITip on its boss; the window asks it for the
// text when the pointer has rested, and shows the text in its overlay until
// the pointer moves off.
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/zq_string.h"

constexpr ZQIID IID_ITIP{25601};

class ITip : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITIP;
    // s3: the text to show now; empty for none.
    virtual ZQString GetTipText() = 0;
    // s4: whether the tip follows the pointer while it moves over the same
    // thing (its text asked again at each move).
    virtual bool16 UpdateToolTipOnMouseMove() = 0;
    // s5: sets the text a tip of fixed text shows.
    virtual void SetTipText(const ZQString& text) = 0;
    // s6
    virtual ~ITip() = default;
};

// The base of tips: a fixed text, set with SetTipText.
class AbstractTip : public CZQUnknown<ITip> {
public:
    using CZQUnknown::CZQUnknown;
    ZQString GetTipText() override { return fText; }
    bool16 UpdateToolTipOnMouseMove() override { return 0; }
    void SetTipText(const ZQString& text) override { fText = text; }

private:
    ZQString fText;
};
QVHOST_PUBLIC_END
