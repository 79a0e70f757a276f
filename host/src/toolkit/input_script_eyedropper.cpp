// The played script's eyedropper line: its preferences, the active side of
// the graphic state, and the report of what the tool holds.
#include "input_script_eyedropper.h"

#include <algorithm>
#include <cctype>

#include "sel/eyedropper.h"
#include "session/graphic_state.h"

namespace qvh::detail {
namespace {

// A row names a whole category when attribute and option are both 0, one attribute when attribute
// is set, and one option when option is set.
struct PrefName {
    const char* name;
    ZQIID prefs;
    uint32_t attribute;  // 0: the category itself (or an option)
    uint32_t option = 0;  // an option of the preferences
};
// FindPref lowers only the typed word, so the names here must stay lower case or they can never
// match. The list in Walk's error text repeats them and has to be kept in step by hand.
const PrefName kPrefNames[] = {
    {"stroke", IID_IEYEDROPPERSTROKEPREFS, 0},
    {"fill", IID_IEYEDROPPERFILLPREFS, 0},
    {"object", IID_IEYEDROPPEROBJECTPREFS, 0},
    {"dimensions", IID_IEYEDROPPERDIMENSIONPREFS, 0},
    {"stroke-color", IID_IEYEDROPPERSTROKEPREFS, kStrokeColorAttr},
    {"stroke-tint", IID_IEYEDROPPERSTROKEPREFS, kStrokeTintAttr},
    {"stroke-weight", IID_IEYEDROPPERSTROKEPREFS, kStrokeWeightAttr},
    {"fill-color", IID_IEYEDROPPERFILLPREFS, kFillColorAttr},
    {"fill-tint", IID_IEYEDROPPERFILLPREFS, kFillTintAttr},
    {"left", IID_IEYEDROPPERDIMENSIONPREFS, kDimensionLeftKey},
    {"top", IID_IEYEDROPPERDIMENSIONPREFS, kDimensionTopKey},
    {"width", IID_IEYEDROPPERDIMENSIONPREFS, kDimensionWidthKey},
    {"height", IID_IEYEDROPPERDIMENSIONPREFS, kDimensionHeightKey},
    {"object-transparency", IID_IEYEDROPPEROBJECTPREFS, 0, kObjectBasicsOption},
    {"object-effects", IID_IEYEDROPPEROBJECTPREFS, 0, kObjectEffectsOption},
    {"stroke-transparency", IID_IEYEDROPPERSTROKEPREFS, 0, kStrokeBasicsOption},
    {"stroke-effects", IID_IEYEDROPPERSTROKEPREFS, 0, kStrokeEffectsOption},
    {"fill-transparency", IID_IEYEDROPPERFILLPREFS, 0, kFillBasicsOption},
    {"fill-effects", IID_IEYEDROPPERFILLPREFS, 0, kFillEffectsOption},
    {"content-transparency", IID_IEYEDROPPEROBJECTPREFS, 0, kContentBasicsOption},
    {"content-effects", IID_IEYEDROPPEROBJECTPREFS, 0, kContentEffectsOption},
};

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string Lower(std::string word) {
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
    return word;
}

const PrefName* FindPref(const std::string& word) {
    for (const PrefName& p : kPrefNames)
        if (Lower(word) == p.name) return &p;
    return nullptr;
}

// Walks the words; `apply` is told each setting.
template <typename Apply>
bool Walk(const std::vector<std::string>& words, std::string* why, Apply apply) {
    // Settings are applied as they are read, so when a later word fails, the earlier ones have
    // already reached `apply`. An empty list is valid and applies nothing.
    size_t i = 0;
    while (i < words.size()) {
        const std::string verb = Lower(words[i++]);
        if (verb == "side") {
            // A missing word becomes an empty string, which fails the test below like a wrong one.
            const std::string side = i < words.size() ? Lower(words[i++]) : std::string();
            if (side != "fill" && side != "stroke") {
                if (why) *why = "side wants fill or stroke";
                return false;
            }
            // A null preference marks the side setting; the flag then means fill when true and
            // stroke when false.
            apply(nullptr, side == "fill");
        } else if (verb == "prefs") {
            bool any = false;
            // Pairs are taken until one does not fit, and the outer loop then reads the next word
            // as a verb. For "prefs fill on side stroke", fill is switched on, "side" is no
            // preference name, and the side becomes stroke. For "prefs fill on stroke", the lone
            // last word is rejected as an unknown verb.
            while (i + 1 < words.size() && FindPref(words[i])) {
                const std::string state = Lower(words[i + 1]);
                if (state != "on" && state != "off") break;
                apply(FindPref(words[i]), state == "on");
                i += 2;
                any = true;
            }
            // Without at least one full pair the line is refused, so a bare "prefs" or a misspelt
            // first name is an error.
            if (!any) {
                if (why)
                    *why = "prefs wants NAME on|off pairs (stroke, fill, object, dimensions, fill-color, fill-tint, "
                           "stroke-color, stroke-tint, stroke-weight, left, top, width, height, object-transparency, "
                           "object-effects, stroke-transparency, stroke-effects, fill-transparency, fill-effects, "
                           "content-transparency, content-effects)";
                return false;
            }
        } else {
            // The index has already moved past the verb, so the word to quote, in its typed case,
            // is one back.
            if (why) *why = "wants nothing, prefs NAME on|off... or side fill|stroke, got \"" + words[i - 1] + "\"";
            return false;
        }
    }
    return true;
}

} // namespace

// Runs the same walk with an `apply` that does nothing, so checking and playing cannot disagree
// about the grammar.
bool CheckEyeDropperWords(const std::vector<std::string>& words, std::string* why) {
    return Walk(words, why, [](const PrefName*, bool) {});
}

// The walk's result is dropped: with bad words, the settings before the bad one still take effect
// and the store is described all the same. Call CheckEyeDropperWords first to learn the reason.
std::string PlayEyeDropperWords(const std::vector<std::string>& words) {
    Walk(words, nullptr, [](const PrefName* pref, bool on) {
        if (!pref) return qvh::SetFillSideActive(on);
        InterfacePtr<IEyeDropperPrefs> prefs(qvh::QueryEyeDropperPrefs(pref->prefs));
        if (!prefs) return;
        // The option must be tested first. Option rows also carry attribute 0, so the next test
        // would take "fill-effects" for the whole fill category.
        if (pref->option != 0) prefs->SetOption(pref->option, on ? 1 : 0);
        else if (pref->attribute == 0) prefs->SetOn(on ? 1 : 0);
        else prefs->SetListed(pref->attribute, on ? 1 : 0);
    });
    return qvh::DescribeEyeDropperStore();
}

} // namespace qvh::detail
