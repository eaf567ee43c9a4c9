/*
 * Checks which addresses count as the application's own pages and what becomes of all the others.
 * A table drives is_app_origin, and the parse_url tests fix the normalised form of an address and
 * its errors. The same distinction is then followed through its users: check_origin turns a
 * refusal into an error, allow_navigation either lets the web view go on, hands the address to the
 * recording opener or drops it, and open_window must build windows that carry this policy.
 */
#include "shell/origins.h"

#include <gtest/gtest.h>

#include "platform/testing/fake_app.h"
#include "shell/windows.h"

namespace {

struct OriginCase {
    const char* url;
    bool app;
};

// GoogleTest finds this function by argument-dependent lookup and prints a parameter with it;
// otherwise it would dump the struct's raw bytes. The quotes keep the empty address visible in a
// failure message.
void PrintTo(const OriginCase& c, std::ostream* os) { *os << '"' << c.url << '"'; }

class AppOrigin : public ::testing::TestWithParam<OriginCase> {};

// A match needs the application's scheme and the bare host localhost, both in any letter case. A
// port or a user name in front of the host is enough to refuse an address.
TEST_P(AppOrigin, DecidedByTheSchemeAndForHttpByTheHost) {
    EXPECT_EQ(shell::is_app_origin(GetParam().url), GetParam().app) << GetParam().url;
}

// Each row becomes a test of its own, so one wrong row does not hide the others.
INSTANTIATE_TEST_SUITE_P(
    Table, AppOrigin,
    ::testing::Values(
        // The pages of the application, whatever the path, query or fragment.
        OriginCase{"vintrelle://localhost/index.html", true},
        OriginCase{"vintrelle://localhost/help.html#top", true},
        OriginCase{"VINTRELLE://LOCALHOST/index.html?x=1", true},
        OriginCase{"vintrelle://localhost", true},
        // The same scheme under another authority is no page of ours.
        OriginCase{"vintrelle://evil/index.html", false},
        OriginCase{"vintrelle://localhost:8080/index.html", false},
        OriginCase{"vintrelle://user@localhost/index.html", false},
        // http and https serve nothing of ours: every *.localhost name reaches any local program.
        OriginCase{"http://vintrelle.localhost/", false},
        OriginCase{"http://vintrelle.localhost:8080/a/b?c=d#e", false},
        OriginCase{"https://vintrelle.localhost/index.html", false},
        OriginCase{"http://ipc.localhost/open_page", false},
        OriginCase{"HTTPS://ipc.localhost:443/x", false}, OriginCase{"http://localhost/", false},
        OriginCase{"https://example.org/", false},
        OriginCase{"https://evil.vintrelle.localhost/", false},
        // Addresses that any page can make: no key may reach them.
        OriginCase{"about:blank", false}, OriginCase{"about:srcdoc", false},
        OriginCase{"data:text/html,<p>hi</p>", false}, OriginCase{"DATA:text/plain,x", false},
        OriginCase{"blob:vintrelle://localhost/1b4e28ba-2fa1-11d2-883f-0016d3cca427", false},
        OriginCase{"ipc://localhost/open_page", false},
        OriginCase{"asset://localhost/x.png", false},
        // Anything else, or no scheme at all.
        OriginCase{"ftp://vintrelle.localhost/", false}, OriginCase{"file:///etc/passwd", false},
        OriginCase{"mailto:a@vintrelle.localhost", false}, OriginCase{"javascript:alert(1)", false},
        OriginCase{"ws://vintrelle.localhost/", false}, OriginCase{"index.html", false},
        OriginCase{"/index.html", false}, OriginCase{"", false},
        OriginCase{"//vintrelle.localhost/", false}));

TEST(ParseUrl, LowerCasesSchemeAndHostAndDropsTheDefaultPort) {
    // Surrounding blanks are trimmed, scheme and host are lowered, and port 443 disappears because
    // it is the default for https. The space in the path becomes %20, while the query and fragment
    // stay as written.
    auto url = shell::parse_url("  HTTPS://Example.ORG:443/a b?q=1#f ");
    ASSERT_TRUE(url) << url.error();
    EXPECT_EQ(url->scheme, "https");
    EXPECT_EQ(url->host, "example.org");
    EXPECT_EQ(url->text, "https://example.org/a%20b?q=1#f");
}

TEST(ParseUrl, OpaqueUrlsHaveNoHost) {
    for (const char* text : {"mailto:a@b.org", "data:text/plain,x", "about:blank"}) {
        auto url = shell::parse_url(text);
        ASSERT_TRUE(url) << text;
        // The host is an optional and is absent here, since nothing follows the scheme in the form
        // of "//host". Code that reads it must allow for that.
        EXPECT_FALSE(url->host) << text;
        EXPECT_EQ(url->text, text);
    }
}

// None of these has a valid scheme: "1http" starts with a digit and "://x" has nothing before the
// colon. Input of blanks only is trimmed to nothing and fails in the same way.
TEST(ParseUrl, RelativeAddressesNeedABase) {
    for (const char* text :
         {"index.html", "/index.html", "../x", "", "   ", "1http://x/", "://x"}) {
        auto url = shell::parse_url(text);
        ASSERT_FALSE(url) << text;
        EXPECT_EQ(url.error(), "relative URL without a base") << text;
    }
}

TEST(ParseUrl, SpecialSchemesNeedAHost) {
    // The host is empty in the first address and contains a space in the second; for http and
    // https either one is an error.
    EXPECT_FALSE(shell::parse_url("https://"));
    EXPECT_FALSE(shell::parse_url("http://exa mple.org/"));
}

TEST(CheckOrigin, PassesOnlyForAnAppOriginThatCouldBeRead) {
    EXPECT_TRUE(shell::check_origin(std::string("vintrelle://localhost/index.html")));
    // The first value is an empty optional, which stands for an address that could not be read. It
    // is refused like a foreign address, not let through.
    for (std::optional<std::string> url :
         {std::optional<std::string>{}, std::optional<std::string>("https://example.org/"),
          std::optional<std::string>("data:text/html,x"),
          std::optional<std::string>("http://ipc.localhost:8123/"),
          std::optional<std::string>("http://vintrelle.localhost:8123/index.html"),
          std::optional<std::string>(""), std::optional<std::string>("file:///tmp/x.html")}) {
        auto checked = shell::check_origin(url);
        ASSERT_FALSE(checked) << url.value_or("(none)");
        // The error text is the same for every refusal, so a caller cannot tell an unreadable
        // address from a foreign one.
        EXPECT_EQ(checked.error(), "not allowed");
    }
}

// The return value says only whether the web view may navigate; the hand-over to the system is a
// side effect seen in the opener's entries. In this table http, https and mailto are handed over,
// while about, data, ftp, file, javascript and unparsable text are refused without a trace.
TEST(AllowNavigation, AppOriginsNavigateOutsideLinksGoToTheOpenerOthersAreDropped) {
    platform::testing::FakeApp app;
    struct Case {
        const char* url;
        bool navigates;
        bool opened;
    } cases[] = {
        {"vintrelle://localhost/index.html#/g/potiri", true, false},
        {"about:blank", false, false},
        {"data:text/html,x", false, false},
        {"http://ipc.localhost:8123/", false, true},
        {"https://example.org/page", false, true},
        {"HTTP://example.org/", false, true},
        {"mailto:teacher@example.org", false, true},
        {"ftp://example.org/file", false, false},
        {"file:///etc/hostname", false, false},
        {"javascript:void(0)", false, false},
        {"not a url", false, false},
    };
    // Filled in table order, so the comparison at the end covers the order and number of opened
    // addresses as well as their text.
    std::vector<std::string> expected_opened;
    for (const auto& c : cases) {
        EXPECT_EQ(shell::allow_navigation(app, c.url), c.navigates) << c.url;
        if (c.opened) expected_opened.push_back(c.url);
    }
    std::vector<std::string> opened;
    for (const auto& e : app.recording_opener().entries()) {
        EXPECT_EQ(e.kind, platform::testing::RecordingOpener::Entry::Kind::url);
        opened.push_back(e.target);
    }
    // The whole URL text as the web view asked for it goes to the system.
    EXPECT_EQ(opened, expected_opened);
}

TEST(AllowNavigation, AFailingOpenerStillRefusesTheNavigation) {
    platform::testing::FakeApp app;
    // The attempt is still recorded and the result is still false, so a link that could not be
    // opened outside never ends up loading inside the window.
    app.recording_opener().fail_next("no browser");
    EXPECT_FALSE(shell::allow_navigation(app, "https://example.org/"));
    EXPECT_EQ(app.recording_opener().entries().size(), 1u);
}

TEST(OpenWindow, EveryWindowHasTheShellTitleMinimumSizeAndPolicy) {
    auto app = std::make_shared<platform::testing::FakeApp>();
    auto window = shell::open_window(app, "help", platform::WindowUrl::app("help.html"), 900, 860);
    ASSERT_TRUE(window) << window.error();
    const auto& spec = app->fake_window("help")->spec();
    EXPECT_EQ(spec.label, "help");
    EXPECT_EQ(spec.url.kind, platform::WindowUrl::Kind::app_path);
    EXPECT_EQ(spec.url.value, "help.html");
    EXPECT_EQ(spec.title, "Vintrelle");
    EXPECT_EQ(spec.inner_size.width, 900);
    EXPECT_EQ(spec.inner_size.height, 860);
    ASSERT_TRUE(spec.min_inner_size);
    EXPECT_EQ(spec.min_inner_size->width, 480);
    EXPECT_EQ(spec.min_inner_size->height, 400);
    // Must be set, because the next lines call it directly, as the web view would for each
    // navigation.
    ASSERT_TRUE(spec.navigation_policy);
    EXPECT_TRUE(spec.navigation_policy("vintrelle://localhost/index.html"));
    EXPECT_FALSE(spec.navigation_policy("https://example.org/"));
    // One entry after two calls: the application page left none, and the outside link reached this
    // application's opener.
    ASSERT_EQ(app->recording_opener().entries().size(), 1u);
    EXPECT_EQ(app->recording_opener().entries()[0].target, "https://example.org/");
}

TEST(OpenWindow, ABuildFailureIsReturnedAsTheFrameworksText) {
    auto app = std::make_shared<platform::testing::FakeApp>();
    ASSERT_TRUE(shell::open_window(app, "main", platform::WindowUrl::app("index.html"), 1280, 840));
    // The label "main" is already taken by the window opened above, so the second build fails.
    auto again = shell::open_window(app, "main", platform::WindowUrl::app("index.html"), 1280, 840);
    ASSERT_FALSE(again);
    // Only the label is looked for in the message, which leaves the framework free to word the
    // rest.
    EXPECT_NE(again.error().find("main"), std::string::npos);
}

}  // namespace
