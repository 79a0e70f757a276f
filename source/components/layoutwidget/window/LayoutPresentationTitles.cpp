// The titles of layout windows: each window of a document is titled with the
// document's name and its view's zoom, numbered when the document shows in
// several windows, with the GPU preview and the document's status marks.
#include "window/LayoutPresentation.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutRenderer.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/includes/ZQRealHelpers.h"
#include "utils/ScreenResolution.h"
#include "doc/document.h"
#include "doc/document_status.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "runtime/zq_string.h"
#include "session/locale.h"
#include "session/service_registry.h"
#include "toolkit/ql_utils.h"
#include "widgets/control_view.h"
#include "widgets/panel_control_data.h"
#include "widgets/panorama.h"
#include "win/story_view_utils.h"
#include "win/window_title_provider.h"

namespace {

ZQString Translated(const char* key) {
    ZQString text;
    text.SetKey(key);
    text.Translate();
    return text;
}

// The zoom of the window's layout view in percent, as text; none when the
// window has no panel, control data or panorama.
std::optional<ZQString> ZoomText(IDocumentPresentation* window) {
    // The panel is only tested for presence; the zoom itself comes from the window's layout
    // control data.
    InterfacePtr<IPanelControlData> panel(window, IID_IPANELCONTROLDATA);
    Utils<ILayoutUIUtils> layoutUtils;
    if (!panel || !layoutUtils) return std::nullopt;
    InterfacePtr<ILayoutControlData> controlData(layoutUtils->QueryLayoutControlDataOfWindow(window));
    InterfacePtr<IPanorama> panorama(controlData.get(), IID_IPANORAMA);
    if (!panorama) return std::nullopt;
    InterfacePtr<IControlView> view(controlData.get(), IID_ICONTROLVIEW);
    // The scale is relative to screen pixels, so it is brought back to points before it becomes a
    // percentage. A scale of 2 on a screen with twice kPointsPerInch gives 2 * 0.5 * 100 = 100.
    ZQReal percent = panorama->GetXScaleFactor(1) * kPointsPerInch / ScreenResolution(view.get()) * 100.0;
    const ZQReal osScale = view ? QV::os_utils::GetViewScaleFactorReal(view.get()) : 1.0;
    // The view's system scale factor multiplies the result: 100 at a factor of 1.5 is shown as
    // 150.
    if (osScale != 1.0) percent *= osScale;
    ZQString text;
    // Rounds to the nearest whole percent, halves upward: 66.67 becomes 67 and 66.5 also becomes
    // 67.
    text.AppendNumber(ZQRealToInt32(std::floor(percent + 0.5)));
    return text;
}

// Whether the window's layout view draws on the GPU and has not fallen back
// to the processor.
bool DrawsOnGPU(IDocumentPresentation* window) {
    Utils<ILayoutUIUtils> layoutUtils;
    InterfacePtr<ILayoutControlData> controlData(layoutUtils ? layoutUtils->QueryLayoutControlDataOfWindow(window)
                                                             : nullptr);
    InterfacePtr<ILayoutRenderer> renderer(controlData.get(), IID_ILAYOUTRENDERER);
    return renderer && renderer->IsGPUActive() && !renderer->HasFallenBackToCPU();
}

// Every provider of the window-title service may change the two titles.
void LetProvidersAdjust(IDocumentPresentation* window, ZQString& shortTitle, ZQString& fullTitle) {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IServiceRegistry> registry(session, IID_ISERVICEREGISTRY);
    if (!registry) return;
    const int32 count = registry->GetServiceProviderCount(kWindowTitleProviderService);
    // Providers run in registry order on the same two strings, so a later one sees what the
    // earlier ones changed.
    for (int32 n = 0; n < count; ++n) {
        InterfacePtr<IZQUnknown> provider(registry->QueryNthServiceProvider(kWindowTitleProviderService, n));
        InterfacePtr<IWindowTitleProvider> titles(provider.get(), IID_IWINDOWTITLEPROVIDER);
        if (titles) titles->AdjustTitles(window, shortTitle, fullTitle);
    }
}

// The status and modified marks, decided by the document and the locale.
void AddStatusMarks(IDocumentPresentation* window, IDocument* document, ZQString& shortTitle, ZQString& fullTitle) {
    InterfacePtr<IDocumentStatus> status(document, IID_IDOCUMENTSTATUS);
    // Only the high byte of the locale word takes part in the choice.
    const uint16 featureSet = WLocaleSetting::GetLocale().GetLocaleWord() & 0xff00;
    // For these two feature sets the document's status must ask for the marks. Without that the
    // function leaves here, so the modified mark and the window's modified state are skipped as
    // well.
    if ((featureSet == 0xff00 || featureSet == 0x0200) && !(status && status->GetStatusMarksApply())) return;
    const char* form = nullptr;
    // One status mark at most, the first that applies: a converted document that is also read-only
    // shows only the converted mark.
    if (status && status->IsConverted())
        form = "^1 [Converted]";
    else if (status && status->IsReadOnly())
        form = "^1 [Read-Only]";
    else if (document->HasMissingPlugIns())
        form = "^1 [Missing Plugins]";
    if (form) {
        // The pattern is translated before the title goes in for ^1, so a translation may place
        // its words on either side of the title. The short title gets no status mark.
        ZQString marked = Translated(form);
        StringUtils::ReplaceStringParameters(&marked, fullTitle);
        fullTitle = marked;
    }
    // The modified mark comes after the status pattern has been filled, so it is added to the
    // finished full title and not wrapped inside the pattern.
    if (document->IsModified()) {
        const ZQString mark("*");
        shortTitle.Insert(mark);
        fullTitle.Insert(mark);
        window->ChangeDocumentModifiedState(1);
    }
}

// Titles one window; `number` 0 leaves it unnumbered. A window without a
// document keeps its titles.
void TitleWindow(IDocumentPresentation* window, int32 number) {
    IDocument* document = window ? window->GetDocument() : nullptr;
    if (!document) return;
    const bool numbered = number > 0;
    Utils<IStoryViewUtils> storyViews;
    const bool storyView = storyViews && storyViews->IsStoryViewShowing(window);

    const ZQString name(document->GetName());
    ZQString numberText;
    // Stays empty for an unnumbered window; the patterns chosen for that case are the ones without
    // a number.
    if (numbered) numberText.AppendNumber(number);

    ZQString fullTitle;
    // A story view gets no GPU mark, and its renderer is not asked.
    const bool gpuMark = !storyView && DrawsOnGPU(window);
    if (storyView) {
        fullTitle = Translated(numbered ? "(GalleyName with no.)" : "(GalleyName)");
        StringUtils::ReplaceStringParameters(&fullTitle, name, numberText);
    } else if (std::optional<ZQString> zoom = ZoomText(window)) {
        fullTitle = Translated(numbered ? "(DocName at zoom with no.)" : "(DocName at zoom)");
        // The arguments are positional: name, zoom, number. The story view patterns above have no
        // zoom, so there the number comes second.
        StringUtils::ReplaceStringParameters(&fullTitle, name, *zoom, numberText);
    } else {
        fullTitle = name;
    }
    // Both titles start out equal; they can part only in the providers or in the status marks
    // below.
    ZQString shortTitle = fullTitle;

    if (gpuMark) {
        const ZQString mark = Translated("GPUPrvTitle");
        shortTitle.Append(mark);
        fullTitle.Append(mark);
    }
    // Providers work on titles that have the GPU mark but no status marks yet. Running them later
    // would hand them text already wrapped by the status pattern.
    LetProvidersAdjust(window, shortTitle, fullTitle);
    AddStatusMarks(window, document, shortTitle, fullTitle);
    window->SetPresentationLabels(shortTitle, shortTitle, fullTitle);
}

} // namespace

