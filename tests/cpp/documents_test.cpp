/*
 * Checks the rules that choose dialog filters and suggested names, then runs shell::open_file and
 * shell::save_file with scripted dialogs and real files in a temporary folder. The commands are
 * called directly rather than through dispatch, so a test sees the returned value or error text
 * itself. In DocumentsTest the order matters: the dialog's answer is queued first, then the
 * command runs, then last_dialog() shows what was asked. A dialog with no queued answer behaves as
 * if the user had cancelled.
 */
#include "shell/documents.h"
#include "shell/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/testing/fake_app.h"
#include "test_support.h"

namespace {

using platform::testing::FakeApp;
using platform::testing::FakeWindow;
using platform::testing::ScriptedDialogs;

// No filter becomes null, so one comparison covers both whether a filter exists and what it holds.
nlohmann::json filter_json(const std::optional<platform::FileFilter>& filter) {
    if (!filter) return nullptr;
    return {{"name", filter->name}, {"extensions", filter->extensions}};
}

// Leading dots are stripped and empty entries dropped before the filter is chosen. So ".pexa", "",
// ".json" becomes pexa and json, and with two entries the name is the joined list. "" and "." both
// end up empty, which leaves no filter. The comparison with pexa respects case, so PEXA is named
// after itself.
TEST(DocumentRules, OpenFilterNamesTheDocumentTypeOnlyForExactlyPexa) {
    struct Case {
        std::vector<std::string> given;
        nlohmann::json expected;
    };
    const std::vector<Case> cases = {
        {{"..pexa"}, {{"name", "Πείραμα Vintrelle"}, {"extensions", {"pexa"}}}},
        {{"pexa"}, {{"name", "Πείραμα Vintrelle"}, {"extensions", {"pexa"}}}},
        {{"pexa", "json"}, {{"name", "pexa, json"}, {"extensions", {"pexa", "json"}}}},
        {{".pexa", "", ".json"}, {{"name", "pexa, json"}, {"extensions", {"pexa", "json"}}}},
        {{"PEXA"}, {{"name", "PEXA"}, {"extensions", {"PEXA"}}}},
        {{"", "."}, nullptr},
        {{}, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(filter_json(shell::open_filter(shell::clean_extensions(c.given))), c.expected)
            << nlohmann::json(c.given).dump();
}

// The header is percent-decoded: %CE%A0 gives the two bytes of Π. Broken escapes such as %zz stay
// as they are, and a decoded byte that is not UTF-8, such as %FF, becomes the replacement
// character. A raw header holding a non-ASCII byte, DEL or a newline is dropped whole for the
// default name, while a tab is accepted.
TEST(DocumentRules, TheSuggestedNameComesFromASafeHeaderOnly) {
    struct Case {
        std::optional<std::string> header;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"%CE%A0.pexa", "Π.pexa"},
        {"%ce%a0.pexa", "Π.pexa"},
        {"x%E2%89%A42%20%E2%88%95%20y%20z.pexa", "x≤2 ∕ y z.pexa"},
        {"a\tb.pexa", "a\tb.pexa"},
        {"100%.pexa", "100%.pexa"},
        {"%zz%4", "%zz%4"},
        {"%FF.pexa", "\xEF\xBF\xBD.pexa"},
        {"\xCE\xA0.pexa", "vintrelle"},
        {"a\x7F", "vintrelle"},
        {"a\nb", "vintrelle"},
        {std::nullopt, "vintrelle"},
    };
    for (const auto& c : cases) {
        platform::RawBody body{{'{', '}'}, {}};
        // Without a header the map stays empty, which is a different case from a header with an
        // unusable value.
        if (c.header) body.headers["x-file-name"] = *c.header;
        EXPECT_EQ(shell::suggested_name(body), c.expected) << c.header.value_or("(none)");
    }
}

// Only the part after the last dot counts, so x.sheet.json gives json. A name with no dot, or with
// nothing before its only dot, has no extension and so no filter.
TEST(DocumentRules, TheSaveFilterFollowsTheExtensionInItsOwnCase) {
    EXPECT_EQ(filter_json(shell::save_filter("a.pexa")),
              (nlohmann::json{{"name", "Πείραμα Vintrelle"}, {"extensions", {"pexa"}}}));
    EXPECT_EQ(filter_json(shell::save_filter("a.PEXA")),
              (nlohmann::json{{"name", "PEXA"}, {"extensions", {"PEXA"}}}));
    EXPECT_EQ(filter_json(shell::save_filter("x.sheet.json")),
              (nlohmann::json{{"name", "json"}, {"extensions", {"json"}}}));
    EXPECT_EQ(filter_json(shell::save_filter("vintrelle")), nullptr);
    EXPECT_EQ(filter_json(shell::save_filter(".pexa")), nullptr);
}

class DocumentsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app = std::make_shared<FakeApp>();
        ASSERT_TRUE(app->open_window(test_support::main_window_spec()));
        main = app->fake_window("main");
    }

