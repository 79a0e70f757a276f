#pragma once
// Sets the view mode of a layout view (IPreviewPrefs on the command, the
// view and its document named by the layout command data IID_ILAYOUTCMDDATA). The mode
// goes to the document's view-mode preference (the session's without a
// document, or when the host's view-mode scope is not the document's) and,
// unless the scope keeps it to the preference, to the view itself, which
// redraws on a change. Workspace
// and view observers hear of it (message kSetPreviewPrefsMsg, protocol
// IID_IPREVIEWPREFS, the command as data).
#include "cmd/command.h"

class IDocument;
class ISubject;

class SetPreviewPrefsCmd : public Command {
public:
    explicit SetPreviewPrefsCmd(IZQUnknown* boss);
    ~SetPreviewPrefsCmd() override;

    // The document's database when the data names a document, so that the
    // document's observers see the command; else as the base decides.
    IDataBase* GetTargetDataBase() const override;

protected:
    void Do() override;
    void DoNotify() override;
    std::string CreateName() override;

private:
    // The document the data names, nil for none (or one its database lacks).
    IDocument* GetDocument() const;
    // The subject of the workspace the mode went to, a reference added, or nil.
    ISubject* QueryWorkspaceSubject() const;
};
