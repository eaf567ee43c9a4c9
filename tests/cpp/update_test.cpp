// The updater's pure parts: version order, the manifest, minisign signatures (made here by the
// minisign program with throwaway keys), the progress marks and the atomic replacement.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "package/config.h"
#include "shell/update/install.h"
#include "shell/update/manifest.h"
#include "shell/update/minisign.h"
#include "shell/update/progress.h"
#include "shell/update/updater.h"
#include "shell/update/version.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::TempDir;

// The length comes from the iterators, not from a terminator, so zero bytes inside the string are
// kept.
std::vector<std::uint8_t> bytes_of(const std::string& s) { return {s.begin(), s.end()}; }

// Turns three bytes at a time into four digits, packed as one 24-bit number that is read out six
// bits at a time. One byte "M" (0x4D) gives n = 0x4D0000, so digits 19 and 16, and the result is
// "TQ==". An empty input gives an empty text.
std::string to_base64(const std::string& in) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < in.size(); i += 3) {
        // The cast to an unsigned byte matters where char is signed: a byte of 0x80 or more would
        // otherwise be sign-extended and set bits outside its own place in n.
        std::uint32_t n = static_cast<std::uint8_t>(in[i]) << 16;
        if (i + 1 < in.size()) n |= static_cast<std::uint8_t>(in[i + 1]) << 8;
        if (i + 2 < in.size()) n |= static_cast<std::uint8_t>(in[i + 2]);
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        // A missing second or third byte leaves zero bits in n. The digit they would make is
        // written as '=', so the length stays a multiple of four.
        out += i + 1 < in.size() ? digits[(n >> 6) & 63] : '=';
        out += i + 2 < in.size() ? digits[n & 63] : '=';
    }
    return out;
}

// Uses EXPECT because gtest's ASSERT macros return without a value and cannot stand in a function
// that returns one. After a failed parse the caller gets a default Version, so the test goes on
// and is still marked as failed.
update::Version v(const char* text) {
    auto parsed = update::parse_version(text);
    EXPECT_TRUE(parsed) << text;
    return parsed.value_or(update::Version{});
}

// The list fixes the less obvious steps of the order. A pre-release is below its release, a
// shorter pre-release is below the same one with more parts, and numeric parts compare as numbers:
// beta.2 is below beta.11 and 0.2.0 below 0.10.0, where a comparison of the texts would say the
// opposite.
TEST(UpdateVersion, OrderFollowsSemanticVersioning) {
    // Each is below the next.
    const std::vector<const char*> ascending = {
        "0.1.6",      "0.1.7",        "0.2.0-alpha",   "0.2.0-alpha.1", "0.2.0-alpha.beta",
        "0.2.0-beta", "0.2.0-beta.2", "0.2.0-beta.11", "0.2.0-rc.1",    "0.2.0",
        "0.10.0",     "1.0.0",        "10.0.0"};
    // Compares neighbours, so 13 entries make 12 pairs. The condition i + 1 < size keeps the
    // second index inside the list.
    for (std::size_t i = 0; i + 1 < ascending.size(); ++i) {
        EXPECT_LT(v(ascending[i]), v(ascending[i + 1]))
            << ascending[i] << " < " << ascending[i + 1];
        // The reverse direction is checked too, so that the two operators cannot disagree about a
        // pair.
        EXPECT_GT(v(ascending[i + 1]), v(ascending[i]))
            << ascending[i + 1] << " > " << ascending[i];
    }
    EXPECT_EQ(v("0.1.7"), v("0.1.7"));
    EXPECT_EQ(v("1.0.0+build.5"), v("1.0.0"));  // build metadata has no precedence
}

