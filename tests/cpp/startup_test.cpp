/*
 * These tests cover the two decisions taken from the command line: whether the arguments ask for
 * bridge mode, and which of them are files to open. The first needs only strings, while the second
 * looks at the disk, so its tests build real files, folders and links in a temporary folder. Kept
 * arguments must come back byte for byte and in their order.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "shell/run.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// The comparison covers the whole argument and its case, at any position including the first. An
// empty list gives false.
TEST(ModeSwitch, BridgeWhenAnyArgumentIsExactlyTheBridgeWord) {
    struct Case {
        std::vector<std::string> args;
        bool bridge;
    } cases[] = {
        {{"vintrelle", "--mcp-bridge"}, true},
        {{"vintrelle", "lab.pexa", "--mcp-bridge"}, true},
        {{"vintrelle", "--mcp-bridge", "--MCP-BRIDGE"}, true},
        {{"--mcp-bridge"}, true},  // the program path counts too
        {{"vintrelle"}, false},
        {{"vintrelle", "--MCP-BRIDGE"}, false},
        {{"vintrelle", "--Mcp-Bridge"}, false},
        {{"vintrelle", "--mcp-bridge "}, false},
        {{"vintrelle", "-mcp-bridge"}, false},
        {{"vintrelle", "--mcp-bridge=1"}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        std::string joined;
        // Brackets make a trailing space visible in a failure message, as in "[--mcp-bridge ]".
        for (const auto& a : c.args) joined += "[" + a + "]";
        EXPECT_EQ(shell::is_bridge_mode(c.args), c.bridge) << joined;
    }
}

TEST(FileArgs, KeepsExistingFilesThatAreNoFolderInOrderAndNeverTheProgramPath) {
    test_support::TempDir temp("startup-test");
    const fs::path& dir = temp.path();
    fs::create_directories(dir / "folder.pexa");
    std::ofstream(dir / "a.pexa") << "{}";
    std::ofstream(dir / "notes.txt") << "x";
    fs::create_symlink(dir / "a.pexa", dir / "link.pexa");
    // "gone" is never created, so the link itself exists but its target does not; it must be
    // treated as missing.
    fs::create_symlink(dir / "gone", dir / "dangling.pexa");
    // The same path is also the last argument. It appears once in the result, which shows that the
    // first place is skipped by position and not by name.
    std::string program = (dir / "a.pexa").string();  // even an existing file in first place
    std::vector<std::string> args = {program,
                                     (dir / "notes.txt").string(),
                                     (dir / "missing.pexa").string(),
                                     (dir / "folder.pexa").string(),
                                     "--flag",
                                     (dir / "link.pexa").string(),
                                     (dir / "dangling.pexa").string(),
                                     "/dev/null",
                                     (dir / "a.pexa").string()};
    auto kept = shell::collect_file_args(args);
    // Anything that is there and is no folder is kept (a device too); missing paths, dangling
    // links, folders and options are not.
    std::vector<std::string> expected = {(dir / "notes.txt").string(), (dir / "link.pexa").string(),
                                         "/dev/null", (dir / "a.pexa").string()};
    EXPECT_EQ(kept, expected);
}

TEST(FileArgs, KeepsRawBytesUnchanged) {
    test_support::TempDir temp("startup-raw");
    const fs::path& dir = temp.path();
    // The bytes ff and fe cannot occur in UTF-8, so a conversion to text and back would change the
    // name.
    std::string name = (dir / "x\xff\xfe.pexa").string();
    std::ofstream(name) << "{}";
    // Both spellings reach the same file and both are kept, so duplicates are not merged.
    std::string relative_dir = dir.string() + "/./";
    auto kept = shell::collect_file_args({"vintrelle", name, relative_dir + "x\xff\xfe.pexa"});
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0], name);
    EXPECT_EQ(kept[1], relative_dir + "x\xff\xfe.pexa");  // not normalised
}

}  // namespace
