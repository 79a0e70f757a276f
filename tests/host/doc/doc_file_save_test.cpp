// Saving a document cannot be redirected: what lies in the target's folder
// (links, folders, special files, planted names) never makes a save write
// anywhere but the file it was asked for, and a refused save changes nothing.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "../cmd/cmd_test_support.h"
#include "doc/page_item.h"
#include "doc/selection_pill.h"
#include "testkit/host_hooks.h"

namespace {

using namespace qvh::test;
namespace fs = std::filesystem;

// Everything under `folder`: each entry's kind, and a file's text or a link's
// target, so a test can say nothing at all changed.
void Snapshot(const fs::path& root, const fs::path& folder, std::map<std::string, std::string>& entries) {
    // The iterator stays on one level and promises no order. Deeper levels come from the recursive
    // call below, and the sorted map makes two snapshots of the same folder compare equal.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const fs::path& p = entry.path();
        // Keys are relative to the root of the whole snapshot and made from the names alone,
        // without following links, so a file in a subfolder appears as "store/a.json".
        const std::string key = p.lexically_relative(root).string();
        // symlink_status looks at the link itself. A link to a folder is thus recorded as a link
        // and not entered, and links that lead nowhere or in a circle can be recorded too.
        const fs::file_status st = fs::symlink_status(p);
        if (fs::is_symlink(st)) {
            entries[key] = "link to " + fs::read_symlink(p).string();
        } else if (fs::is_directory(st)) {
            // The folder gets an entry of its own before its contents, so an empty folder that
            // appears or vanishes also changes the snapshot.
            entries[key] = "folder";
            Snapshot(root, p, entries);
        } else if (fs::is_regular_file(st)) {
            entries[key] = "file: " + ReadText(p);
        } else {
            // FIFOs end up here and are not opened: reading one without a writer would block the
            // test.
            entries[key] = "other";
        }
    }
}

// The folder itself gets no entry, so the size of the result is the number of things beneath it.
// The tests below rely on that when they count what is left.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    Snapshot(folder, folder, entries);
    return entries;
}

class DocumentSaveTest : public CmdTest {
protected:
    // Joining keeps a trailing slash, so "doc/" reaches the save as a folder's name; one of the
    // refused cases depends on this.
    std::string P(const std::string& name) const { return (fFolder / name).string(); }
};

