/*
 * Runs shell::read_text_file, shell::default_folder and platform::user_folders on real files and
 * folders. A read gives the pair of file name and text, or an error text; the tests cover the
 * UTF-8 rule, the size limit and the system's own failures. The folder tests cover the choice
 * between the documents folder and home, and how the desktop's settings name them.
 */
#include "shell/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "test_support.h"

namespace fs = std::filesystem;

namespace {

class ReadTextFile : public ::testing::Test {
  protected:
    // Returns the path so that a test can write a file and read it back in one expression.
    fs::path write(const std::string& name, const std::string& bytes) {
        return temp_.write(name, bytes);
    }
    test_support::TempDir temp_{"files-test"};
    // Refers to the path held by temp_, so temp_ has to stay declared before it: members are
    // initialised in that order.
    const fs::path& dir_ = temp_.path();
};

TEST_F(ReadTextFile, GivesTheLastComponentAndTheWholeText) {
    std::string text = "{\"app\":\"vintrelle\",\n \"s\":\"Χλωριούχο νάτριο\"}\n";
    // Added with push_back because a string built from a literal ends at its first NUL. The text
    // that follows it shows that reading does not stop there either.
    text.push_back('\0');  // a NUL byte is valid UTF-8
    text += "end";
    auto read = shell::read_text_file(write("Πείραμα 1.pexa", text));
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->first, "Πείραμα 1.pexa");
    EXPECT_EQ(read->second, text);
}

TEST_F(ReadTextFile, AnEmptyFileIsAnEmptyText) {
    auto read = shell::read_text_file(write("empty.pexa", ""));
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->second, "");
}

// Several cases follow the bit pattern of UTF-8 and are still forbidden: the overlong form, the
// surrogate and the value above the range. A check of lead and continuation bytes alone would let
// them pass.
TEST_F(ReadTextFile, BytesThatAreNotUtf8AreRefused) {
    const std::string bad[] = {
        "caf\xe9",           // Latin-1
        "\xc0\xaf",          // overlong "/"
        "\xed\xa0\x80",      // a surrogate
        "\xf4\x90\x80\x80",  // above U+10FFFF
        "ok\xe2\x82",        // cut short at the end
        "\x80",              // a lone continuation byte
    };
    int i = 0;
    for (const auto& bytes : bad) {
        auto read = shell::read_text_file(write("bad" + std::to_string(i++) + ".pexa", bytes));
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error(), "stream did not contain valid UTF-8");
    }
}

// Only the name is replaced; the contents are still read. The test needs a file system that
// accepts any bytes in a name, as the usual Linux ones do.
TEST_F(ReadTextFile, ANameThatIsNotUtf8BecomesFile) {
    auto read = shell::read_text_file(write("lab\xff.pexa", "{}"));
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->first, "file");
    EXPECT_EQ(read->second, "{}");
}

// The error is the bare system text, without the path.
TEST_F(ReadTextFile, FailuresCarryTheSystemsText) {
    auto missing = shell::read_text_file(dir_ / "missing.pexa");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "No such file or directory");
    auto folder = shell::read_text_file(dir_);
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.error(), "Is a directory");
}

// A documents path counts only if it exists and is a folder; a plain file or a missing path falls
// back to home. With neither usable the result is empty rather than a guess.
TEST(DefaultFolder, IsTheDocumentsFolderWhenItIsAFolderElseHome) {
    test_support::TempDir temp{"default-folder"};
    fs::path docs = temp.path() / "Documents";
    fs::create_directory(docs);
    fs::path file = temp.write("not-a-folder", "x");
    fs::path home = temp.path();
    struct Case {
        platform::UserFolders folders;
        std::optional<fs::path> expected;
    } cases[] = {
        {{docs, home}, docs},
        {{file, home}, home},
        {{temp.path() / "missing", home}, home},
        {{std::nullopt, home}, home},
        {{docs, std::nullopt}, docs},
        {{file, std::nullopt}, std::nullopt},
        {{std::nullopt, std::nullopt}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shell::default_folder(c.folders), c.expected)
            << (c.folders.documents ? c.folders.documents->string() : "no documents");
}

TEST(UserFolders, AreTheOnesTheDesktopNames) {
    // The system reads these once per process; ctest runs every test in a process of its own.
    test_support::EnvGuard env{"HOME", "XDG_CONFIG_HOME"};
    test_support::TempDir temp{"user-folders"};
    ::setenv("HOME", temp.path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (temp.path() / "config").c_str(), 1);
    fs::create_directory(temp.path() / "config");
    // The line uses the format of the XDG user folders, where $HOME stands for the home folder,
    // here the temporary one. It must be in place before user_folders() is called.
    temp.write("config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Έγγραφα\"\n");
    auto folders = platform::user_folders();
    EXPECT_EQ(folders.home, temp.path());
    // This folder was never created, so the path is reported as the settings name it; whether it
    // exists is for default_folder to check.
    EXPECT_EQ(folders.documents, temp.path() / "Έγγραφα");
}

TEST_F(ReadTextFile, AFileOverTheLimitIsRefusedWithAClearText) {
    std::string at_limit(shell::kMaxDocumentBytes, 'a');
    auto read = shell::read_text_file(write("full.pexa", at_limit));
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->second.size(), shell::kMaxDocumentBytes);

    // The first size is one byte over the limit and the second is 400 shifted left by 20 bits,
    // which is 400 MiB.
    for (std::uintmax_t size :
         {std::uintmax_t{shell::kMaxDocumentBytes} + 1, std::uintmax_t{400} << 20}) {
        fs::path big = write("big.pexa", "");
        fs::resize_file(big, size);  // a hole: quick to make, all NULs, valid UTF-8
        auto refused = shell::read_text_file(big);
        ASSERT_FALSE(refused) << size;
        // The text is spelled out here, so a change of the limit or of the wording has to be made
        // in this test too.
        EXPECT_EQ(refused.error(), "the file is larger than 16 MiB, too large for a document");
    }
}

}  // namespace