// The parser takes the whole text or nothing: a leading space or "v" is not skipped, and a leading
// zero is refused both in the core numbers and in a numeric pre-release part. The last entry has a
// number too large for 64 bits, which must be a failure and not wrap to a small version.
TEST(UpdateVersion, TextsThatAreNotVersions) {
    for (const char* text :
         {"", "1", "1.2", "1.2.3.4", "01.2.3", "1.02.3", "1.2.3-", "1.2.3-a..b", "1.2.3-01",
          "v1.2.3", "1.2.x", " 1.2.3", "1.2.3+", "-1.2.3", "99999999999999999999.0.0"})
        EXPECT_FALSE(update::parse_version(text)) << '"' << text << '"';
}

// A row has one of three outcomes: an offer, a good manifest with nothing to offer (offer and
// error both empty), or an error. A non-empty error is what sends the loop below down the failure
// path.
struct ManifestCase {
    std::string name;
    std::string manifest;
    std::optional<update::Offer> offer;  // when the read succeeds
    std::string error;                   // when it fails
};

// Pastes its arguments into the JSON unescaped, so a row can pass a malformed platforms value on
// purpose. The extra text must be empty or end with a comma. In its raw literal the \n stays two
// characters, a JSON escape that the parser turns into the real newline the expected offers
// contain.
std::string manifest(const std::string& version, const std::string& platforms,
                     const std::string& extra = R"("notes": "Διορθώσεις\nστο ποτήρι", )") {
    return R"({"version": ")" + version + R"(", )" + extra +
           R"("pub_date": "2026-12-01T10:00:00Z", "platforms": )" + platforms + "}";
}

