#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Dialogs: the application's dialog manager (IID 284 on the application's
// boss) makes a dialog from a module's VIEW resource (widgets/view_resource.h);
// the dialog (IDialog on its own boss) holds the widget tree built from it and
// is opened and closed by whoever asked for it.
//
// The stand-in host shows no dialog window: an open dialog is listed by
// qvh::Dialogs::Open() until it is closed, so that a test or a played script
// can see what a user would have been shown. A resource that does not exist,
// or whose tree cannot be built, makes no dialog (nil, with the view build's
// problem recorded).
//
// A dialog's message is the text of the first static text of its tree and
// its buttons are the push buttons of its tree in order (widgets/
// widget_data.h). A person's answer to a modal dialog comes from the
// session's alert script (session/alerts.h), as an alert's does: the entry
// whose text is the dialog's message (or empty) presses the button of its
// number, counted from 1 in tree order. A press is told on the button's
// subject; the OK and Cancel buttons then close their dialog. Waiting for a
// dialog (IDialog::WaitForDialog) takes answers until the dialog closes; a
// dialog no entry answers is cancelled and reported ("unscripted dialog:
// <message>"), so that no wait hangs. Every answer is recorded with the
// alerts (AlertRecord::dialog names the resource).
//
// Main thread only.
#include <string>
#include <vector>

#include "ids/id_type.h"
#include "om/unknown.h"
#include "widgets/view_resource.h"

class IControlView;
class IWindow;

constexpr ZQIID IID_IDIALOGMGR{284};
// Host-chosen numbers (dialogs: 211300-211309).
constexpr ZQIID IID_IDIALOG{211300};
constexpr ClassID kDialogBoss{211301};
constexpr ImplementationID kDialogImpl{211302};
constexpr ImplementationID kDialogMgrImpl{211303};

class IDialog : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IDIALOG;
    // The resource the dialog was made from.
    virtual RsrcSpec GetResource() const = 0;
    // Whether it is open.
    virtual bool16 IsOpen() const = 0;
    // Opens the dialog (in front of `parent`, nil: the front window);
    // `selectFirst` puts the focus on its first edit field. Opening an open
    // dialog changes nothing.
    virtual void Open(IZQUnknown* parent, bool16 selectFirst) = 0;
    // Closes it; closing a closed dialog changes nothing.
    virtual void Close() = 0;
    // The root of its widget tree, no reference added.
    virtual IControlView* GetDialogPanel() const = 0;
    // Returns once the dialog has closed (`flags` 0), answered as above;
    // at once when it is not open.
    virtual void WaitForDialog(int32 flags) = 0;
};

class IDialogMgr : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IDIALOGMGR;
    // Dialog kinds: modal (the caller's work waits for it) or modeless.
    enum DialogType : int32 { kModeless = 0, kMovableModal = 1 };
    // How many of its dialogs are open.
    virtual int32 CountOpenDialogs() const = 0;
    // A new, closed dialog made from the VIEW resource `spec` names, with
    // the only reference; nil when the resource does not exist or its tree
    // cannot be built. The three further values are the caller's (what the
    // window keeps of the dialog; the host keeps them, unread).
    virtual IDialog* CreateNewDialog(const RsrcSpec& spec, DialogType kind, int32 windowKind = 1,
                                     bool16 deleteOnClose = 1, bool16 floating = 0) = 0;
    // A modal dialog is open (the user's input belongs to it: hover
    // feedback on the layout stays away meanwhile).
    virtual bool16 IsModalDialogOpen() const = 0;
    // The front document window (a reference added), nil when none is open.
    virtual IWindow* QueryFrontDocumentWindow() const = 0;
};

namespace qvh::Dialogs {
// The dialogs open now, oldest first, no references added.
std::vector<IDialog*> Open();
// The dialog's message and its buttons (borrowed), as above.
std::string Message(IDialog* dialog);
std::vector<IControlView*> Buttons(IDialog* dialog);
// Presses the button `widget` of an open dialog as a person does; false
// when the dialog has no such button or is not open.
bool PressButton(IDialog* dialog, const WidgetID& widget);
// Answers every open modal dialog that an entry of the alert script
// answers (a played script's answer reaches a dialog nobody waits for);
// the number of dialogs answered.
int32 AnswerOpenDialogs();
} // namespace qvh::Dialogs
QVHOST_PUBLIC_END