TEST_F(DocumentSaveTest, RefusedSavesSayWhatIsWrongAndChangeNothing) {
    IDocument* doc = OpenFixture("small.qvdoc.json");
    ASSERT_TRUE(doc);
    // One byte more than the 255 that common file systems allow for a single name.
    const std::string longName(256, 'n');
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> setUp;
        std::string target;  // relative to the scratch folder
        // "{}" stands for the scratch folder and is filled in by the loop. Only its first
        // occurrence is replaced, so a message can hold one.
        std::string error;   // after "cannot save <target>: "
    } cases[] = {
        {"an empty folder", [](const fs::path& f) { fs::create_directory(f / "doc"); }, "doc", "it is a folder"},
        {"a folder with files",
         [](const fs::path& f) {
             fs::create_directory(f / "doc");
             WriteText(f / "doc" / "inside.txt", "kept\n");
         },
         "doc", "it is a folder"},
        {"a link to a folder",
         [](const fs::path& f) {
             fs::create_directory(f / "real");
             // A relative link target is read from the folder that holds the link, so "real" means
             // the folder made just above, wherever the test runs.
             fs::create_directory_symlink("real", f / "doc");
         },
         "doc", "it is a folder"},
        {"a name ending in a slash", [](const fs::path& f) { fs::create_directory(f / "doc"); }, "doc/",
         "the name is a folder's, not a file's"},
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo((f / "doc").c_str(), 0644), 0); }, "doc",
         "it is not a regular file"},
        {"a link to a FIFO",
         [](const fs::path& f) {
             // An ASSERT in a lambda leaves just the lambda; the loop would still go on to the
             // save with an incomplete folder, but the test is already marked as failed.
             ASSERT_EQ(::mkfifo((f / "pipe").c_str(), 0644), 0);
             fs::create_symlink("pipe", f / "doc");
         },
         "doc", "it is not a regular file"},
        {"a folder that does not exist", [](const fs::path&) {}, "missing/doc",
         "opening its folder {}/missing: No such file or directory"},
        {"a folder that is a file", [](const fs::path& f) { WriteText(f / "plain", "a file\n"); }, "plain/doc",
         "opening its folder {}/plain: Not a directory"},
        {"a loop of links",
         [](const fs::path& f) {
             // a leads to b and b back to a, so neither reaches a file and the system gives up
             // with ELOOP.
             fs::create_symlink("b", f / "a");
             fs::create_symlink("a", f / "b");
         },
         "a", "following the symbolic link: Too many levels of symbolic links"},
        {"a name longer than the system allows", [](const fs::path&) {}, longName,
         "looking up the file: File name too long"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Several cases use the same name "doc" for different kinds of entry, so each starts from
        // an empty folder. The open document is not affected, as it was read from the fixtures'
        // folder.
        fs::remove_all(fFolder);
        fs::create_directories(fFolder);
        c.setUp(fFolder);
        // Taken after the set-up and before the save, so the comparison below covers just what the
        // save did, including temporary files it might leave.
        const auto before = Snapshot(fFolder);
        std::string error, expected = c.error;
        if (auto at = expected.find("{}"); at != std::string::npos) expected.replace(at, 2, fFolder.string());
        EXPECT_FALSE(qvh::SaveDocument(doc, P(c.target), &error));
        EXPECT_EQ(error, "cannot save " + P(c.target) + ": " + expected);
        EXPECT_EQ(Snapshot(fFolder), before) << "nothing written, removed or changed";
        EXPECT_EQ(doc->GetFilePath(), Fixture("small.qvdoc.json")) << "a refused save does not move the document";
    }
}

TEST_F(DocumentSaveTest, ALinkPlantedAtTheOldTemporaryNameIsNotFollowed) {
    IDocument* doc = OpenFixture("small.qvdoc.json");
    ASSERT_TRUE(doc);
    // The names a save once used for its temporary file, each a link to a
    // file someone wants overwritten.
    WriteText(fFolder / "victim", "not yours\n");
    // The save runs in this same process, so getpid gives the number it would put into such a
    // name. The target is relative and means the "victim" beside the link.
    fs::create_symlink("victim", fFolder / ("doc.qvdoc.json.tmp-" + std::to_string(::getpid())));
    fs::create_symlink("victim", fFolder / "doc.qvdoc.json.tmp");
    std::string error;
    ASSERT_TRUE(qvh::SaveDocument(doc, P("doc.qvdoc.json"), &error)) << error;
    EXPECT_EQ(ReadText(fFolder / "victim"), "not yours\n");
    auto after = Snapshot(fFolder);
    // The four are the victim, the two links and the saved document. The count must come before
    // the lookups below, because operator[] on a map adds an entry for a key it does not find.
    EXPECT_EQ(after.size(), 4u) << "no temporary file is left behind";
    // Rendered after the save, when the document already names its pictures relative to its new
    // place; text taken before the save could differ from the file.
    EXPECT_EQ(after["doc.qvdoc.json"], "file: " + qvh::DocumentToJSON(doc));
    EXPECT_EQ(after["doc.qvdoc.json.tmp"], "link to victim");
}

// The picture the saved file at `file` names for its image frame, read from
// the file's folder as a reader would.
fs::path SavedPicture(const fs::path& file) {
    const nlohmann::json saved = nlohmann::json::parse(ReadText(file), nullptr, false);
    // A missing key gives an empty array, so the loops simply do not run. value returns a copy,
    // which the range-for keeps alive while its elements are visited.
    for (const auto& spread : saved.value("spreads", nlohmann::json::array()))
        for (const auto& item : spread.value("items", nlohmann::json::array()))
            if (item.value("kind", "") == "image") {
                const fs::path name = item.value("image", "");
                return name.is_absolute() ? name : file.parent_path() / name;
            }
    // Without an image frame the path is empty, which cannot equal the fixture's picture, so the
    // caller's comparison fails as it should.
    return {};
}