TEST(UpdateManifest, PlatformKeysFallbacksAndFailures) {
    const std::string linux64 = R"({"linux-x86_64": {"url": "https://u/x64", "signature": "S64"}})";
    // The order is the preference. In "first key wins" the manifest lists linux before
    // linux-x86_64, and the offer still comes from linux-x86_64, because the search follows this
    // list and not the manifest.
    const std::vector<std::string> keys = {"linux-x86_64", "linux"};
    // Signature texts such as S64 are passed through as they stand, since reading a manifest does
    // not verify them. An error about an entry names the key that was chosen: "entry without
    // signature" is reached through the fallback, so its message says linux.
    const std::vector<ManifestCase> cases = {
        {"present", manifest("0.1.7", linux64),
         update::Offer{"0.1.7", "Διορθώσεις\nστο ποτήρι", "https://u/x64", "S64"}, ""},
        {"first key wins", manifest("0.2.0", R"({"linux": {"url": "https://u/l", "signature": "L"},
                               "linux-x86_64": {"url": "https://u/x", "signature": "X"}})"),
         update::Offer{"0.2.0", "Διορθώσεις\nστο ποτήρι", "https://u/x", "X"}, ""},
        {"fallback", manifest("1.0.0", R"({"linux": {"url": "https://u/l", "signature": "L"}})"),
         update::Offer{"1.0.0", "Διορθώσεις\nστο ποτήρι", "https://u/l", "L"}, ""},
        {"no notes", manifest("0.1.7", linux64, ""),
         update::Offer{"0.1.7", "", "https://u/x64", "S64"}, ""},
        {"other platforms only",
         manifest("0.1.7", R"({"windows-x86_64": {"url": "https://u/w", "signature": "W"}})"),
         std::nullopt, ""},
        {"no platform at all", manifest("0.1.7", "{}"), std::nullopt, ""},
        {"same version", manifest("0.1.6", linux64), std::nullopt, ""},
        {"older version", manifest("0.1.5", linux64), std::nullopt, ""},
        {"pre-release of the running version", manifest("0.1.6-rc.1", linux64), std::nullopt, ""},
        {"not JSON", R"({"version": "0.1.7", )", std::nullopt,
         "the update manifest is not valid JSON"},
        {"not an object", R"(["0.1.7"])", std::nullopt, "the update manifest is not a JSON object"},
        {"no version", R"({"platforms": {}})", std::nullopt, "the update manifest has no version"},
        {"version not text", R"({"version": 7, "platforms": {}})", std::nullopt,
         "the update manifest's version is not a text"},
        {"version not semantic", manifest("7", linux64), std::nullopt,
         "the update manifest's version is not a semantic version: 7"},
        {"notes not text", manifest("0.1.7", linux64, R"("notes": 3, )"), std::nullopt,
         "the update manifest's notes is not a text"},
        {"no platforms", R"({"version": "0.1.7"})", std::nullopt,
         "the update manifest has no platforms"},
        {"entry without url", manifest("0.1.7", R"({"linux-x86_64": {"signature": "S"}})"),
         std::nullopt, "the update manifest has no url for linux-x86_64"},
        {"entry without signature", manifest("0.1.7", R"({"linux": {"url": "https://u"}})"),
         std::nullopt, "the update manifest has no signature for linux"},
        {"entry not an object", manifest("0.1.7", R"({"linux-x86_64": "https://u"})"), std::nullopt,
         "the update manifest's entry for linux-x86_64 is not an object"},
    };
    for (const auto& c : cases) {
        // The running version is 0.1.6 for each row. That makes 0.1.6, 0.1.5 and 0.1.6-rc.1 no
        // offer and no error, because a pre-release sorts below its release.
        auto read = update::read_manifest(c.manifest, keys, v("0.1.6"));
        if (!c.error.empty()) {
            // Must be an ASSERT: the next line calls error(), which has no meaning on a result
            // that holds a value.
            ASSERT_FALSE(read) << c.name;
            EXPECT_EQ(read.error(), c.error) << c.name;
            continue;
        }
        // The streamed message is evaluated only when the assertion fails, so error() is not
        // called on a good result.
        ASSERT_TRUE(read) << c.name << ": " << read.error();
        // The result is an optional inside an expected. Stopping here on a mismatch keeps the
        // double dereferences below from reaching an empty optional.
        ASSERT_EQ(read->has_value(), c.offer.has_value()) << c.name;
        if (!c.offer) continue;
        EXPECT_EQ((*read)->version, c.offer->version) << c.name;
        EXPECT_EQ((*read)->notes, c.offer->notes) << c.name;
        EXPECT_EQ((*read)->url, c.offer->url) << c.name;
        EXPECT_EQ((*read)->signature, c.offer->signature) << c.name;
    }
}

TEST(UpdateManifest, ThisBuildLooksForItsOwnPlatformFirst) {
    auto keys = update::platform_keys();
    // Stops the test on an empty list, for which back() below would be undefined.
    ASSERT_GE(keys.size(), 1u);
#if defined(__x86_64__)
    EXPECT_EQ(keys, (std::vector<std::string>{"linux-x86_64", "linux"}));
#endif
    // Holds on each architecture: the general key comes last, so a more specific entry is
    // preferred when the manifest has one.
    EXPECT_EQ(keys.back(), "linux");
}

// Two throwaway key pairs and signatures made by the minisign program.
class UpdateSignature : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite, and the tests then only read the files. The
    // order matters: signing needs both the keys and the package file. The minisign program must
    // be on the PATH.
    static void SetUpTestSuite() {
        dir_ = new TempDir("vintrelle-minisign");
        // -W makes a secret key without a password, so neither this step nor the later signing has
        // to ask for one.
        for (const char* name : {"a", "b"})
            run("minisign -G -W -p " + path(std::string(name) + ".pub") + " -s " +
                path(std::string(name) + ".key"));
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file before minisign reads it in the next step.
        std::ofstream(dir() / "package", std::ios::binary) << package_text();
        sign("a", "", "version:0.1.7", "package.minisig");
        // -l asks for minisign's legacy format, which signs the file's bytes themselves instead of
        // a hash of them. The verifier has to accept both kinds.
        sign("a", "-l", "legacy version:0.1.7", "package.legacy");
        sign("b", "", "version:0.1.7", "package.other");
        // A correct signature whose trusted comment names no version, for the check that the
        // updater makes on top of the signature.
        sign("a", "", "no version here", "package.unversioned");
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    // Usable only between SetUpTestSuite and TearDownTestSuite, because dir_ is null outside them.
    static const fs::path& dir() { return dir_->path(); }
    static std::string path(const std::string& name) { return (dir() / name).string(); }
    // The literal is split after \x7f because a hex escape takes as many hex digits as follow, and
    // the E of ELF is one. The text is 4096 + 1 + 8 = 4105 bytes long.
    static std::string package_text() {
        return std::string(4096, 'p') +
               "\x7f"
               "ELF tail";
    }
    // Input comes from /dev/null, so a program that asks a question reads end of file instead of
    // hanging the run. A failed ASSERT marks the failure but returns from this function only; the
    // caller carries on with its next command.
    static void run(const std::string& command) {
        ASSERT_EQ(std::system((command + " >/dev/null 2>&1 </dev/null").c_str()), 0) << command;
    }
    // The comment becomes one shell argument through the single quotes, so it may contain spaces
    // but no single quote itself.
    static void sign(const std::string& key, const std::string& flags, const std::string& comment,
                     const std::string& out) {
        run("minisign -S " + flags + " -s " + path(key + ".key") + " -m " + path("package") +
            " -x " + path(out) + " -t '" + comment + "'");
    }
    // On a failed parse the test is marked as failed and an empty key is returned, so that callers
    // can use the result without a check.
    static update::PublicKey key(const std::string& name) {
        auto parsed = update::parse_public_key(read_file(dir() / (name + ".pub")));
        EXPECT_TRUE(parsed) << parsed.error();
        return parsed.value_or(update::PublicKey{});
    }

    static TempDir* dir_;
};
TempDir* UpdateSignature::dir_ = nullptr;

TEST_F(UpdateSignature, MinisignSignaturesVerifyOrSayWhyNot) {
    const auto a = key("a");
    const auto b = key("b");
    std::string changed = package_text();
    // Flips the lowest bit of one byte, turning 'p' (0x70) into 'q' (0x71): the smallest change,
    // with the length unchanged.
    changed[100] ^= 1;
    const std::string signature = read_file(dir() / "package.minisig");
    std::string damaged_comment = signature;
    // 13 is the length of "version:0.1.7", and the new text is equally long. The package and its
    // own signature still match; what breaks is the second signature in the file, which covers the
    // trusted comment.
    damaged_comment.replace(damaged_comment.find("version:0.1.7"), 13, "version:0.1.8");

    struct Case {
        std::string name;
        std::string data;
        std::string signature;
        update::PublicKey key;
        std::string outcome;  // the trusted comment, or the error
        bool ok;
    };
    // The key id is compared before the signature is judged, so a package signed with key b gets a
    // message naming both ids, the signer's first, and not the general "does not verify".
    const std::vector<Case> cases = {
        {"valid", package_text(), signature, a, "version:0.1.7", true},
        {"legacy valid", package_text(), read_file(dir() / "package.legacy"), a,
         "legacy version:0.1.7", true},
        {"one byte changed", changed, signature, a, "the package's signature does not verify",
         false},
        {"legacy, one byte changed", changed, read_file(dir() / "package.legacy"), a,
         "the package's signature does not verify", false},
        {"another key id", package_text(), read_file(dir() / "package.other"), a,
         "the package was signed with another key (" + update::key_id_text(b.id) + ", expected " +
             update::key_id_text(a.id) + ")",
         false},
        {"damaged trusted comment", package_text(), damaged_comment, a,
         "the signature's trusted comment does not verify", false},
        {"not a signature", package_text(), "hello", a, "the signature is not a minisign signature",
         false},
        {"the public key's text", package_text(), read_file(dir() / "a.pub"), a,
         "the signature is not a minisign signature", false},
    };
    for (const auto& c : cases) {
        auto data = bytes_of(c.data);
        auto result = update::verify_signature(data, c.signature, c.key);
        // A mismatch stops the test here. Past this line the result is known to be of the expected
        // kind, so outcome can be compared with either the trusted comment or the error.
        ASSERT_EQ(result.has_value(), c.ok)
            << c.name << ": " << (result ? *result : result.error());
        EXPECT_EQ(result ? *result : result.error(), c.outcome) << c.name;
    }
}

// The id is stored with its lowest byte first and printed as one hex number, so the bytes are read
// backwards: C6 0F ... 24 07 becomes 0724...0FC6, and the leading zero is dropped.
TEST_F(UpdateSignature, KeysReadAsMinisignWritesThem) {
    const std::string file = read_file(dir() / "a.pub");
    // minisign names the key id in the comment line of the file it writes.
    EXPECT_NE(file.find("minisign public key " + update::key_id_text(key("a").id)),
              std::string::npos)
        << file;
    // As minisign prints it: no leading zeros.
    EXPECT_EQ(update::key_id_text({0xC6, 0x0F, 0x03, 0xB9, 0x56, 0xC0, 0x24, 0x07}),
              "724C056B9030FC6");
    // Cuts off the comment line. The key line alone must parse too, and to the same key as the
    // whole file.
    auto bare = update::parse_public_key(file.substr(file.find('\n') + 1));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->key, key("a").key);
    // These fail at different stages: no text, a comment without a key line, valid base64 that is
    // only two bytes long, and a key line that is not base64.
    for (const char* bad :
         {"", "untrusted comment: x\n", "RWQ=", "untrusted comment: x\nnot base64!"})
        EXPECT_FALSE(update::parse_public_key(bad)) << bad;
    EXPECT_FALSE(update::decode_public_key("%%%"));
}

TEST_F(UpdateSignature, TheUpdaterWantsTheOfferedVersionInTheTrustedComment) {
    // Starts from the configured settings and swaps in the throwaway public key, so that
    // signatures made by this suite can verify.
    update::Settings settings = update::configured_settings();
    // The setting holds the whole key file in base64, a second layer around the base64 key line
    // inside that file.
    const std::string base64 = to_base64(read_file(dir() / "a.pub"));
    settings.pubkey = base64;
    auto updater = update::Updater::build(settings);
    ASSERT_TRUE(updater) << updater.error();
    auto data = bytes_of(package_text());
    const update::Offer good{"0.1.7", "", "http://127.0.0.1/p",
                             read_file(dir() / "package.minisig")};
    EXPECT_TRUE(updater->verify(good, data));
    update::Offer other = good;
    // Only the offered version differs, so the signature itself still verifies. The refusal comes
    // from comparing the offer with the signed comment, which keeps a correctly signed 0.1.7
    // package from being installed under the name 0.1.8.
    other.version = "0.1.8";
    auto refused = updater->verify(other, data);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(),
              "the update was not installed: its signature is not for version 0.1.8");
    // With require_signed_version set, a trusted comment without a version is refused as well,
    // though its signature is correct.
    update::Offer unversioned = good;
    unversioned.signature = read_file(dir() / "package.unversioned");
    EXPECT_FALSE(updater->verify(unversioned, data));
    settings.require_signed_version = false;
    // A new updater is built from the changed settings, and the same offer and bytes now pass.
    EXPECT_TRUE(update::Updater::build(settings)->verify(unversioned, data));
    std::string changed = package_text();
    changed[0] = 'q';
    auto bad = updater->verify(good, bytes_of(changed));
    ASSERT_FALSE(bad);
    // The verifier's own message is kept after the updater's prefix, so the reason reaches whoever
    // reads the error.
    EXPECT_EQ(bad.error(), "the update was not installed: the package's signature does not verify");
}

TEST(UpdateSettings, TheConfiguredKeyIsAMinisignKeyAndTheAddressesAreSettings) {
    auto settings = update::configured_settings();
    EXPECT_EQ(settings.endpoints, (std::vector<std::string>{std::string(package::kUpdateServer) +
                                                            std::string(package::kUpdatePath)}));
    // Catches a configured key that does not decode here, before a running program fails to build
    // its updater with it.
    EXPECT_TRUE(update::decode_public_key(settings.pubkey));
    EXPECT_TRUE(settings.require_signed_version);
    EXPECT_EQ(settings.current_version, package::app_config().version);
    EXPECT_TRUE(update::Updater::build(settings));
    // The page shows the same download page as the shell's setting.
    std::string app = read_file(fs::path(VINTRELLE_SOURCE_DIR) / "page/desktop/kx-app.js");
    // Searches the script's source text, so the page must write the setting in this exact form:
    // one space after the colon and single quotes around the address.
    EXPECT_NE(app.find("download: '" + std::string(package::kDownloadPage) + "'"),
              std::string::npos);
}

// Each block begins again from the configured settings, so one broken value at a time is
// responsible for the error that is compared.
TEST(UpdateSettings, SettingsThatCannotMakeAnUpdater) {
    auto settings = update::configured_settings();
    settings.pubkey = "bm90IGEga2V5";
    auto built = update::Updater::build(settings);
    ASSERT_FALSE(built);
    EXPECT_EQ(built.error(), "the updater's the public key is not a minisign public key");
    settings = update::configured_settings();
    settings.endpoints.clear();
    EXPECT_EQ(update::Updater::build(settings).error(), "no update address is configured");
    settings = update::configured_settings();
    settings.current_version = "0.1";
    EXPECT_EQ(update::Updater::build(settings).error(),
              "this program's version is not a semantic version: 0.1");
}

// add() returns true when the whole percentage is one not yet reported. Byte 1 reports 0 (100 /
// 1000 rounds down), byte 10 reports 1 and byte 1000 reports 100, which makes 101 reports and not
// 100.
TEST(UpdateProgress, AThousandBytesByteByByteReportEachPercentageOnce) {
    update::Progress progress(1000);
    std::vector<std::uint64_t> percentages;
    for (int i = 0; i < 1000; ++i)
        if (progress.add(1)) percentages.push_back(progress.received() * 100 / 1000);
    ASSERT_EQ(percentages.size(), 101u);
    for (std::uint64_t p = 0; p <= 100; ++p) EXPECT_EQ(percentages[p], p);
    EXPECT_EQ(progress.received(), 1000u);
}

// With an unknown total the marks are whole MiB. In chunks of 100,000 the reports come at 100,000,
// then 1,100,000, 2,100,000 and 3,200,000, the first sums past 1,048,576, 2,097,152 and 3,145,728.
TEST(UpdateProgress, WithoutATotalTheFirstChunkThenEachMiB) {
    constexpr std::uint64_t kMiB = 1024 * 1024;
    update::Progress progress(std::nullopt);
    std::vector<std::uint64_t> reported;
    const std::uint64_t chunk = 100'000;  // does not divide a MiB
    while (progress.received() < 3 * kMiB + 5)
        if (progress.add(chunk)) reported.push_back(progress.received());
    ASSERT_EQ(reported.size(), 4u);
    EXPECT_EQ(reported[0], chunk);
    for (std::uint64_t k = 1; k < 4; ++k) {
        EXPECT_EQ(reported[k] / kMiB, k);
        // One chunk earlier the sum was still below the boundary, so the report was not late.
        EXPECT_LT(reported[k] - chunk, k * kMiB);  // the first chunk past the boundary
    }
}

TEST(UpdateProgress, AnEmptyTotalCountsAsOneAndTheScriptNamesBoth) {
    // A total of 0 is treated as 1, which avoids a division by zero. The first add(0) reports 0
    // percent, the second changes nothing, and add(1) reaches 100 percent.
    update::Progress zero(0);
    EXPECT_TRUE(zero.add(0));
    EXPECT_FALSE(zero.add(0));
    EXPECT_TRUE(zero.add(1));
    EXPECT_EQ(update::progress_arguments(512, 1000), "512, 1000");
    // An unknown total is written as the script's null, so the call still has two arguments.
    EXPECT_EQ(update::progress_arguments(3, std::nullopt), "3, null");
}

// Sorted because the order of a directory listing is unspecified. Names starting with a dot are
// listed too, so a leftover temporary file would show up.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(UpdateInstall, TheFileIsReplacedInOneStepWithItsMode) {
    TempDir dir("vintrelle-install");
    auto target = dir.write("vintrelle", "old program");
    // An unusual mode on purpose: a file created with common defaults would not end up with 0751,
    // so finding it later shows that it was carried over.
    ASSERT_EQ(::chmod(target.c_str(), 0751), 0);
    struct stat before;
    ASSERT_EQ(::stat(target.c_str(), &before), 0);
    // A reader that opened the old file keeps reading it: the new file is another inode.
    std::ifstream reader(target, std::ios::binary);

    auto replaced = update::replace_file(target, bytes_of("new program"));
    ASSERT_TRUE(replaced) << replaced.error();
    EXPECT_EQ(read_file(target), "new program");
    struct stat after;
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    // The mask drops the file type from st_mode and keeps the permission, setuid, setgid and
    // sticky bits.
    EXPECT_EQ(after.st_mode & 07777, 0751u);
    // The comparison is reliable because the reader still holds the old file open, so its inode
    // number cannot be given to the new file.
    EXPECT_NE(after.st_ino, before.st_ino);
    // The first read through this stream happens here, after the replacement, and must still give
    // the old content. The extra parentheses keep the line from being parsed as a function
    // declaration.
    std::string old((std::istreambuf_iterator<char>(reader)), std::istreambuf_iterator<char>());
    EXPECT_EQ(old, "old program");
    // A temporary file left beside the program would appear in this list.
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"vintrelle"});
}

