// Every command that moves, reshapes or copies page items leaves them where
// a document file holds them: up to the format's largest coordinate it is
// done and the saved file opens as the document stands; past it a move stops
// at the limit, and any other command fails, says why and changes nothing. A document that holds such an item
// anyway (one without undo, where no command is checked) is not saved.
#include <functional>

#include "cmd/path_commands.h"
#include "cmd_test_support.h"
#include "om/utils.h"
#include "sel/scrap.h"
#include "testkit/host_hooks.h"

namespace {

using namespace qvh::test;

constexpr double kLimit = qvh::kMaxDocumentCoordinate;

class FormatLimitsTest : public CmdTest {
protected:
    // The document saved and opened again, as the file gives it; "" and a
    // failure when it does not open.
    std::string SavedAndReopened(IDocument* doc, const std::string& name) {
        std::string error;
        const std::string path = (fFolder / name).string();
        EXPECT_TRUE(qvh::SaveDocument(doc, path, &error)) << error;
        IDocument* again = qvh::OpenDocument(path, &error);
        EXPECT_TRUE(again) << error;
        if (!again) return {};
        const std::string text = qvh::DocumentToJSON(again);
        qvh::CloseDocument(again);
        return text;
    }
};

// The rectangle of the fixture the commands take: (36, 36, 300, 200) on the
// first spread.
constexpr UID kRect{200};

InterfacePtr<ICommand> Transform(IDataBase* db, const ZQMatrix& m) {
    auto command = MakeCommand(kTransformPageItemsCmdBoss);
    command->SetItemList(UIDList(db, kRect));
    InterfacePtr<ITransformCmdData>(command.get(), IID_ITRANSFORMCMDDATA)
        ->Set(Transform::PasteboardCoordinates(), {Transform::InnerCoordinates(), {0, 0}}, {m}, 2);
    return command;
}

ZQPoint OnPasteboard(IDataBase* db, UID uid, ZQPoint inner) {
    return InterfacePtr<ITransform>(UIDRef(db, uid), IID_ITRANSFORM)->GetInnerToPasteboardMatrix().Transform(inner);
}

TEST_F(FormatLimitsTest, EveryCommandKindKeepsItemsWhereTheFileHoldsThem) {
    // Each makes a command that takes the rectangle to `far` along x: its
    // right edge, its transform or a copy's.
    struct Case {
        const char* what;
        std::function<InterfacePtr<ICommand>(IDataBase* db, double far)> make;
        bool stops = false;  // a move past the limit stops at it
    } cases[] = {
        {"a move",
         [](IDataBase* db, double far) {
             auto command = MakeCommand(kMoveCmdBoss);
             command->SetItemList(UIDList(db, kRect));
             InterfacePtr<IMoveCmdData>(command.get(), IID_IMOVECMDDATA)->Set({far, 0}, 0);
             return command;
         },
         true},
        {"a transform that moves", [](IDataBase* db, double far) { return Transform(db, ZQMatrix::Translation(far, 0)); },
         true},
        {"a transform that scales",
         [](IDataBase* db, double far) { return Transform(db, ZQMatrix::Scaling(far, 1)); }},
        // The right edge to `far`, the top left corner staying.
        {"a resize",
         [](IDataBase* db, double far) {
             auto command = MakeCommand(kResizeCmdBoss);
             command->SetItemList(UIDList(db, kRect));
             const Transform::CoordinateSpace s{kInnerSpace, {}};
             InterfacePtr<IResizeCmdData>(command.get(), IID_IRESIZECMDDATA)
                 ->Set(s, 0, {Transform::PasteboardCoordinates(), OnPasteboard(db, kRect, {36, 36})},
                      Transform::ResizeValue{s, {}, far - 36, 164}, 1);
             return command;
         }},
        {"new path points",
         [](IDataBase* db, double far) {
             auto command = MakeCommand(kReplacePathPointsCmdBoss);
             command->SetItemList(UIDList(db, kRect));
             InterfacePtr<IPathCmdData> data(command.get(), IID_IPATHCMDDATA);
             data->Set(0, 0, 0);
             data->SetPoints({ZQPathPoint::Corner({36, 36}), ZQPathPoint::Corner({far, 36}), ZQPathPoint::Corner({far, 200}),
                              ZQPathPoint::Corner({36, 200})},
                             0);
             return command;
         }},
        {"a duplicate",
         [](IDataBase* db, double far) {
             Utils<IDuplicateCmdUtils> utils;
             InterfacePtr<IHierarchy> node(UIDRef(db, kRect), IID_IHIERARCHY);
             const ZQPoint offset{far, 0};
             return InterfacePtr<ICommand>(
                 utils->CreateDuplicateCommand(UIDList(db, kRect), &offset, UIDRef(db, node->GetParentUID()), 0));
         }},
        {"a step and repeat",
         [](IDataBase* db, double far) {
             auto command = MakeCommand(kStepAndRepeatCmdBoss);
             command->SetItemList(UIDList(db, kRect));
             const ZQReal dx = far / 2, dy = 0;
             InterfacePtr<IStepAndRepeatCmdData>(command.get(), IID_ISTEPANDREPEATCMDDATA)->Set(2, -1, &dx, &dy, 0, 0);
             return command;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const double far : {kLimit - 200, kLimit + 200}) {
            SCOPED_TRACE(far);
            qvh::CloseAllDocuments();
            IDocument* doc = OpenFixture("small.qvdoc.json");
            ASSERT_TRUE(doc);
            const std::string before = qvh::DocumentToJSON(doc);
            auto command = c.make(doc->GetDataBase(), far);
            ASSERT_TRUE(command);
            const ErrorCode result = CmdUtils::ProcessCommand(command.get());
            if (far <= kLimit || c.stops) {
                EXPECT_EQ(result, kSuccess) << ErrorUtils::ZQGetErrorString();
                EXPECT_NE(qvh::DocumentToJSON(doc), before);
                if (c.stops) EXPECT_EQ(MatrixOf(doc->GetDataBase(), kRect).tx, std::min(far, kLimit));
            } else {
                EXPECT_NE(result, kSuccess);
                EXPECT_NE(ErrorUtils::ZQGetErrorString().find("would lie beyond the pasteboard's limits"),
                          std::string::npos)
                    << ErrorUtils::ZQGetErrorString();
                ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
                EXPECT_EQ(qvh::DocumentToJSON(doc), before) << "nothing changed";
            }
            // Whatever the command did, the document saves and opens as it stands.
            const std::string reopened = SavedAndReopened(doc, "limits.qvdoc.json");
            EXPECT_EQ(reopened, qvh::DocumentToJSON(doc));
        }
    }
}

// Items moved together stop together, keeping their places to each other.
TEST_F(FormatLimitsTest, ItemsMovedPastTheLimitStopTogetherAtIt) {
    IDocument* doc = OpenFixture("small.qvdoc.json");
    ASSERT_TRUE(doc);
    IDataBase* db = doc->GetDataBase();
    const UID other{201};
    ASSERT_EQ(MoveItem(db, other, {100, 0}), kSuccess);
    auto command = MakeCommand(kMoveCmdBoss);
    UIDList both(db, kRect);
    both.Append(other);
    command->SetItemList(both);
    InterfacePtr<IMoveCmdData>(command.get(), IID_IMOVECMDDATA)->Set({0, -3 * kLimit}, 0);
    ASSERT_EQ(CmdUtils::ProcessCommand(command.get()), kSuccess) << ErrorUtils::ZQGetErrorString();
    EXPECT_EQ(MatrixOf(db, kRect).ty, -kLimit);
    EXPECT_EQ(MatrixOf(db, other).ty, -kLimit);
    EXPECT_EQ(MatrixOf(db, other).tx - MatrixOf(db, kRect).tx, 100);
}

// Without undo a command is not checked; the save then refuses what the
// reader would refuse, naming the value, and writes nothing.
TEST_F(FormatLimitsTest, ADocumentHoldingWhatNoFileHoldsIsNotSaved) {
    qvh::DocumentOptions options;
    options.keepsUndo = false;
    IDocument* doc = OpenFixture("small.qvdoc.json", options);
    ASSERT_TRUE(doc);
    ASSERT_EQ(CmdUtils::ProcessCommand(Transform(doc->GetDataBase(), ZQMatrix::Scaling(kLimit + 240.5, 1)).get()), kSuccess);
    std::string error;
    const std::string path = (fFolder / "far.qvdoc.json").string();
    EXPECT_FALSE(qvh::SaveDocument(doc, path, &error));
    EXPECT_EQ(error, "cannot save " + path +
                         ": /spreads/0/items/0/transform/0: 1000240.5 is beyond the largest coordinate a document "
                         "holds (1000000)");
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_EQ(CmdUtils::ProcessCommand(Transform(doc->GetDataBase(), ZQMatrix::Scaling(1 / (kLimit + 240.5), 1)).get()),
              kSuccess);
    EXPECT_TRUE(qvh::SaveDocument(doc, path, &error)) << error;
}

} // namespace
