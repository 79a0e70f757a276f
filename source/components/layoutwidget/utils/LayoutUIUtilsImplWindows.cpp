// The layout utility service: opening layout windows.
#include "public/interfaces/IOpenLayoutPresentationCmdData.h"
#include "utils/LayoutUIUtilsImpl.h"
#include "cmd/command.h"
#include "public/ids/LayoutUIInterfaceIDs.h"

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