    // The resolver is left at its default because these functions return their result and the
    // tests read it from there.
    platform::Invoke call(std::string command, platform::Payload payload) {
        return {std::move(command), std::move(payload), main, main->webview(), app, {}};
    }

    // Each queued answer serves one dialog, so a test that makes several calls queues one before
    // each.
    void answer(const std::string& dialog, ScriptedDialogs::Answer a) {
        app->scripted_dialogs().push_answer(dialog, std::move(a));
    }
    void choose(const std::string& dialog, const std::filesystem::path& path) {
        answer(dialog, {ScriptedDialogs::Answer::Kind::path, path.string(), false});
    }

    // Null means that no dialog was opened at all.
    nlohmann::json last_dialog() const {
        auto records = app->scripted_dialogs().records();
        return records.empty() ? nlohmann::json(nullptr) : records.back();
    }

    std::shared_ptr<FakeApp> app;
    std::shared_ptr<FakeWindow> main;
    test_support::TempDir temp{"documents-test"};
};

TEST_F(DocumentsTest, OpenReadsTheChosenFileWithItsName) {
    auto file = temp.write("Πείραμα 1.pexa", "{\"app\":\"vintrelle\",\"t\":\"Χρυσή βροχή\"}");
    choose("open", file);
    // The doubled dot goes through the whole command here, and the recorded filter below must
    // still be the plain pexa one.
    auto result = shell::open_file(call("open_file", nlohmann::json{{"extensions", {"..pexa"}}}));
    ASSERT_TRUE(result) << result.error();
    // Two bare strings in braces make a JSON array, so the result is the pair of name and text, in
    // that order.
    EXPECT_EQ(*result,
              (nlohmann::json{"Πείραμα 1.pexa", "{\"app\":\"vintrelle\",\"t\":\"Χρυσή βροχή\"}"}));
    auto asked = last_dialog();
    EXPECT_EQ(asked["dialog"], "open");
    EXPECT_EQ(asked["parent"], "main");
    EXPECT_EQ(asked["filters"],
              (nlohmann::json{{{"name", "Πείραμα Vintrelle"}, {"extensions", {"pexa"}}}}));
}

// A cancel is a success that holds null, which lets the caller tell it from a failure, where the
// error text is set.
TEST_F(DocumentsTest, OpenFailuresAreTextsAndACancelIsNull) {
    auto cancelled = shell::open_file(call("open_file", nlohmann::json{{"extensions", {"pexa"}}}));
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(*cancelled, nullptr);

    auto big = temp.write("big.pexa", "{}");
    // Growing the file pads it with NUL bytes, which are valid UTF-8, so one byte over the limit
    // is the only reason to refuse it.
    std::filesystem::resize_file(big, shell::kMaxDocumentBytes + 1);
    // The byte C3 opens a two-byte sequence, but 28 is not a continuation byte, so the text is not
    // UTF-8.
    auto not_utf8 = temp.write("bad.pexa", "{\"a\":\"\xC3\x28\"}");
    struct Case {
        std::filesystem::path path;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {big, shell::document_too_large_text()},
        {not_utf8, "stream did not contain valid UTF-8"},
        {temp / "missing.pexa", "No such file or directory"},
        {temp.path(), "Is a directory"},
    };
    for (const auto& c : cases) {
        choose("open", c.path);
        auto result = shell::open_file(call("open_file", nlohmann::json{{"extensions", {"pexa"}}}));
        ASSERT_FALSE(result) << c.path;
        EXPECT_EQ(result.error(), c.expected);
    }
    // A dialog that fails passes its own text on unchanged.
    answer("open", {ScriptedDialogs::Answer::Kind::failure, "no portal", false});
    auto failed = shell::open_file(call("open_file", nlohmann::json{{"extensions", {"pexa"}}}));
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), "no portal");
}

