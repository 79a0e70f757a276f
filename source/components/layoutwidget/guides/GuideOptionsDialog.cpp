/*
 * Fills the two fields of the guide options dialog from the selected guides and turns their text
 * back into guide options. FrontGuideSuite finds the guides through the front view's selection,
 * and ReadOptions is the one parser for both fields. Validation and applying each read the fields
 * afresh and keep no parsed result between them, so both follow the same rules.
 */
#include "guides/GuideOptionsDialog.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "doc/database.h"
#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/swatches.h"
#include "om/utils.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "sel/guide_suite.h"
#include "sel/selection.h"
#include "widgets/control_view.h"
#include "widgets/widget_data.h"

QV_REGISTER_IMPLEMENTATION(GuideOptionsDialogController, kGuideOptionsDialogControllerImpl)

namespace {

// The selection's guide suite of the front view, when guides are selected.
InterfacePtr<IGuideSuite> FrontGuideSuite(IDataBase** db = nullptr) {
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IControlView> view(layout ? layout->QueryFrontView() : nullptr);
    Utils<ISelectionUtils> selections;
    InterfacePtr<ISelectionManager> manager(selections && view ? selections->QueryViewSelectionManager(view.get()) : nullptr);
    InterfacePtr<IGuideSuite> suite(manager ? static_cast<IGuideSuite*>(manager->QuerySuite(IID_IGUIDESUITE)) : nullptr);
    // Handed out before the suite is tested, so a caller can look up swatches even when no suite
    // is returned.
    if (db) *db = manager ? manager->GetDataBase() : nullptr;
    if (!suite || !suite->IsEnabled()) return InterfacePtr<IGuideSuite>();
    return suite;
}

// Text of blanks only becomes empty. Once a first other character is found, the search for the
// last one cannot fail.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A missing widget reads as an empty field, which ReadOptions takes as "leave this option alone".
std::string FieldText(IDialogController* c, const WidgetID& widget) {
    InterfacePtr<ITextControlData> text(c ? c->FindWidget(widget) : nullptr, IID_ITEXTCONTROLDATA);
    return text ? text->GetString() : std::string();
}

void SetFieldText(IDialogController* c, const WidgetID& widget, const std::string& value) {
    InterfacePtr<ITextControlData> text(c ? c->FindWidget(widget) : nullptr, IID_ITEXTCONTROLDATA);
    if (text) text->SetString(value);
}

constexpr const char* kDefaultColorName = "Default";

} // namespace

namespace guides {

// `out` and `why` must not be null. On false, `out` may be half filled, since the threshold is
// stored before the colour is checked, so callers must not use it.
bool ReadOptions(const std::string& thresholdText, const std::string& colorText, IDataBase* db, OptionsText* out,
                 std::string* why) {
    *out = OptionsText{};
    std::string threshold = Trimmed(thresholdText);
    // One percent sign is dropped, then the blanks before it: "50 %" becomes "50" and is stored as
    // 0.5. A second sign would stay and fail the number test.
    if (!threshold.empty() && threshold.back() == '%') threshold = Trimmed(threshold.substr(0, threshold.size() - 1));
    if (!threshold.empty()) {
        char* end = nullptr;
        const double percent = std::strtod(threshold.c_str(), &end);
        // The number must use up the whole text, so "12abc" is refused. strtod also accepts "inf"
        // and "nan", which the finite test turns away.
        if (!end || *end != '\0' || !std::isfinite(percent)) {
            *why = "the view threshold \"" + thresholdText + "\" is not a number";
            return false;
        }
        // The model's limit is a fraction of the view scale, hence the factor of 100. Both ends of
        // the range are allowed.
        if (percent < 0 || percent > qvh::model::kMaxGuideViewThreshold * 100) {
            *why = "the view threshold must lie between 0 % and 4000 %";
            return false;
        }
        out->setThreshold = true;
        out->threshold = percent / 100.0;
    }
    const std::string color = Trimmed(colorText);
    if (!color.empty()) {
        out->setColor = true;
        // "Default" needs no lookup: the colour keeps the value the reset gave it. The match is
        // exact, including case.
        if (color != kDefaultColorName) {
            InterfacePtr<IDocument> document(db ? static_cast<IDocument*>(db->Instantiate(db->GetRootUID(), IID_IDOCUMENT)) : nullptr);
            InterfacePtr<ISwatchList> swatches(
                document ? static_cast<ISwatchList*>(db->Instantiate(document->GetDocWorkSpace().GetUID(), IID_ISWATCHLIST)) : nullptr);
            out->color = swatches ? swatches->FindSwatch(color) : kInvalidUID;
            // kInvalidUID stands for the default colour, so an unknown name must stop here or it
            // would silently set that colour.
            if (out->color == kInvalidUID) {
                *why = "the document has no swatch \"" + color + "\"";
                return false;
            }
        }
    }
    return true;
}

} // namespace guides

void GuideOptionsDialogController::InitializeDialogFields(IActiveContext*) {
    IDataBase* db = nullptr;
    InterfacePtr<IGuideSuite> suite = FrontGuideSuite(&db);
    // Exactly one entry is taken as the value all selected guides share. A single threshold of 0.5
    // shows as 50.
    std::vector<ZQReal> thresholds;
    std::vector<UID> colors;
    if (suite) {
        suite->GetViewThresholds(thresholds);
        suite->GetColors(colors);
    }
    // Mixed values, or a threshold of nothing, show as an empty field.
    if (thresholds.size() == 1 && std::abs(thresholds[0]) >= 1e-8) SetTextValue(kGuideThresholdWidgetID, thresholds[0] * 100);
    else SetFieldText(this, kGuideThresholdWidgetID, "");
    std::string colorName;
    // One colour without a swatch shows as "Default", the same word ReadOptions accepts. With
    // several colours or none the name stays empty.
    if (colors.size() == 1) {
        colorName = kDefaultColorName;
        InterfacePtr<ISwatch> swatch(db && colors[0] != kInvalidUID ? static_cast<ISwatch*>(db->Instantiate(colors[0], IID_ISWATCH)) : nullptr);
        if (swatch) colorName = swatch->GetName();
    }
    SetFieldText(this, kGuideColorWidgetID, colorName);
}

WidgetID GuideOptionsDialogController::ValidateDialogFields(IActiveContext*) {
    IDataBase* db = nullptr;
    // Called only for the database; the suite it returns is dropped.
    FrontGuideSuite(&db);
    guides::OptionsText options;
    std::string why;
    // A field that cannot be used keeps the dialog open on it.
    if (!guides::ReadOptions(FieldText(this, kGuideThresholdWidgetID), FieldText(this, kGuideColorWidgetID), db, &options, &why))
        return why.find("threshold") != std::string::npos ? kGuideThresholdWidgetID : kGuideColorWidgetID;
    // A zero widget ID reports that no field is at fault.
    return WidgetID{0};
}

void GuideOptionsDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&) {
    IDataBase* db = nullptr;
    InterfacePtr<IGuideSuite> suite = FrontGuideSuite(&db);
    guides::OptionsText options;
    std::string why;
    // Without an enabled suite or with unusable text, no guide is touched.
    if (!suite || !guides::ReadOptions(FieldText(this, kGuideThresholdWidgetID), FieldText(this, kGuideColorWidgetID), db, &options, &why))
        return;
    // One command for both: what a field left empty stays as each guide has it.
    suite->SetGuideOptions(options.setThreshold ? &options.threshold : nullptr, options.setColor ? &options.color : nullptr);
}
