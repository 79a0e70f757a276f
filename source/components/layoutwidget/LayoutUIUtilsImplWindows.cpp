// The layout utility service: opening layout windows.
#include "IOpenLayoutPresentationCmdData.h"
#include "LayoutUIUtilsImpl.h"
#include "cmd/command.h"

IDocumentPresentation* LayoutUIUtilsImpl::OpenLayoutPresentation(IDataBase* database, uint16 options,
                                                                 IDocumentPresentation* basePresentation) {
    InterfacePtr<ICommand> command(CreateOpenLayoutPresentationCmd(database));
    InterfacePtr<IOpenLayoutPresentationCmdData> data(command.get(), IID_IOPENLAYOUTPRESENTATIONCMDDATA);
    if (!data) return nullptr;
    data->SetOpenOptions(options, basePresentation, nullptr);
    CmdUtils::ProcessCommand(command.get());
    // Borrowed: the host holds the window; the data only names it.
    return data->GetPresentation();
}
