/*
 * Exercises the MCP settings code against a real file system, then its key maker and its SipHash
 * classes. The settings tests redirect the environment variables to a temporary folder, plant or
 * save a file there, and compare what loading returns with either the expected values or a default
 * McpSettings. Loading has no error result, so a refused file shows up as defaults, while saving
 * returns an error text. The parsing table works on text alone and needs no folder. The hash tests
 * compare digests with known values and with the same bytes fed in another way.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "mcp/settings.h"
#include "mcp/siphash.h"
#include "test_support.h"

namespace fs = std::filesystem;

using namespace std::chrono_literals;

namespace {

constexpr const char* kKey = "0123456789abcdef0123456789abcdef";

// Points every settings lookup at a fresh temporary folder and puts the environment back after.
class McpSettingsEnv : public ::testing::Test {
  protected:
    // With APPDATA unset, lookups land on XDG_CONFIG_HOME. The folders are named here but not
    // created, so each test starts with no settings file.
    void SetUp() override {
        root_ = temp_.path();
        ::unsetenv("APPDATA");
        ::setenv("XDG_CONFIG_HOME", (root_ / "xdg").c_str(), 1);
        ::setenv("HOME", (root_ / "home").c_str(), 1);
    }
    // The tail of the path is spelled out here rather than taken from the code under test, so a
    // change of location makes the path test fail.
    fs::path app_file(const fs::path& base) {
        return base / "com.qendo.vintrelle.desktop" / "mcp.json";
    }
    // Bypasses save_mcp_settings so that a test can plant malformed text. The path is dereferenced
    // unchecked, so a base variable must be set. The temporary stream closes at the end of its
    // statement, so the bytes are in the file before any load.
    void write_settings(const std::string& text) {
        fs::path file = *mcp::mcp_settings_path();
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // Reads in binary so that comparisons are byte for byte. A file that cannot be opened gives an
    // empty string.
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Members are built before SetUp runs, so the guard exists before the variables change. Being
    // declared first, it is also destroyed last, after the temporary folder.
    test_support::EnvGuard env_{"APPDATA", "XDG_CONFIG_HOME", "HOME"};
    test_support::TempDir temp_{"mcp-settings"};
    fs::path root_;
};

TEST_F(McpSettingsEnv, PathFollowsAppdataThenXdgThenHome) {
    EXPECT_EQ(mcp::mcp_settings_path(), app_file(root_ / "xdg"));

    ::setenv("APPDATA", (root_ / "roaming").c_str(), 1);
    EXPECT_EQ(mcp::mcp_settings_path(), app_file(root_ / "roaming"));

    // An empty APPDATA counts as unset.
    ::setenv("APPDATA", "", 1);
    EXPECT_EQ(mcp::mcp_settings_path(), app_file(root_ / "xdg"));

    ::unsetenv("XDG_CONFIG_HOME");
    // HOME is the last choice and is the only base that gets a .config part added.
    EXPECT_EQ(mcp::mcp_settings_path(), app_file(root_ / "home" / ".config"));

    ::setenv("XDG_CONFIG_HOME", "", 1);
    EXPECT_EQ(mcp::mcp_settings_path(), app_file(root_ / "home" / ".config"));
}

TEST_F(McpSettingsEnv, NoFolderGivesDefaultsAndSaveFails) {
    ::unsetenv("APPDATA");
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("HOME");
    EXPECT_FALSE(mcp::mcp_settings_path().has_value());
    EXPECT_EQ(mcp::load_mcp_settings(), mcp::McpSettings{});
    // These settings are well formed, so the failure can only come from the missing folder.
    auto saved = mcp::save_mcp_settings({"0123456789abcdef0123456789abcdef", 9000, true});
    ASSERT_FALSE(saved.has_value());
    EXPECT_EQ(saved.error(), "no config folder");
}

TEST_F(McpSettingsEnv, MissingOrBrokenFileGivesDefaults) {
    // Pins the actual defaults: no key, port 8770, disabled. Other tests compare with
    // McpSettings{} and would not notice if those values changed.
    EXPECT_EQ(mcp::load_mcp_settings(), (mcp::McpSettings{"", 8770, false}));
    // The object is never closed. The enabled member before the break is complete, yet it must not
    // survive: broken text gives defaults as a whole.
    write_settings("{\"enabled\":true,\"key\":\"abc\",");
    EXPECT_EQ(mcp::load_mcp_settings(), mcp::McpSettings{});
}

struct ParseCase {
    const char* name;
    const char* text;
    // Initialised in the order key, port, enabled, which differs from the order of the members in
    // the JSON text.
    mcp::McpSettings expected;
};

class McpParseRules : public ::testing::TestWithParam<ParseCase> {};

TEST_P(McpParseRules, EachFieldFallsBackAlone) {
    EXPECT_EQ(mcp::parse_mcp_settings(GetParam().text), GetParam().expected);
}

// A bad member falls back alone: port80 keeps enabled as true but gets port 8770. Ports 1024 to
// 65535 are accepted, and the cases on both sides of each bound fix that range. The value must be
// written as an integer, so 8771.0 is refused. portHuge is 2^64 + 1, too large for 64 bits. Text
// that is not exactly one object loses everything, as in twoValues, where the first object's
// enabled is dropped. The case names become part of the test names, so they must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Table, McpParseRules,
    ::testing::Values(
        ParseCase{"full",
                  R"({"enabled":true,"key":"0123456789abcdef0123456789abcdef","port":9000})",
                  {"0123456789abcdef0123456789abcdef", 9000, true}},
        ParseCase{"port80", R"({"enabled":true,"port":80})", {"", 8770, true}},
        ParseCase{"port1023", R"({"port":1023})", {"", 8770, false}},
        ParseCase{"port1024", R"({"port":1024})", {"", 1024, false}},
        ParseCase{"port65535", R"({"port":65535})", {"", 65535, false}},
        ParseCase{"port65536", R"({"port":65536})", {"", 8770, false}},
        ParseCase{"portFloat", R"({"port":8771.0})", {"", 8770, false}},
        ParseCase{"portNegative", R"({"port":-9000})", {"", 8770, false}},
        ParseCase{"portText", R"({"port":"9000"})", {"", 8770, false}},
        ParseCase{"portHuge", R"({"port":18446744073709551617})", {"", 8770, false}},
        ParseCase{"enabledOne", R"({"enabled":1,"port":9000})", {"", 9000, false}},
        ParseCase{"enabledText", R"({"enabled":"true"})", {"", 8770, false}},
        ParseCase{"keyMissing", R"({"enabled":true,"port":9000})", {"", 9000, true}},
        ParseCase{"keyNumber", R"({"key":12})", {"", 8770, false}},
        // A key not of the form that is made here counts as none.
        ParseCase{"keyShort", R"({"key":"0123456789abcdef"})", {"", 8770, false}},
        ParseCase{"keyLong", R"({"key":"0123456789abcdef0123456789abcdef0"})", {"", 8770, false}},
        ParseCase{"keyUpper", R"({"key":"0123456789ABCDEF0123456789ABCDEF"})", {"", 8770, false}},
        ParseCase{"keyNotHex", R"({"key":"0123456789abcdeg0123456789abcdef"})", {"", 8770, false}},
        ParseCase{"keyEmpty", R"({"key":""})", {"", 8770, false}},
        ParseCase{"otherMembers",
                  R"({"x":1,"key":"ffffffffffffffffffffffffffffffff","extra":[1]})",
                  {"ffffffffffffffffffffffffffffffff", 8770, false}},
        // Bytes after the object: not the file it claims to be.
        ParseCase{"twoValues", R"({"enabled":true}{"enabled":false})", {"", 8770, false}},
        ParseCase{"array", R"([true,"k",9000])", {"", 8770, false}},
        ParseCase{"string", R"("enabled")", {"", 8770, false}},
        ParseCase{"empty", "", {"", 8770, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(McpSettingsEnv, SaveWritesCompactOrderedObjectPrivately) {
    mcp::McpSettings settings{"00112233445566778899aabbccddeeff", 9123, true};
    ASSERT_TRUE(mcp::save_mcp_settings(settings).has_value());

    fs::path file = *mcp::mcp_settings_path();
    EXPECT_EQ(read(file),
              R"({"enabled":true,"key":"00112233445566778899aabbccddeeff","port":9123})");
    // The mask 0777 drops the file type bits from st_mode and leaves only the permissions.
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600);
    // Neither folder nor file existed before the save, so both modes come from the save itself.
    ASSERT_EQ(::stat(file.parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700);

    EXPECT_EQ(mcp::load_mcp_settings(), settings);
}

TEST_F(McpSettingsEnv, SaveTruncatesAndTightensAnExistingFile) {
    // The old text is 541 bytes and the new one 70, so any old bytes left behind would show in the
    // exact comparison below.
    write_settings(std::string(500, ' ') + R"({"enabled":false,"key":"old","port":9999})");
    fs::path file = *mcp::mcp_settings_path();
    ::chmod(file.c_str(), 0644);

    ASSERT_TRUE(mcp::save_mcp_settings({kKey, 1024, false}).has_value());
    EXPECT_EQ(read(file), R"({"enabled":false,"key":")" + std::string(kKey) + R"(","port":1024})");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600);
}

TEST_F(McpSettingsEnv, SaveReportsTheSystemErrorWhenTheFolderCannotBeMade) {
    // A plain file where the settings folder's parent should be.
    std::ofstream(root_ / "blocker") << "x";
    ::setenv("APPDATA", (root_ / "blocker").c_str(), 1);
    // APPDATA names a regular file, so creating a folder beneath it fails with ENOTDIR. The
    // expected text is the system's own message with nothing added.
    auto saved = mcp::save_mcp_settings({"k", 9000, true});
    ASSERT_FALSE(saved.has_value());
    EXPECT_EQ(saved.error(), "Not a directory");
}

TEST_F(McpSettingsEnv, ANulAfterTheObjectMakesTheFileUnreadable) {
    // The NUL is appended as a counted string because a plain literal would end at it. Without
    // that byte the text is valid, so the defaults are due to the NUL alone.
    write_settings(R"({"enabled":true,"key":")" + std::string(kKey) + R"(","port":9000})" +
                   std::string(1, '\0'));
    EXPECT_EQ(mcp::load_mcp_settings(), mcp::McpSettings{});
}

TEST_F(McpSettingsEnv, ALinkInTheFilesPlaceIsNeitherReadNorWrittenThrough) {
    fs::path file = *mcp::mcp_settings_path();
    fs::create_directories(file.parent_path());
    const std::string theirs =
        R"({"enabled":true,"key":")" + std::string(kKey) + R"(","port":9000})";
    fs::path target = temp_.write("elsewhere.json", theirs);
    fs::create_symlink(target, file);

    // The link's target holds valid, enabled settings, so getting defaults shows that the link was
    // not followed.
    EXPECT_EQ(mcp::load_mcp_settings(), mcp::McpSettings{});
    mcp::McpSettings ours{"ffffffffffffffffffffffffffffffff", 9100, false};
    ASSERT_TRUE(mcp::save_mcp_settings(ours).has_value());
    // Saving must replace the link with a regular file: the target keeps its bytes, and the new
    // settings load from the link's old place.
    EXPECT_EQ(read(target), theirs);
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(mcp::load_mcp_settings(), ours);

    // A link to a device that never ends is no settings file either.
    fs::remove(file);
    fs::create_symlink("/dev/zero", file);
    EXPECT_EQ(mcp::load_mcp_settings(), mcp::McpSettings{});
}

TEST_F(McpSettingsEnv, AFifoInTheFilesPlaceDoesNotBlockTheRead) {
    fs::path file = *mcp::mcp_settings_path();
    fs::create_directories(file.parent_path());
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    // A plain blocking open of a FIFO for reading waits for a writer, so the load runs on its own
    // thread where the wait can be timed.
    auto loaded = std::async(std::launch::async, [] { return mcp::load_mcp_settings(); });
    if (loaded.wait_for(5s) != std::future_status::ready) {
        // This failure is not fatal, so the code below still runs. Opening the write end releases
        // the waiting reader, and closing it gives end of file, so get() can return.
        ADD_FAILURE() << "reading the settings waits for a writer of the FIFO";
        // Lets the blocked open go on, so the test ends.
        int writer = ::open(file.c_str(), O_WRONLY);
        ::close(writer);
    }
    EXPECT_EQ(loaded.get(), mcp::McpSettings{});
}

TEST_F(McpSettingsEnv, AHugeFileIsNotReadAtAll) {
    fs::path file = *mcp::mcp_settings_path();
    write_settings(R"({"enabled":true,"key":")" + std::string(kKey) + R"(","port":9000})");
    // 400 MiB, nearly all of it a hole: cheap to make, and nothing but NULs after the object.
    fs::resize_file(file, 400ull * 1024 * 1024);
    EXPECT_EQ(mcp::load_mcp_settings(), mcp::McpSettings{});

    // A file just under the limit is still read.
    std::string padded = R"({"enabled":true,"key":")" + std::string(kKey) + R"(","port":9000})";
    // Pads to exactly kMaxSettingsFile bytes, so a file of that size must load. Spaces are legal
    // JSON whitespace after the object, unlike the NULs above.
    padded += std::string(mcp::kMaxSettingsFile - padded.size(), ' ');
    write_settings(padded);
    EXPECT_EQ(mcp::load_mcp_settings(), (mcp::McpSettings{kKey, 9000, true}));
}

TEST_F(McpSettingsEnv, AFileAndFolderReadableByOthersAreMadePrivate) {
    write_settings(R"({"enabled":true,"key":")" + std::string(kKey) + R"(","port":9000})");
    fs::path file = *mcp::mcp_settings_path();
    ::chmod(file.c_str(), 0644);
    ::chmod(file.parent_path().c_str(), 0755);

    // No save happens in this test, so the tightened modes checked below are the work of the load,
    // which still returns the settings.
    EXPECT_EQ(mcp::load_mcp_settings(), (mcp::McpSettings{kKey, 9000, true}));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600);
    ASSERT_EQ(::stat(file.parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700);
}

TEST_F(McpSettingsEnv, AReaderNeverSeesAHalfWrittenFile) {
    const mcp::McpSettings first{kKey, 9000, true};
    const mcp::McpSettings second{"ffffffffffffffffffffffffffffffff", 9001, false};
    // The first save must come before the reader starts, otherwise a missing file would give
    // defaults and count as torn.
    ASSERT_TRUE(mcp::save_mcp_settings(first).has_value());
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    // The bridge rereads the file for every line while the app may be saving it.
    std::thread reader([&] {
        while (!done) {
            auto seen = mcp::load_mcp_settings();
            // Defaults count as torn too, so a moment with an absent, empty or partial file is
            // caught as well as a mix of both settings.
            if (seen != first && seen != second) ++torn;
        }
    });
    for (int i = 0; i < 2000; ++i) {
        // Even rounds write second and odd ones first, so every save changes the contents.
        ASSERT_TRUE(mcp::save_mcp_settings(i % 2 ? first : second).has_value());
    }
    // Must be set before the join, since the reader loops until it sees it.
    done = true;
    reader.join();
    EXPECT_EQ(torn, 0);
    // No temporary file is left beside it.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(mcp::mcp_settings_path()->parent_path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"mcp.json"});
}

TEST(McpKey, KeysAreThirtyTwoLowercaseHexAndDiffer) {
    const std::regex hex("[0-9a-f]{32}");
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        std::string key = mcp::new_mcp_key();
        EXPECT_TRUE(std::regex_match(key, hex)) << key;
        // The two passes hash different pass numbers under different keys.
        EXPECT_NE(key.substr(0, 16), key.substr(16));
        seen.insert(key);
    }
    // A set drops duplicates, so 50 entries mean that no key repeated.
    EXPECT_EQ(seen.size(), 50u);
}

TEST(McpKey, KeysFromDifferentThreadsDiffer) {
    std::string a, b;
    std::thread first([&] { a = mcp::new_mcp_key(); });
    std::thread second([&] { b = mcp::new_mcp_key(); });
    // Each string is written by one thread and read only after both joins, so the comparison does
    // not race.
    first.join();
    second.join();
    EXPECT_NE(a, b);
}

// The published SipHash-2-4 vectors (key 00..0f, message 00..n-1) check the construction that
// the 1-3 variant shares.
TEST(McpSipHash, MatchesReferenceVectors) {
    // The key bytes 00 to 0f as two little-endian words: 00 is the lowest byte of k0 and 08 the
    // lowest of k1.
    std::uint64_t k0 = 0x0706050403020100ULL, k1 = 0x0f0e0d0c0b0a0908ULL;
    std::uint8_t message[64];
    for (int i = 0; i < 64; ++i) message[i] = static_cast<std::uint8_t>(i);

    struct Vector {
        std::size_t length;
        std::uint64_t digest;
    };
    // Length 0 runs only the finishing step. Length 15 is one full 8-byte block plus a 7-byte
    // tail, the longest tail possible.
    for (auto [length, digest] :
         {Vector{0, 0x726fdb47dd0e0e31ULL}, Vector{15, 0xa129ca6149be45e5ULL}}) {
        mcp::SipHasher24 whole(k0, k1);
        whole.write({message, length});
        EXPECT_EQ(whole.finish(), digest) << length;

        // Fed byte by byte it must give the same digest.
        mcp::SipHasher24 pieces(k0, k1);
        // One-byte writes make the hasher carry a partial block from call to call.
        for (std::size_t i = 0; i < length; ++i) pieces.write({message + i, 1});
        EXPECT_EQ(pieces.finish(), digest) << length;
    }
}

TEST(McpSipHash, IntegersAreFedLittleEndian) {
    mcp::SipHasher13 a(1, 2), b(1, 2);
    // The lowest byte, 01, must be fed first to match the array 1 to 8 below.
    a.write_u64(0x0807060504030201ULL);
    std::uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7, 8};
    b.write(bytes);
    EXPECT_EQ(a.finish(), b.finish());
    mcp::SipHasher13 c(1, 2);
    c.write_u64(0x0807060504030201ULL);
    c.write_u64(1);
    EXPECT_NE(a.finish(), c.finish());
}

}  // namespace
