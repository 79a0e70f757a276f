#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Deleting spreads: the command's item list names document spreads of one
// document; each goes with its pages, its layers' items and its guides.
// The document keeps at least one spread: a command that would delete
// every spread is refused and changes nothing. Before anything goes, the
// document's subject is told (protocol IID_ISPREADLIST, the command's class
// as the change, the command not yet done) so that what names the spreads'
// pages lets them go first. The spreads below move up; the document's
// current spread, when it was one of them, becomes the spread now at its
// place. One undo step, "Delete Spread".
//
//   InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kDeleteSpreadCmdBoss));
//   command->SetItemList(UIDList(db, spread));
//   CmdUtils::ProcessCommand(command.get());
#include "ids/id_type.h"

constexpr ClassID kDeleteSpreadCmdBoss{1289};
// Host-chosen.
constexpr ImplementationID kDeleteSpreadCmdImpl{0xF14008};
QVHOST_PUBLIC_END