// Reorders the range in place so that the windows with this window's content come first, titles
// those and returns the first window left over. With A1, B1, A2 and this window A1, the range
// becomes A1, A2, B1; A1 is numbered 1, A2 is numbered 2, and the result points at B1.
IDocumentPresentation::PresentationIterator LayoutPresentation::SetTitlesOfSameContent(PresentationIterator begin,
                                                                                       PresentationIterator end) {
    // An empty range has no first window to compare or to title.
    if (begin == end) return end;
    QV_ASSERT_MSG(*begin == static_cast<IDocumentPresentation*>(this), "*begin == this");
    // The predicate is built from this window, which is why this window has to stand first in the
    // range.
    std::unique_ptr<SamePresentationContent> sameContent(CreateSameContentPredicate());
    if (!sameContent) return end;
    // The partition is stable so that numbers follow the order in which the windows were passed.
    // The lambda refers to the predicate instead of copying it, which keeps the predicate's
    // overridden operator and its held reference intact.
    const PresentationIterator middle =
        std::stable_partition(begin, end, [&](IDocumentPresentation* candidate) { return (*sameContent)(candidate); });
    QV_ASSERT_MSG(middle - begin > 0, "middle - begin > 0");
    // A document shown in a single window carries no number; otherwise the numbers start at 1 on
    // each call.
    if (middle - begin == 1) {
        TitleWindow(*begin, 0);
    } else {
        int32 number = 1;
        for (PresentationIterator it = begin; it != middle; ++it) TitleWindow(*it, number++);
    }
    return middle;
}
