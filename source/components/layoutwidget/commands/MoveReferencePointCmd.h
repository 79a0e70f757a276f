#pragma once
// Moves the transform reference point of one layout view: records the new
// position and point in the view's reference-point state (keeping the
// previous point in the data, so that observers can redraw both symbols),
// keeps a custom point's offset from the centre of the command's items, sets
// the bounds that go with the point, and makes a handle position the
// session's default as well. The view's subject hears of it
// (kReferencePointChangedMessage, protocol IID_IREFERENCEPOINTCHANGE, the
// command as the changed-by object). Moving the symbol changes no document:
// the command is not recorded for undo.
#include "cmd/command.h"

class MoveReferencePointCmd : public Command {
public:
    explicit MoveReferencePointCmd(IZQUnknown* boss);
    ~MoveReferencePointCmd() override;

protected:
    void Do() override;
    void DoNotify() override;
    std::string CreateName() override;
};