// The limit is inclusive: together with the case of one byte more in the test above, this fixes
// the exact edge.
TEST_F(DocumentsTest, AFileOfExactlyTheLimitIsRead) {
    auto file = temp.write("edge.pexa", std::string(shell::kMaxDocumentBytes, 'a'));
    choose("open", file);
    auto result = shell::open_file(call("open_file", nlohmann::json{{"extensions", {"pexa"}}}));
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ((*result)[1].get<std::string>().size(), shell::kMaxDocumentBytes);
}

TEST_F(DocumentsTest, SaveWritesTheBytesUnderTheChosenPathAndReplacesAnOldFile) {
    // The old text has 50 bytes and the new one 23. Writing over it without truncating would leave
    // 27 old bytes at the end, and the comparison below would fail.
    auto target = temp.write("lab.pexa", "an older and much longer document than the new one");
    choose("save", target);
    std::string text = "{\n \"app\": \"vintrelle\"\n}";
    platform::RawBody body{{text.begin(), text.end()}, {{"x-file-name", "%CE%A0.pexa"}}};
    auto result = shell::save_file(call("save_file", body));
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(*result, true);
    // Binary mode gives the bytes as stored, so the newlines are compared exactly.
    std::ifstream in(target, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
    auto asked = last_dialog();
    EXPECT_EQ(asked["dialog"], "save");
    EXPECT_EQ(asked["parent"], "main");
    // The decoded header is only a suggestion to the dialog; the bytes went to the path that was
    // chosen, which has another name.
    EXPECT_EQ(asked["file_name"], "Π.pexa");
    EXPECT_EQ(asked["folder"], nullptr);
    EXPECT_EQ(asked["filters"],
              (nlohmann::json{{{"name", "Πείραμα Vintrelle"}, {"extensions", {"pexa"}}}}));
}

// A cancelled save gives false where a cancelled open gives null.
TEST_F(DocumentsTest, SaveRefusesJsonCancelsToFalseAndReportsWriteErrors) {
    auto json = shell::save_file(call("save_file", nlohmann::json{{"name", "x"}}));
    ASSERT_FALSE(json);
    EXPECT_EQ(json.error(), "expected the file's bytes");

    // With no header the suggested name is the default, which has no extension, so the dialog is
    // asked with an empty filter list.
    platform::RawBody body{{'{', '}'}, {}};
    auto cancelled = shell::save_file(call("save_file", body));
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(*cancelled, false);
    EXPECT_EQ(last_dialog()["file_name"], "vintrelle");
    EXPECT_EQ(last_dialog()["filters"], nlohmann::json::array());

    // The parent folder does not exist. The save must report that and must not create the folder.
    choose("save", temp / "no-such-folder" / "x.pexa");
    auto failed = shell::save_file(call("save_file", body));
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), "No such file or directory");
    EXPECT_FALSE(std::filesystem::exists(temp / "no-such-folder"));
}

// The arguments are valid in both calls, so the caller check is what refuses them, and the empty
// record list shows that it ran before a dialog could open.
TEST_F(DocumentsTest, AForeignCallerIsRefusedBeforeAnyDialog) {
    main->fake_webview()->set_url("https://example.com/");
    auto opened = shell::open_file(call("open_file", nlohmann::json{{"extensions", {"pexa"}}}));
    auto saved = shell::save_file(call("save_file", platform::RawBody{{'{', '}'}, {}}));
    ASSERT_FALSE(opened);
    ASSERT_FALSE(saved);
    EXPECT_EQ(opened.error(), "not allowed");
    EXPECT_EQ(saved.error(), "not allowed");
    EXPECT_TRUE(app->scripted_dialogs().records().empty());
}

}  // namespace
