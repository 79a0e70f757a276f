// Every class number means one class. The tree is read as it stands: each
// class constant given a number (`constexpr ClassID kName{number}`) in the
// host, the plug-in and the host program is collected, and a number that two
// constants of different names carry is a failure, unless the table below
// says why the two names are one class. A constant defined as another
// constant (`= kOther`) is an alias and carries no number of its own.
//
// Messages live in the class numbers too: a message takes the number of the
// class that broadcasts it (a command broadcasts its own class), so messages
// are compared with messages only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kTree{QV_TREE_ROOT};

struct Definition {
    std::string name;
    std::string file;
};

// Names that are one class under two names: the host's name and a file's own
// name for a class it uses, or one class in a second role (a tool class that
// is also its tool type, a boss class that is also the tracker context of
// its trackers).
struct SharedNumber {
    unsigned number;
    std::set<std::string> names;
    const char* why;
};

const std::vector<SharedNumber> kOneClassManyNames = {
    {551, {"kItemContextClass", "kRolloverContext"}, "the page-item context of the rollover trackers"},
    {2059, {"kSetAltTextAdornmentPrefCmdBoss", "kDocWorkspaceCommand"},
     "the command that changes the document workspace's alt-text preference"},
    {4358, {"kHostContext", "kZorbeTrackerType"}, "the host's class, context and tracker type of its own trackers"},
    {7681, {"kTemporaryZoomTool", "kTemporaryZoomToolType"}, "the temporary zoom tool and its tool type"},
    {11279, {"kGenericContext", "kGenericTrackerContext"}, "the generic page-item context"},
    {105220, {"kSecondSelectionToolClass", "kHostDoubleClickType"},
     "the host's class the layout takes as a selection tool's and as the tracker type of a double click"},
    {11362, {"kConcreteLayoutSelectionBoss", "kLayoutConcreteSelection"}, "the concrete layout selection"},
    {11445, {"kLockAdornmentBoss", "kLockAdornmentClass"}, "the lock adornment"},
    {11446, {"kFormFieldMissingFontAdornmentBoss", "kAdornedItemAltClass"}, "the missing-font adornment"},
    {13057, {"kGuideItemBoss", "kGuideContextClass"}, "the guide item, context of the guide trackers"},
    {66906, {"kConcreteTextSelectionBoss", "kTextSelectionClass"}, "the concrete text selection"},
    {118787, {"kLayoutWidgetBoss", "kLayoutViewContext", "kLayoutViewTrackerContext"},
     "the layout widget, context of the layout's trackers"},
    {118800, {"kPointerToolBoss", "kMainToolType"}, "the pointer tool, whose class is the main tool type"},
    {118802, {"kResizeTrackerType", "kResizeType"}, "the resize tracker type"},
    {118955, {"kConcreteSpreadSelectionBoss", "kConcreteSpreadSelection"}, "the concrete spread selection"},
    {119557, {"kConcreteTableSelectionBoss", "kTableSelectionClass"}, "the concrete table selection"},
    // Messages.
    {118984, {"kReferencePointChangedMessage", "kSetDefaultRefPointPositionMsg"},
     "the message of the reference-point command, on the view and on the session workspace"},
};

bool IsMessage(const std::string& name) {
    auto endsWith = [&](const std::string& tail) {
        return name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
    };
    return endsWith("Msg") || endsWith("Message");
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// number -> the constants that carry it, messages and classes apart.
struct Numbers {
    std::map<unsigned, std::vector<Definition>> classes;
    std::map<unsigned, std::vector<Definition>> messages;
};

Numbers CollectClassNumbers() {
    static const std::regex kDefinition(
        R"(constexpr\s+ClassID\s+(k\w+)\s*(?:\{\s*(0[xX][0-9a-fA-F]+|\d+)\s*\}|=\s*ClassID\s*[{(]\s*(0[xX][0-9a-fA-F]+|\d+)\s*[})]))");
    Numbers numbers;
    for (const char* root : {"host/include", "host/src", "source", "app"}) {
        for (const auto& entry : fs::recursive_directory_iterator(kTree / root)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".inc")) continue;
            const std::string text = ReadFile(entry.path());
            for (std::sregex_iterator it(text.begin(), text.end(), kDefinition), end; it != end; ++it) {
                const std::string digits = (*it)[2].matched ? (*it)[2].str() : (*it)[3].str();
                const unsigned number = static_cast<unsigned>(std::stoul(digits, nullptr, 0));
                Definition definition{(*it)[1].str(), fs::relative(entry.path(), kTree).string()};
                (IsMessage(definition.name) ? numbers.messages : numbers.classes)[number].push_back(definition);
            }
        }
    }
    return numbers;
}

bool Allowed(unsigned number, const std::set<std::string>& names) {
    for (const SharedNumber& shared : kOneClassManyNames) {
        if (shared.number != number) continue;
        bool all = true;
        for (const std::string& name : names) all = all && shared.names.count(name) > 0;
        if (all) return true;
    }
    return false;
}

// The numbers that constants of different names share, with where each is.
std::vector<std::string> Collisions(const std::map<unsigned, std::vector<Definition>>& byNumber) {
    std::vector<std::string> found;
    for (const auto& [number, definitions] : byNumber) {
        std::set<std::string> names;
        for (const Definition& d : definitions) names.insert(d.name);
        if (names.size() < 2 || Allowed(number, names)) continue;
        std::ostringstream line;
        line << number << ":";
        for (const Definition& d : definitions) line << " " << d.name << " (" << d.file << ")";
        found.push_back(line.str());
    }
    return found;
}

TEST(ClassNumbers, TheTreeDeclaresClassNumbersToCompare) {
    const Numbers numbers = CollectClassNumbers();
    // The plug-in's and the host's well-known classes are among them: a
    // reading that found nothing would pass every check below.
    ASSERT_GT(numbers.classes.size(), 100u);
    EXPECT_EQ(numbers.classes.count(118787), 1u);
    EXPECT_EQ(numbers.messages.count(118808), 1u);
}

TEST(ClassNumbers, NoTwoClassesShareANumber) {
    const std::vector<std::string> collisions = Collisions(CollectClassNumbers().classes);
    std::string report;
    for (const std::string& line : collisions) report += "\n  " + line;
    EXPECT_TRUE(collisions.empty()) << "class numbers that name more than one class:" << report;
}

TEST(ClassNumbers, NoTwoMessagesShareANumber) {
    const std::vector<std::string> collisions = Collisions(CollectClassNumbers().messages);
    std::string report;
    for (const std::string& line : collisions) report += "\n  " + line;
    EXPECT_TRUE(collisions.empty()) << "message numbers that name more than one message:" << report;
}

}  // namespace
