#pragma once
// The guide options dialog ("Ruler Guides"): the view threshold (a
// percentage of the view scale) and the colour (a swatch of the document,
// by name) of the selected guides.
//
// - It opens with the selected guides' threshold and colour; a field whose
//   guides differ is left empty, and so is a threshold of 0.
// - OK gives the selected guides what a field holds; a field left empty
//   keeps each guide's own value. All of it is one undo step. A threshold
//   that is no number or lies outside 0 % to 4000 %, or a colour no swatch
//   of the document is named, keeps the dialog open with its values.
// - Without guides selected there is nothing to set: the dialog's action
//   is greyed.
// - Main thread only.
#include <string>

#include "doc/uid.h"
#include "ids/id_type.h"
#include "runtime/alloc.h"
#include "session/action_manager.h"
#include "widgets/dialog_controller.h"

constexpr RsrcID kGuideOptionsDialogRsrcID{2000};
constexpr WidgetID kGuideThresholdWidgetID{118882};
constexpr WidgetID kGuideColorWidgetID{118883};

namespace guides {
// What a field's text gives: an empty field leaves the option as it is.
struct OptionsText {
    bool setThreshold = false;
    ZQReal threshold = 0;   // a fraction of the view scale (1.0 is 100 %)
    bool setColor = false;
    UID color{0};           // kInvalidUID: the default colour
};
// Reads the threshold text (a percentage) and the colour text (a swatch's
// name, or "Default") against the swatches of `db`. False, with `why`,
// when either cannot be used.
bool ReadOptions(const std::string& threshold, const std::string& color, IDataBase* db, OptionsText* out,
                 std::string* why);
} // namespace guides

class GuideOptionsDialogController : public CDialogController {
public:
    using CDialogController::CDialogController;
    void InitializeDialogFields(IActiveContext* context) override;
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& widget) override;
};
