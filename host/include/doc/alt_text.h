#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Alternative text of page items: what a reader that cannot see a frame
// hears instead. Each item keeps where its alt text comes from and, for
// text of its own, the text; a document file gives both ("altText":
// {"source": n, "text": "...", "failed": bool} on an item). Sources: 0 the
// item's own text; 1 to 5 text derived from the item's content (the host
// keeps what the file gives); any other none. "failed" marks own alt text
// that was to be generated and was not.
//
// The show-or-hide preference of the alt-text badges lives on the session's
// and on each document's workspace (not saved with the document); command
// 2059 sets it.
//
// Main thread only.
#include "doc/uid.h"
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/zq_string.h"

constexpr ZQIID IID_IALTTEXTSETTINGS{11381};
constexpr ZQIID IID_IALTTEXTGENERATION{11129};
constexpr ZQIID IID_IALTTEXTTARGET{90625};
constexpr ZQIID IID_IALTTEXTUTILS{11384};
constexpr ZQIID IID_IALTTEXTADORNMENTPREFS{2124};
constexpr ClassID kSetAltTextAdornmentPrefCmdBoss{2059};
// Host-chosen (alt text: 211105-211114).
constexpr ImplementationID kAltTextSettingsImpl{211105};
constexpr ImplementationID kAltTextGenerationImpl{211106};
constexpr ImplementationID kAltTextTargetImpl{211107};
constexpr ImplementationID kAltTextUtilsImpl{211108};
constexpr ImplementationID kAltTextAdornmentPrefsImpl{211109};
constexpr ImplementationID kSetAltTextAdornmentPrefCmdImpl{211110};

// Sources of alt text.
constexpr int32 kAltTextOwnSource = 0;
constexpr int32 kAltTextLastDerivedSource = 5;

// IID_IALTTEXTSETTINGS on page items (persistent, undone with the item).
class IAltTextSettings : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IALTTEXTSETTINGS;
    // Source, text and whether generating it failed.
    virtual void Set(int32 source, const ZQString& text, bool16 generationFailed) = 0;
    virtual int32 GetSource() const = 0;
    virtual bool16 GenerationFailed() const = 0;
    virtual ZQString GetAltText() const = 0;          // the item's own text (source 0)
    // The text the settings hold, whatever their source.
    virtual ZQString GetStoredText() const = 0;
};

// IID_IALTTEXTGENERATION on page items: the state of alt-text generation.
class IAltTextGeneration : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IALTTEXTGENERATION;
    // The item's alt text was to be generated and was not.
    virtual bool16 HasFailed() const = 0;
};

// IID_IALTTEXTTARGET on page items.
class IAltTextTarget : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IALTTEXTTARGET;
    // The item can carry alt text (every item but a guide).
    virtual bool16 CanHaveAltText() const = 0;
};

// IID_IALTTEXTUTILS on the utilities boss.
class IAltTextUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IALTTEXTUTILS;
    // The alt text derived from the item's content (sources 1 to 5);
    // empty for another source.
    virtual ZQString GetDerivedAltText(const UIDRef& item) = 0;
    // The item has alt text by its source (own text or derived text
    // that is not empty).
    virtual bool16 HasAltText(const UIDRef& item) = 0;
};

// 2124 on the session's and every document's workspace.
class IAltTextAdornmentPrefs : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IALTTEXTADORNMENTPREFS;
    virtual bool16 GetShown() const = 0;  // on until set
    virtual void SetShown(bool16 shown) = 0;
};
QVHOST_PUBLIC_END
