// The layout utility service: the kinds and the lists of a document's
// hyperlink destinations, and the last multi-column text frame of a story
// that the layout views show.
#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "public/interfaces/ILayoutControlData.h"
#include "utils/LayoutUIUtilsImpl.h"
#include "doc/database.h"
#include "doc/doc_utils.h"
#include "doc/document.h"
#include "doc/hyperlinks.h"
#include "doc/page_item.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "session/usage_log.h"
#include "widgets/control_view.h"
#include "widgets/widget_data.h"

namespace {

// The components of a URI reference: scheme ":" ["//" authority] path ["?"
// query] ["#" fragment], split as the generic syntax splits them.
struct URIParts {
    std::string scheme, authority, path, query, fragment;
};

// False when the text has no scheme or its scheme is malformed: such a text
// is no URI a destination could open.
bool ParseURI(const std::string& text, URIParts* parts) {
    // A colon ends a scheme only when it comes before the first '/', '?' or '#', so "a/b:c" has
    // none. Refusing a colon at position 0 also guarantees that scheme[0] below exists.
    const size_t colon = text.find(':');
    const size_t stop = text.find_first_of("/?#");
    if (colon == std::string::npos || colon == 0 || (stop != std::string::npos && stop < colon)) return false;
    const std::string scheme = text.substr(0, colon);
    // The casts to unsigned char matter: the character functions are undefined for negative char
    // values, which bytes outside ASCII can be.
    if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return false;
    for (char c : scheme)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    // Built in a local and moved out at the end, so a failed parse leaves the caller's parts
    // untouched.
    URIParts result;
    result.scheme = scheme;
    std::string rest = text.substr(colon + 1);
    // The fragment is cut before the query is looked for, because a '?' after '#' belongs to the
    // fragment: "p#f?x" has the fragment "f?x" and no query.
    const size_t hash = rest.find('#');
    if (hash != std::string::npos) {
        result.fragment = rest.substr(hash + 1);
        rest.resize(hash);
    }
    const size_t question = rest.find('?');
    if (question != std::string::npos) {
        result.query = rest.substr(question + 1);
        rest.resize(question);
    }
    // Only a leading "//" introduces an authority. The search starts at 2 to step over those
    // slashes; with no further slash the authority takes the rest and the path is empty.
    if (rest.rfind("//", 0) == 0) {
        const size_t slash = rest.find('/', 2);
        result.authority = rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
        rest = slash == std::string::npos ? std::string() : rest.substr(slash);
    }
    result.path = rest;
    *parts = std::move(result);
    return true;
}

std::string ToLower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A destination that lacks the interface counts as not excluded.
bool IsExcluded(IZQUnknown* destination) {
    InterfacePtr<IHyperlinkDestinationExcluded> excluded(destination, IID_IHYPERLINKDESTINATIONEXCLUDED);
    return excluded && excluded->IsExcluded();
}

// The destination kind a listing mode keeps (0: any kind).
uint32 KindOfMode(uint32 mode) {
    // A non-zero result also makes FillHyperlinkDestinationList drop repeated names.
    switch (mode) {
        case kHyperlinkListURLs: return kHyperlinkKindURL;
        case kHyperlinkListMail: return kHyperlinkKindMail;
        case kHyperlinkListFiles: return kHyperlinkKindFileURL;
        default: return 0;
    }
}

// Whether a listing mode keeps a destination with this flag.
bool ModeKeepsFlag(uint32 mode, bool flag) {
    // The three modes that select by kind also require a clear flag. An unknown mode keeps
    // nothing, so its list stays empty.
    switch (mode) {
        case kHyperlinkListFlagClear:
        case kHyperlinkListURLs:
        case kHyperlinkListMail:
        case kHyperlinkListFiles: return !flag;
        case kHyperlinkListFlagSet: return flag;
        case kHyperlinkListAll: return true;
        default: return false;
    }
}

} // namespace

// --- Kinds --------------------------------------------------------------------

bool IsPlainMailtoURI(const std::string& text) {
    URIParts parts;
    // The scheme is compared as written, so "MAILTO:" fails here; ClassifyHyperlinkURL lowers the
    // text before it asks.
    if (!ParseURI(text, &parts) || parts.scheme != "mailto") return false;
    const size_t n = parts.query.size();
    if (n == 0) return true;
    // "subject=" is 8 characters long, so a shorter query cannot match; exactly 8, an empty
    // subject, passes. Any '&' counts as the start of another parameter.
    if (n < 8) return false;
    if (parts.query.find('&') != std::string::npos) return false;
    return parts.query.compare(0, 8, "subject=") == 0;
}