TEST_F(DocumentSaveTest, SavingOverALinkSavesTheFileItNamesAndKeepsTheLink) {
    IDocument* doc = OpenFixture("small.qvdoc.json");
    ASSERT_TRUE(doc);
    fs::create_directories(fFolder / "store");
    fs::create_directories(fFolder / "desk");
    struct Case {
        const char* what;
        std::function<void()> setUp;
        std::string link;
        std::string file;  // the file that receives the document
    } cases[] = {
        {"a link in the same folder",
         [&] {
             WriteText(fFolder / "store" / "a.json", "old\n");
             // The target is a bare name, so it is looked up in "store", beside the link.
             fs::create_symlink("a.json", fFolder / "store" / "a-link.json");
         },
         "store/a-link.json", "store/a.json"},
        {"a relative link into another folder",
         [&] {
             WriteText(fFolder / "store" / "b.json", "old\n");
             fs::create_symlink("../store/b.json", fFolder / "desk" / "b.json");
         },
         "desk/b.json", "store/b.json"},
        {"a chain of two links, the second absolute",
         [&] {
             WriteText(fFolder / "store" / "c.json", "old\n");
             fs::create_symlink(fFolder / "store" / "c.json", fFolder / "store" / "c-second");
             // The save has to follow two steps here: desk/c.json leads by a relative path, read
             // from "desk", to store/c-second, and that leads by an absolute path to store/c.json.
             fs::create_symlink("../store/c-second", fFolder / "desk" / "c.json");
         },
         "desk/c.json", "store/c.json"},
        {"a link to a file not yet there", [&] { fs::create_symlink("../store/d.json", fFolder / "desk" / "d.json"); },
         "desk/d.json", "store/d.json"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one scratch folder that is not cleared between them, so their file names
        // must differ, and the count after the loop covers all four.
        c.setUp();
        const fs::path link = fFolder / c.link;
        // Read before the save, to have something to compare with if the save should replace or
        // redirect the link.
        const fs::path linkTarget = fs::read_symlink(link);
        std::string error;
        ASSERT_TRUE(qvh::SaveDocument(doc, link.string(), &error)) << error;
        EXPECT_TRUE(fs::is_symlink(link)) << "the link stays a link";
        EXPECT_EQ(fs::read_symlink(link), linkTarget) << "to the same file";
        // The document as it stands, its picture named from where it is now.
        EXPECT_EQ(ReadText(fFolder / c.file), qvh::DocumentToJSON(doc));
        // The picture's name is read from the folder of the real file, not of the link. Both sides
        // are made canonical because "../" steps and links in the scratch path can spell one file
        // in different ways.
        EXPECT_EQ(fs::weakly_canonical(SavedPicture(fFolder / c.file)), fs::weakly_canonical(Fixture("swatch.png")));
        EXPECT_EQ(doc->GetFilePath(), link.lexically_normal().string()) << "the document keeps the name it was saved as";
    }
    // Two folders; in "store" a.json, a-link.json, b.json, c.json, c-second and d.json; in "desk"
    // the links b.json, c.json and d.json: 11 entries. A new case must change these numbers.
    EXPECT_EQ(Snapshot(fFolder).size(), 2u + 6u + 3u) << "no temporary file is left behind";
}

TEST_F(DocumentSaveTest, ALongestValidFileNameCanBeSavedAndReopened) {
    IDocument* doc = OpenFixture("small.qvdoc.json");
    ASSERT_TRUE(doc);
    // The ending ".qvdoc.json" has 11 characters, so 239 times "x" makes 250. That is within the
    // usual limit of 255 but leaves room for five more, so a temporary name made by adding a
    // longer ending to this one could not be created.
    const std::string name = std::string(250 - 11, 'x') + ".qvdoc.json";
    ASSERT_EQ(name.size(), 250u);
    std::string error;
    ASSERT_TRUE(qvh::SaveDocument(doc, P(name), &error)) << error;
    // Rendered before the documents are closed, since `doc` must not be used afterwards.
    const std::string text = qvh::DocumentToJSON(doc);
    qvh::CloseAllDocuments();
    IDocument* again = qvh::OpenDocument(P(name), &error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(qvh::DocumentToJSON(again), text);
}

TEST_F(DocumentSaveTest, TheNewFileKeepsTheOldOnesPermissionsAndANewOneFollowsTheUmask) {
    IDocument* doc = OpenFixture("small.qvdoc.json");
    ASSERT_TRUE(doc);
    WriteText(fFolder / "private.json", "old\n");
    // Mode 0600. A save that puts a new file in place of the old one has to carry this over, or a
    // private document would become readable by others.
    fs::permissions(fFolder / "private.json", fs::perms::owner_read | fs::perms::owner_write);
    std::string error;
    ASSERT_TRUE(qvh::SaveDocument(doc, P("private.json"), &error)) << error;
    EXPECT_EQ(fs::status(fFolder / "private.json").permissions(), fs::perms::owner_read | fs::perms::owner_write);

    // The umask belongs to the whole process and differs between environments. With 022, a file
    // created with 0666 comes out as 0644, which is what the last check expects.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(qvh::SaveDocument(doc, P("new.json"), &error)) << error;
    ::umask(mask);
    // perms::all covers 07777, so an unexpected set-ID or sticky bit would make the comparison
    // fail as well.
    EXPECT_EQ(fs::status(fFolder / "new.json").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

// The pictures of a document saved into another folder: its image and its
// pill's picture, given relative to the old file, are found from the new one
// (the file written, the file reopened and the document still open), and an
// absolute link stays as it was.
TEST_F(DocumentSaveTest, ASavedDocumentFindsItsPicturesWhereverItIsSaved) {
    const fs::path a = fFolder / "a";
    fs::create_directories(a / "img");
    fs::create_directories(a / "sub");
    fs::create_directories(a / "deep");
    fs::create_directories(fFolder / "b");
    // The image and the pill's icon get separate copies under different names, so mixing up the
    // two paths shows, although their contents are the same.
    fs::copy_file(Fixture("swatch.png"), a / "img" / "p.png");
    fs::copy_file(Fixture("swatch.png"), a / "img" / "i.png");
    fs::copy_file(Fixture("swatch.png"), fFolder / "absolute.png");
    const std::string absolute = (fFolder / "absolute.png").string();
    WriteText(a / "doc.qvdoc.json", R"({"format": "quorvane-document", "version": 1,
  "layers": [{"uid": 10, "name": "L"}], "stories": [{"uid": 40, "text": "x"}],
  "spreads": [{"uid": 100, "pages": [{"uid": 101}], "items": [
    {"uid": 200, "kind": "image", "bounds": [0, 0, 100, 100], "image": "img/p.png"},
    {"uid": 201, "kind": "image", "bounds": [0, 200, 100, 300], "image": ")" + absolute + R"("},
    {"uid": 202, "kind": "text", "bounds": [0, 400, 100, 500], "story": 40,
     "pill": {"color": [1, 0, 0], "text": "x", "icon": "img/i.png"}}]}]})");
    // A folder that is a link, and a file that is one, into another folder.
    fs::create_directory_symlink("a/sub", fFolder / "linked");
    // The link's target does not exist yet, but its folder "a/deep" must, since the save creates
    // the file there.
    fs::create_symlink("a/deep/real.qvdoc.json", fFolder / "link.qvdoc.json");
    // canonical resolves links and requires the folder to exist, so this comes after "a/img" is
    // made. The slash lets a file name follow directly.
    const std::string real = fs::canonical(a / "img").string() + "/";
    struct Case {
        const char* target;  // relative to the scratch folder
        // From "a/sub" the pictures are one step up, "../img/"; from "b" they are "../a/img/". For
        // link.qvdoc.json, the link's folder would need "a/img/" and the real file's folder
        // "../img/", so no relative name serves both and the absolute one is expected.
        std::string folder;  // the links' folder as the file gives it: "" beside the document, else "<folder>/"
    } cases[] = {
        {"a/copy.qvdoc.json", "img/"},
        {"a/sub/copy.qvdoc.json", "../img/"},
        {"b/copy.qvdoc.json", "../a/img/"},
        // "../img" read through the folder's link and read by its name name different files.
        {"linked/copy.qvdoc.json", real},
        // Read from the link's folder and from the file's own, "img" names two files.
        {"link.qvdoc.json", real},
    };
    // Goes from the frame to its first child, where the image data is; the pill's data below is
    // asked of frame 202 directly.
    auto placed = [](IDocument* doc, uint32_t frame) {
        InterfacePtr<IHierarchy> hierarchy(UIDRef(doc->GetDataBase(), UID{frame}), IID_IHIERARCHY);
        return InterfacePtr<IPlacedImage>(UIDRef(doc->GetDataBase(), hierarchy->GetChildUID(0)), IID_IPLACEDIMAGE);
    };
    auto icon = [](IDocument* doc) {
        InterfacePtr<ISelectionPillData> pill(UIDRef(doc->GetDataBase(), UID{202}), IID_ISELECTIONPILLDATA);
        return pill ? pill->GetIconPath() : std::string();
    };
    // The folder of the name the document was saved under, with links left unresolved: for
    // link.qvdoc.json it is the scratch folder, not "a/deep".
    auto folderOf = [](IDocument* doc) { return fs::path(doc->GetFilePath()).parent_path(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // A save changes the document's path and the names of its pictures, so each case starts
        // again from the original file and not from the result of the case before.
        qvh::CloseAllDocuments();
        std::string error;
        IDocument* doc = qvh::OpenDocument((a / "doc.qvdoc.json").string(), &error);
        ASSERT_TRUE(doc) << error;
        ASSERT_TRUE(qvh::SaveDocument(doc, P(c.target), &error)) << error;
        const std::string text = ReadText(fFolder / c.target);
        // The closing quote is part of the search, so the whole value must match: "img/p.png"
        // would not be found inside "../img/p.png", because the opening quote is included too.
        EXPECT_NE(text.find("\"image\": \"" + c.folder + "p.png\""), std::string::npos) << text;
        EXPECT_NE(text.find("\"icon\": \"" + c.folder + "i.png\""), std::string::npos) << text;
        EXPECT_NE(text.find("\"image\": \"" + absolute + "\""), std::string::npos) << text;
        // The open document now names its pictures as the file does.
        EXPECT_EQ(qvh::DocumentToJSON(doc), text);
        // equivalent asks whether two paths reach the same file, however they are spelled, which
        // suits cases that mix relative, absolute and linked paths.
        EXPECT_TRUE(fs::equivalent(placed(doc, 200)->GetResolvedPath(), a / "img" / "p.png"));
        EXPECT_TRUE(fs::equivalent(folderOf(doc) / icon(doc), a / "img" / "i.png"));

        IDocument* again = qvh::OpenDocument(P(c.target), &error);
        ASSERT_TRUE(again) << error;
        // The message is evaluated only if the check fails, that is, when the report has an entry,
        // so front is not called on an empty list.
        EXPECT_TRUE(qvh::DocumentLoadReport(again).empty()) << qvh::DocumentLoadReport(again).front();
        // Frame 200 has the rewritten relative link and 201 the absolute one; both must be found
        // from the reopened file's place.
        for (uint32_t frame : {200u, 201u}) {
            InterfacePtr<IPlacedImage> image = placed(again, frame);
            ASSERT_TRUE(image);
            EXPECT_TRUE(image->IsLinkFound()) << frame;
            EXPECT_EQ(image->GetPixelWidth(), 8);
            EXPECT_TRUE(fs::exists(image->GetResolvedPath())) << image->GetResolvedPath();
        }
        EXPECT_TRUE(fs::equivalent(folderOf(again) / icon(again), a / "img" / "i.png"));
    }
}

} // namespace
