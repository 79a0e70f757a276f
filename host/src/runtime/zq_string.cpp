// The host's UI strings, their parameters and the translation table.
#include "runtime/zq_string.h"

#include <algorithm>
#include <map>
#include <mutex>
#include "testkit/hooks/runtime/zq_string.h"

namespace {

// The host's English texts of the keys its plug-ins use. A key that is its
// own English text needs no entry.
const std::map<std::string, std::string>& EnglishTexts() {
    static const std::map<std::string, std::string> texts = {
        // Tips over the badges of page items.
        {"kZorbePurchaseCartTip", "Buy this asset from Zorbe"},
        {"kZorbeItemInSyncTip", "This asset is licensed and up to date"},
        {"$$$/Tip/MissingFontToolTip", "The font of this field is missing"},
        // Window titles: ^1 document name, ^2 zoom percent, ^3 window number.
        {"(DocName at zoom)", "^1 @ ^2%"},
        {"(DocName at zoom with no.)", "^1:^3 @ ^2%"},
        // Story windows: ^1 document name, ^2 window number.
        {"(GalleyName)", "^1: Story"},
        {"(GalleyName with no.)", "^1:^2: Story"},
        {"GPUPrvTitle", " (GPU Preview)"},
        // A creation tool pressed on a hidden or locked layer: ^1 the layer's name.
        {"ActiveLayerHiddenLockedAlert",
         "The layer \"^1\" is hidden or locked. Show and unlock it to put the new item on it?"},
        // The warnings before groups that carry effects are ungrouped.
        {"kUngroupingOneGroupWithEffectsAppliedAlert",
         "The group has effects applied to it. Ungrouping it removes them from the group."},
        {"kUngroupingMultipleGroupsWithEffectsAppliedAlert",
         "Some of the groups have effects applied to them. Ungrouping them removes those effects."},
    };
    return texts;
}

struct Table {
    std::mutex mutex;
    std::map<std::string, WideString> overrides;
};

Table& TheTable() {
    static Table table;
    return table;
}

} // namespace

void ZQString::SetKey(const std::string& key, int32) {
    fKey = key;
    fText = qvh::FromUTF8(key);
    fTranslatable = true;
    fTranslated = false;
}

void ZQString::Translate() {
    if (!fTranslatable || fTranslated) return;
    fTranslated = true;
    if (fKey.empty()) return;
    if (const WideString* text = qvh::FindTranslation(fKey)) fText = *text;
}

void ZQString::AppendNumber(int64_t number) { fText += qvh::FromUTF8(std::to_string(number)); }

void ZQString::Insert(const ZQString& other, int32 position, int32 count) {
    const size_t at = position < 0 ? 0 : std::min(static_cast<size_t>(position), fText.size());
    const size_t n = count < 0 ? 0 : std::min(static_cast<size_t>(count), other.fText.size());
    fText.insert(at, other.fText, 0, n);
}

void StringUtils::ReplaceStringParameters(ZQString* text, const ZQString& p1, const ZQString& p2,
                                          const ZQString& p3) {
    if (!text) return;
    const WideString& in = text->GetText();
    WideString out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == u'^' && i + 1 < in.size() && in[i + 1] >= u'1' && in[i + 1] <= u'3') {
            const ZQString& p = in[i + 1] == u'1' ? p1 : (in[i + 1] == u'2' ? p2 : p3);
            out += p.GetText();
            ++i;
        } else {
            out += in[i];
        }
    }
    text->SetText(std::move(out));
}

const WideString* qvh::FindTranslation(const std::string& key) {
    Table& table = TheTable();
    {
        std::lock_guard<std::mutex> lock(table.mutex);
        auto it = table.overrides.find(key);
        if (it != table.overrides.end()) return &it->second;
    }
    // The English texts, converted once each and kept for the process.
    static std::mutex englishMutex;
    static std::map<std::string, WideString> english;
    std::lock_guard<std::mutex> lock(englishMutex);
    auto known = english.find(key);
    if (known != english.end()) return &known->second;
    auto text = EnglishTexts().find(key);
    if (text == EnglishTexts().end()) return nullptr;
    return &english.emplace(key, qvh::FromUTF8(text->second)).first->second;
}

qvh::test::ScopedTranslation::ScopedTranslation(std::string key, const std::string& text) : fKey(std::move(key)) {
    Table& table = TheTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = table.overrides.find(fKey);
    if (it != table.overrides.end()) {
        fHadPrevious = true;
        fPrevious = it->second;
    }
    table.overrides[fKey] = qvh::FromUTF8(text);
}

qvh::test::ScopedTranslation::~ScopedTranslation() {
    Table& table = TheTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    if (fHadPrevious)
        table.overrides[fKey] = fPrevious;
    else
        table.overrides.erase(fKey);
}