// URL is the fallback kind: it covers a null destination, text that does not parse, other schemes,
// and a mailto with other parameters, such as "mailto:x?cc=y".
uint32 ClassifyHyperlinkURL(IHyperlinkDestination* destination) {
    const std::string url = ToLower(destination ? destination->GetURL() : std::string());
    URIParts parts;
    if (ParseURI(url, &parts)) {
        if (parts.scheme == "file") return kHyperlinkKindFileURL;
        if (parts.scheme == "mailto" && IsPlainMailtoURI(url)) return kHyperlinkKindMail;
    }
    return kHyperlinkKindURL;
}

uint32 LayoutUIUtilsImpl::GetHyperlinkDestinationKind(IHyperlinkDestination* destination, int16 flag) {
    if (!destination) return kHyperlinkKindUnknown;
    const std::string type = destination->GetTypeName();
    if (type == "Unknown") return kHyperlinkKindUnknown;
    if (type == "Text anchor") return IsExcluded(destination) ? kHyperlinkKindExcludedTextAnchor : kHyperlinkKindTextAnchor;
    if (type == "Page" || type == "External Page") return kHyperlinkKindPage;
    if (type == "URL") {
        // With a non-zero `flag`, a destination whose own flag is clear gets this kind before its
        // URL is looked at. Passing 0 asks for the classification regardless.
        if (!destination->GetDestinationFlag() && flag != 0) return kHyperlinkKindURLFlagClear;
        return ClassifyHyperlinkURL(destination);
    }
    QV_ASSERT_FAIL("kFalse");
    return kHyperlinkKindUnrecognised;
}

// --- Lists ------------------------------------------------------------------------

void LayoutUIUtilsImpl::FillHyperlinkDestinationList(IStringListData* control, IDataBase* database,
                                                     UIDList* destinations, const ClassIDList* classFilter,
                                                     uint32 mode, bool16 sort) {
    // Each string added to the control is paired with one UID appended to `destinations`, in the
    // same order. Neither is cleared first, so a caller who maps rows to UIDs by position must
    // pass both in step.
    if (!control || !database || !destinations) return;
    InterfacePtr<IHyperlinkDestinationSet> set(UIDRef(database, database->GetRootUID()),
                                               IID_IHYPERLINKDESTINATIONSET);
    if (!set || set->GetCount() == 0) return;
    const uint32 wantedKind = KindOfMode(mode);
    Utils<ILayoutUIUtils> utils;

    // Names and UIDs are gathered as pairs so that sorting cannot separate them.
    std::vector<std::pair<UID, std::string>> entries;
    for (int32 i = 0; i < set->GetCount(); ++i) {
        const UID uid = set->GetNthDestinationUID(i);
        // A null filter admits every class, an empty one admits none.
        if (classFilter &&
            std::find(classFilter->begin(), classFilter->end(), database->GetClass(uid)) == classFilter->end())
            continue;
        InterfacePtr<IHyperlinkDestination> destination(UIDRef(database, uid), IID_IHYPERLINKDESTINATION);
        if (!destination || IsExcluded(destination.get())) continue;
        if (!ModeKeepsFlag(mode, destination->GetDestinationFlag())) continue;
        if (wantedKind != 0 &&
            (!utils || utils->GetHyperlinkDestinationKind(destination.get(), 0) != wantedKind))
            continue;
        std::string name;
        // These modes show the path alone: the recipient of a mailto, or a file's path without its
        // host. The URL is parsed in its original case, and a failed parse would leave the name
        // empty.
        if (mode == kHyperlinkListMail || mode == kHyperlinkListFiles) {
            URIParts parts;
            if (ParseURI(destination->GetURL(), &parts)) name = parts.path;
        } else if (mode == kHyperlinkListURLs) {
            name = destination->GetURL();
        } else {
            name = destination->GetName();
        }
        entries.emplace_back(uid, std::move(name));
    }
    // The order is by byte value, so "B" comes before "a". Equal names keep the order of the set.
    if (sort)
        std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    for (auto& [uid, name] : entries) {
        // In the modes that select by kind, only the first destination of a name is listed, and
        // the UIDs of later ones are left out too. The control is asked, so strings it held before
        // the call count as well.
        if (wantedKind != 0 && control->FindString(name) != IStringListData::kNotFound) continue;
        control->AddString(name, IStringListData::kAtEnd, 0, 0);
        destinations->Append(uid);
    }
}

