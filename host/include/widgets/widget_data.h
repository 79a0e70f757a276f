#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Data interfaces of text and list widgets (edit boxes, combo boxes, drop-down
// lists): the text a widget shows, its list of strings, which entry is
// selected and the number its text stands for.
//
// Strings are plain UTF-8. The stand-in does not translate
// widget texts, so there is no "translatable" mark on them.
#include <string>

#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

constexpr ZQIID IID_ITEXTCONTROLDATA{1539};
constexpr ZQIID IID_ILISTSELECTIONDATA{1590};
constexpr ZQIID IID_ISTRINGLISTDATA{1591};
constexpr ZQIID IID_ITEXTVALUEDATA{1593};
constexpr ZQIID IID_IWIDGETIDDATA{1671};

// 1539: the text the widget shows (for a combo box, its edit text).
class ITextControlData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITEXTCONTROLDATA;
    virtual std::string GetString() const = 0;
    virtual void SetString(const std::string& text) = 0;
};

// IID_ILISTSELECTIONDATA: the selected entry of a list.
class IListSelectionData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ILISTSELECTIONDATA;
    // The selected index, kNoSelection when none is.
    static constexpr int32 kNoSelection = -1;  // 0xFFFFFFFF as callers read it
    virtual int32 GetSelected() const = 0;
    virtual void Select(int32 index) = 0;
};

// IID_ISTRINGLISTDATA: the strings of a list, in order.
class IStringListData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISTRINGLISTDATA;
    static constexpr int32 kNotFound = -1;  // 0xFFFFFFFF as callers read it
    // Where AddString puts a string: at the end.
    static constexpr int32 kAtEnd = -2;
    virtual int32 Length() const = 0;
    // The string at `index`, "" out of range.
    virtual std::string GetString(int32 index) const = 0;
    // The index of the first entry equal to `text`, kNotFound when none is.
    virtual int32 FindString(const std::string& text) const = 0;
    // Inserts `text` before `position` (kAtEnd, or any position outside the
    // list: at the end). `reserved` and `invalidate` are kept for the callers
    // that pass them (0 and false); they change nothing.
    virtual void AddString(const std::string& text, int32 position, int32 reserved, bool16 invalidate) = 0;
    // Empties the list. Lists that are only read (fakes) keep theirs.
    virtual void Clear(bool16 /*invalidate*/) {}
};

// IID_IWIDGETIDDATA: a widget ID a widget keeps for others (a dialog's panel: the
// button that closed it, for whoever opens the dialog after it).
class IWidgetIDData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IWIDGETIDDATA;
    virtual void Set(const WidgetID& widget) = 0;
    virtual WidgetID Get() const = 0;              // 0 until set
};

// The widgets a dialog's view resource is made of besides panels: a static
// text (its message) and a push button, each showing the text the resource
// gives it (ITextControlData), the button with a subject on which a press is
// told (kButtonPressedMessage on protocol IID_IBOOLEANCONTROLDATA); and the
// dialog's own panel, which keeps a widget ID (IWidgetIDData).
constexpr ClassID kHostStaticTextWidgetBoss{212004};
constexpr ClassID kHostButtonWidgetBoss{212005};
constexpr ClassID kHostDialogPanelBoss{212006};
constexpr ImplementationID kHostTextControlDataImpl{212007};
constexpr ImplementationID kHostWidgetIDDataImpl{212008};
constexpr ZQIID IID_IBOOLEANCONTROLDATA{1538};
constexpr ClassID kButtonPressedMessage{1896};
// The host's OK and Cancel buttons: a press closes their dialog (after the
// press is told, unless what heard it closed the dialog already).
constexpr WidgetID kOKButtonWidgetID{1538};
constexpr WidgetID kCancelButtonWidgetID{1539};

// IID_ITEXTVALUEDATA: the number a text widget's text stands for.
class ITextValueData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITEXTVALUEDATA;
    // The value; `isBlank` (when given) is set when the text is empty and
    // `isValid` when the text is a number. `reserved` is 0 from every caller.
    virtual ZQReal GetTextAsValue(bool16* isBlank, bool16* isValid, int32 reserved) const = 0;
    // Shows `value` as the widget's text (in the widget's own formatting);
    // `notify` tells the change on the widget's subject. Widgets whose
    // value is only read (fakes) keep theirs.
    virtual void SetTextAsValue(ZQReal /*value*/, bool16 /*invalidate*/, bool16 /*notify*/) {}
};
QVHOST_PUBLIC_END
