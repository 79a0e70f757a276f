#pragma once
// Moves the command's page items so that they sit in the middle of a view
// (ICenterItemsInViewCmdData), kept vertically within the spread under their
// centre. The move is the host's move command, undoable as that command is.
#include "cmd/command.h"
#include "runtime/geometry.h"

class CenterItemsInViewCmd : public Command {
public:
    explicit CenterItemsInViewCmd(IZQUnknown* boss);
    ~CenterItemsInViewCmd() override;

    // Where the items' rectangle goes: centred on the view's content bounds,
    // then moved (height unchanged) so that it does not stick out above the
    // spread's top or, failing that test, below its bottom. An empty spread
    // keeps the target as centred.
    static ZQRect TargetRect(const ZQRect& items, const ZQRect& viewContent, const ZQRect& spread);

    // None: the command itself is not recorded, and naming the items'
    // database would stop its recording while the command runs, so the move
    // it processes would go unrecorded and could not be undone. The move
    // command targets that database itself.
    IDataBase* GetTargetDataBase() const override { return nullptr; }

protected:
    void Do() override;
};