// --- Multi-column frames ---------------------------------------------------------

UID LayoutUIUtilsImpl::GetVisibleMultiColumnFrames(IControlView* view, IFrameList* frameList, UIDList* frames,
                                                   int32* maxIndex) {
    // `frames` is added to, not replaced: entries before `start` are the caller's and are never
    // filtered or considered for the result.
    UIDList local;
    UIDList& found = frames ? *frames : local;
    const int32 start = found.Length();
    const UIDList spreads = GetSpreadsInView(view);
    Utils<ITextFrameUtils> textFrames;
    if (textFrames && spreads.GetDataBase()) {
        if (found.GetDataBase() == nullptr && found.IsEmpty()) found = UIDList(spreads.GetDataBase());
        for (int32 i = spreads.Length() - 1; i >= 0; --i) textFrames->AppendMultiColumnFrames(spreads.GetRef(i), &found);
    }
    UID result = kInvalidUID;
    int32 best = -1;
    if (frameList) {
        IDataBase* database = found.GetDataBase();
        // Walking backwards keeps the indexes still to visit valid when an entry is removed: with
        // entries 2 to 4, removing 3 shifts only the old 4, already visited.
        for (int32 i = found.Length() - 1; i >= start; --i) {
            InterfacePtr<IHierarchy> hierarchy(found.GetRef(i), IID_IHIERARCHY);
            if (!hierarchy) {
                ISession* session = GetExecutionContextSession();
                InterfacePtr<IUsageLogService> usage(session, IID_IUSAGELOGSERVICE);
                if (usage && usage->IsLoggingOn())
                    usage->Log("CrashReporter", "QV-4259419",
                               "IHierarchy interface query failed for MultiColumnTextFrame - BossType: " +
                                   std::to_string(database ? database->GetClass(found.At(i)).Get() : 0) +
                                   ", UID: " + std::to_string(found.At(i).Get()),
                               0);
                found.Remove(i);
                continue;
            }
            // A frame is placed by its first child's index in the frame list. The value 0xFFFFFFFF
            // means the list does not hold it, and the frame is dropped; this must be tested
            // before the cast, which would turn it into -1.
            const uint32 index = frameList->GetFrameIndex(hierarchy->GetChildUID(0));
            if (index == 0xFFFFFFFFu) {
                found.Remove(i);
                continue;
            }
            if (static_cast<int32>(index) > best) {
                best = static_cast<int32>(index);
                result = found.At(i);
            }
        }
    }
    // Without a frame list nothing is filtered: `frames` still receives what was found, but the
    // result is kInvalidUID and the index -1.
    if (maxIndex) *maxIndex = best;
    return result;
}

UID LayoutUIUtilsImpl::GetLastVisibleMultiColumnFrameUID(IControlView* view, IFrameList* frameList, UIDList* frames) {
    // Without a view, the search covers the layout views of all windows on the frame list's own
    // document.
    if (view) return GetVisibleMultiColumnFrames(view, frameList, frames, nullptr);
    if (!frameList) return kInvalidUID;
    IDataBase* database = frameList->GetDataBase();
    if (!database) return kInvalidUID;
    InterfacePtr<IDocumentWindowList> windows(UIDRef(database, database->GetRootUID()), IID_IDOCUMENTWINDOWLIST);
    if (!windows) return kInvalidUID;
    UID result = kInvalidUID;
    int32 best = -1;
    bool anyWindow = false;
    for (int32 w = 0; w < windows->GetWindowCount(); ++w) {
        InterfacePtr<IZQUnknown> window(windows->QueryNthWindow(w));
        InterfacePtr<ILayoutControlData> controlData(QueryLayoutControlDataOfWindow(window.get()));
        InterfacePtr<IControlView> windowView(controlData.get(), IID_ICONTROLVIEW);
        if (!windowView) continue;
        anyWindow = true;
        int32 index = -1;
        // Frames from successive windows accumulate in `frames`, each call filtering only what it
        // added itself.
        const UID frame = GetVisibleMultiColumnFrames(windowView.get(), frameList, frames, &index);
        // Windows giving 3, 7 and -1 yield the frame at 7. On a tie the earlier window's frame
        // stays.
        if (index > best) {
            best = index;
            result = frame;
        }
    }
    if (anyWindow && best >= 0) QV_ASSERT_MSG(result != kInvalidUID, "t_lastVisibleMCFUID != kInvalidUID");
    return result;
}
