#pragma once
// The tips of the four page navigation buttons: what a press does from where
// the view stands ("Next Page", "Last Spread", "First Master Spread", ...).
#include "widgets/tips.h"

class PageNavigationWidgetTip : public AbstractTip {
public:
    using AbstractTip::AbstractTip;
    ~PageNavigationWidgetTip() override = default;
    ZQString GetTipText() override;
};