// Replacing is not creating: without an existing program file the call fails, and the folder stays
// empty.
TEST(UpdateInstall, AMissingProgramFileIsRefusedAndLeavesNothing) {
    TempDir dir("vintrelle-install");
    auto replaced = update::replace_file(dir / "gone", bytes_of("x"));
    ASSERT_FALSE(replaced);
    EXPECT_EQ(replaced.error(), "cannot read the program file " + (dir / "gone").string() +
                                    ": No such file or directory");
    EXPECT_TRUE(names_in(dir.path()).empty());
}

// The refusal runs in a child process, so giving up root does not affect the other tests. The
// group is changed first, because after setuid the child may no longer do that. Exit code 0 means
// refused as expected, 1 that the replacement succeeded, and 2 that root could not be given up.
TEST(UpdateInstall, AFolderThatCannotBeWrittenIsRefusedWithTheOldFileUntouched) {
    TempDir dir("vintrelle-install");
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    auto target = dir.write("vintrelle", "old program");
    ASSERT_EQ(::chmod(target.c_str(), 0755), 0);
    // 0555 still lets everyone enter and list the folder, so the child can reach the old file;
    // what it lacks is the right to create a new one there.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    // Root writes any folder: the child gives up root first, as an ordinary user would be.
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(2);
            auto replaced = update::replace_file(target, bytes_of("new program"));
            if (replaced) std::_Exit(1);
            std::fprintf(stderr, "%s\n", replaced.error().c_str());
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0),
        "the program's folder " + dir.path().string() + " cannot be written: Permission denied");
    ::chmod(dir.path().c_str(), 0755);
    // Checked in the parent, which sees the same disk: a change made by the child would show here.
    EXPECT_EQ(read_file(target), "old program");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"vintrelle"});
}

TEST(UpdateInstall, TheProcessKnowsItsOwnExecutableAndArguments) {
    auto exe = update::running_executable();
    ASSERT_TRUE(exe);
    // Tied to the name of the test binary, so renaming that target means changing this test too.
    EXPECT_EQ(exe->filename(), "vintrelle_tests");
    auto args = update::own_arguments();
    ASSERT_FALSE(args.empty());
    // Only the file name is compared, since the first argument may be a relative or an absolute
    // path.
    EXPECT_EQ(fs::path(args[0]).filename(), "vintrelle_tests");
}

}  // namespace
