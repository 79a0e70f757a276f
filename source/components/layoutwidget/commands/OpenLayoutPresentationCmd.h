#pragma once
// Opens a layout window on the document of its item list: signals before
// the opening (an error answer cancels it), has the host create the window,
// builds its content, wires the window's context, signals after the opening
// and logs the workspace in use. Not undoable: opening a window changes no
// document.
#include "cmd/command.h"

class IDocument;
class IDocumentPresentation;
class IOpenLayoutPresentationCmdData;

class OpenLayoutPresentationCmd : public Command {
public:
    explicit OpenLayoutPresentationCmd(IZQUnknown* boss);
    ~OpenLayoutPresentationCmd() override;

    // Opening must not run when memory is short.
    virtual bool16 LowMemIsOK() const { return 0; }

protected:
    void Do() override;
    void DoNotify() override;

private:
    // The new window, set up and activated as the options say; nil when the
    // host could not make it or its content could not be built.
    IDocumentPresentation* CreateNewLayoutPresentation(IDocument* document, IOpenLayoutPresentationCmdData* data);
    void LogUsage();
};
