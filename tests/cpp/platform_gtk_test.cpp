// The GTK backend on a real display: windows by label, script evaluation, the command channel's
// answers, and the system dialogs (answered here by pressing their buttons from the loop).
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <future>
#include <thread>

#include "platform/app.h"
#include "platform/gtk/internal.h"
#include "platform/gtk/rendering.h"
#include "platform/gtk/services.h"
#include "platform/menu.h"
#include "test_support.h"

namespace {

using namespace std::chrono_literals;

// Presses `response` on the toplevel dialog of type `type` once it is shown (after choosing
// `filename`, which the file chooser takes in asynchronously).
void answer_dialog_when_shown(GType type, int response, std::string filename = {}) {
    // Lives on the heap because the timer calls back long after the function has returned. The
    // callback owns it and deletes it on the tick that presses the button.
    struct Job {
        GType type;
        int response;
        std::string filename;
        bool chosen = false;
    };
    // Looks every 50 ms on the main loop until it returns G_SOURCE_REMOVE. The timer has to be set
    // before the dialog is opened, because a waiting dialog call does not return until something
    // answers it; ticks that come before the dialog is visible just try again.
    g_timeout_add(
        50,
        +[](gpointer data) -> gboolean {
            auto* job = static_cast<Job*>(data);
            GList* tops = gtk_window_list_toplevels();
            GtkWidget* found = nullptr;
            for (GList* l = tops; l; l = l->next)
                if (G_TYPE_CHECK_INSTANCE_TYPE(l->data, job->type) &&
                    gtk_widget_get_visible(GTK_WIDGET(l->data)))
                    found = GTK_WIDGET(l->data);
            // The caller owns the list but not the widgets in it, so found can still be used after
            // this.
            g_list_free(tops);
            if (!found) return G_SOURCE_CONTINUE;
            if (!job->filename.empty()) {
                auto* chooser = GTK_FILE_CHOOSER(found);
                // The name is set on the first tick that finds the chooser; later ticks only wait
                // until the chooser reports it.
                if (!job->chosen) {
                    gtk_file_chooser_set_filename(chooser, job->filename.c_str());
                    job->chosen = true;
                }
                // Gives null while nothing is chosen, otherwise a new string that must be freed,
                // and the comparison has to come before that. Pressing the button too early would
                // accept the dialog without the file.
                char* now = gtk_file_chooser_get_filename(chooser);
                bool ready = now && job->filename == now;
                g_free(now);
                if (!ready) return G_SOURCE_CONTINUE;
            }
            // The response is read from the job, so the job is deleted after it. Returning
            // G_SOURCE_REMOVE then ends the timer, and no later tick can touch the deleted job.
            gtk_dialog_response(GTK_DIALOG(found), job->response);
            delete job;
            return G_SOURCE_REMOVE;
        },
        new Job{type, response, std::move(filename)});
}

// Gives each test its own storage folder and a way to run a body beside a live GTK loop.
class GtkBackend : public ::testing::Test {
  protected:
    void SetUp() override {
        // Skipping in SetUp leaves out the test body as well, so a machine without a display
        // reports these tests as skipped, not failed.
        if (!g_getenv("DISPLAY") && !g_getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
        // The web view's storage and the toolkit's settings stay out of the user's own folders.
        temp_.emplace("platform-gtk-test");
        home_ = temp_->path().string();
        // These variables must be in place before run_with_app builds the application and its web
        // view.
        g_setenv("XDG_DATA_HOME", (home_ + "/data").c_str(), TRUE);
        g_setenv("XDG_CACHE_HOME", (home_ + "/cache").c_str(), TRUE);
        g_setenv("XDG_CONFIG_HOME", (home_ + "/config").c_str(), TRUE);
        // The memory backend keeps settings inside the process, so nothing is written to the
        // user's settings.
        g_setenv("GSETTINGS_BACKEND", "memory", TRUE);
    }

    // Filled only after the display check, so a skipped test makes no folder.
    std::optional<test_support::TempDir> temp_;
    std::string home_;

    // Builds the application, opens "main" on a page of the given assets and runs `body` on a
    // thread of its own while the loop runs; the loop ends when `body` returns.
    void run_with_app(std::function<void(const platform::AppHandle&)> body) {
        platform::AppBuilder builder;
        builder.dialogs(platform::gtk::make_dialogs()).opener(platform::gtk::make_opener());
        // Returning false says that the command is not handled here, and the page then gets the
        // not found text. The answer repeats the arguments and adds the label of the calling
        // window, so a test can see both sides of the channel.
        builder.on_command([](platform::Invoke& call) {
            if (call.command != "echo") return false;
            call.resolver.resolve({{"args", std::get<nlohmann::json>(call.payload)},
                                   {"window", call.window->label()}});
            return true;
        });
        // Declared outside the setup callback so that it can be joined after the loop has ended.
        std::thread worker;
        builder.setup([&](const platform::AppHandle& app) -> std::expected<void, std::string> {
            platform::WindowSpec spec{"main",
                                      platform::WindowUrl::app("index.html"),
                                      "Test",
                                      {400, 300},
                                      platform::Size{200, 100},
                                      nullptr};
            auto window = app->open_window(spec);
            if (!window) return std::unexpected(window.error());
            // The body needs a thread of its own: it blocks on futures and dialogs that only the
            // running loop can complete, so on the loop's thread it would wait for ever. The
            // application handle and the body are copied into the thread.
            worker = std::thread([app, body] {
                body(app);
                // An ASSERT that fails in the body only returns from the body, so the loop is
                // ended in that case too. The 0 is what platform::run has to give back below.
                app->exit(0);
            });
            return {};
        });
        platform::AppInfo info{
            "Test",
            "1",
            "org.example.platform-test",
            "default-src 'self'",
            [](std::string_view key) -> std::optional<platform::Asset> {
                // The key starts with a slash, and index.html is the only asset; everything else
                // is absent.
                if (key != "/index.html") return std::nullopt;
                return platform::Asset{"<!doctype html><p>page</p>", "text/html; charset=utf-8"};
            },
            std::nullopt};
        auto app = builder.build(std::move(info));
        ASSERT_TRUE(app) << app.error();
        EXPECT_EQ(platform::run(*app), 0);
        // Destroying a thread that is still joinable ends the process, so the join must come
        // before the method returns.
        worker.join();
    }
};

// Waits for the page in the window and runs a script there, from a thread off the loop.
platform::ScriptResult evaluate(const platform::AppHandle& app, const std::string& label,
                                const std::string& script) {
    // At most 200 tries with 20 ms between them, which is about 4 s of sleeping plus the time the
    // scripts take. The window is looked up again on each try, so a window that has gone ends the
    // wait with an error.
    for (int i = 0; i < 200; ++i) {
        auto window = app->window(label);
        if (!window) return std::unexpected(std::string("no window"));
        // Shared with the callback, so the promise lives until the answer has been delivered.
        auto promise = std::make_shared<std::promise<platform::ScriptResult>>();
        auto future = promise->get_future();
        if (!window->webview()->evaluate("return location.protocol + document.readyState",
                                         [promise](auto r) { promise->set_value(r); }))
            return std::unexpected(std::string("not handed over"));
        // The web view's first empty document is complete at once: wait for the page itself.
        auto state = future.get();
        // location.protocol already ends in a colon, so vintrelle: and complete join to the text
        // compared here. Any other scheme or a page still loading leads to another try.
        if (state && *state == "vintrelle:complete") break;
        std::this_thread::sleep_for(20ms);
    }
    auto promise = std::make_shared<std::promise<platform::ScriptResult>>();
    auto future = promise->get_future();
    if (!app->window(label)->webview()->evaluate(script,
                                                 [promise](auto r) { promise->set_value(r); }))
        return std::unexpected(std::string("not handed over"));
    // Blocks until the loop delivers the answer; called on the loop's own thread it would never
    // return.
    return future.get();
}

TEST_F(GtkBackend, CommandChannelAnswersAndScriptsRunByWindowLabel) {
    run_with_app([](const platform::AppHandle& app) {
        // The Greek letter goes through script, command and answer and must come back unchanged,
        // as must the nested array.
        auto echoed =
            evaluate(app, "main", "return await window.__KX_IPC__.invoke('echo', {a: [1, 'β']})");
        ASSERT_TRUE(echoed) << echoed.error();
        EXPECT_EQ(*echoed, (nlohmann::json{{"args", {{"a", {1, "β"}}}}, {"window", "main"}}));
        // Command names are compared exactly, so Echo is not echo. The script catches the
        // rejection itself, which is why the evaluation as a whole still succeeds.
        auto missing = evaluate(app, "main",
                                "try { await window.__KX_IPC__.invoke('Echo', {}); return 'no' } "
                                "catch (e) { return e.message }");
        EXPECT_EQ(missing.value(), "command Echo not found");
        auto thrown = evaluate(app, "main", "throw new Error('boom')");
        ASSERT_FALSE(thrown);
        // Only a part of the text is checked, because the script engine may put words of its own
        // around the message.
        EXPECT_NE(thrown.error().find("boom"), std::string::npos) << thrown.error();
        EXPECT_EQ(app->window("main")->url(), "vintrelle://localhost/index.html");
        EXPECT_EQ(app->window("Main"), nullptr);
    });
}

TEST_F(GtkBackend, ALabelIsTakenOnceAndAClosedWindowTakesNoScripts) {
    run_with_app([](const platform::AppHandle& app) {
        auto opened = std::make_shared<std::promise<std::pair<bool, std::string>>>();
        // The body runs off the main thread, and windows are opened on it, so the work is posted
        // and its outcome comes back through the promise.
        app->post([app, opened] {
            platform::WindowSpec spec{
                "main", platform::WindowUrl::app("index.html"), "x", {300, 200}};
            auto again = app->open_window(spec);
            // The same spec with only the label changed is accepted, which shows that the label
            // was the reason for the refusal.
            spec.label = "other";
            auto other = app->open_window(spec);
            opened->set_value({!again && other, again ? "" : again.error()});
        });
        auto [ok, error] = opened->get_future().get();
        EXPECT_TRUE(ok);
        EXPECT_NE(error.find("main"), std::string::npos);
        auto other = app->window("other");
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(app->windows().size(), 2u);
        ASSERT_TRUE(other->close());
        // The window may leave the list some time after close has returned, so this looks up to
        // 100 times, 10 ms apart, before the check.
        for (int i = 0; i < 100 && app->window("other"); ++i) std::this_thread::sleep_for(10ms);
        EXPECT_EQ(app->window("other"), nullptr);
        // The test's own pointer keeps the object alive after the window has closed. Its calls
        // must then report failure.
        EXPECT_FALSE(other->eval("1"));
        EXPECT_FALSE(other->url());
        EXPECT_FALSE(other->focus());
    });
}

TEST_F(GtkBackend, APostFromTheMainThreadWaitsForTheLoopAndPostsKeepTheirOrder) {
    run_with_app([](const platform::AppHandle& app) {
        auto order = std::make_shared<std::vector<int>>();
        auto done = std::make_shared<std::promise<bool>>();
        // The outer post brings the work onto the main thread. There the inner posts must only be
        // queued: if one ran directly, order would already hold a number when ran_at_once is
        // taken.
        app->post([app, order, done] {
            for (int i = 1; i <= 3; ++i) app->post([order, i] { order->push_back(i); });
            bool ran_at_once = !order->empty();
            // Queued behind the other three, so the list is complete when it runs. Waiting for its
            // promise also makes the finished list visible to this thread before it is read.
            app->post([done, ran_at_once] { done->set_value(ran_at_once); });
        });
        EXPECT_FALSE(done->get_future().get());
        EXPECT_EQ(*order, (std::vector<int>{1, 2, 3}));
    });
}

TEST_F(GtkBackend, DialogsWaitForTheUsersAnswer) {
    run_with_app([](const platform::AppHandle& app) {
        auto& dialogs = app->dialogs();
        // Posted first, because the dialog call below holds this thread until the button is
        // pressed. Going through post also puts the GTK calls of the helper on the main thread.
        app->post([] { answer_dialog_when_shown(GTK_TYPE_MESSAGE_DIALOG, GTK_RESPONSE_OK); });
        platform::MessageOptions box{app->window("main"), "Τίτλος", "Έκδοση 0.1.6",
                                     platform::MessageKind::info, platform::MessageButtons::ok};
        EXPECT_EQ(dialogs.message(box).value(), true);

        app->post(
            [] { answer_dialog_when_shown(GTK_TYPE_FILE_CHOOSER_DIALOG, GTK_RESPONSE_CANCEL); });
        platform::SaveDialogOptions save;
        save.file_name = "lab.pexa";
        save.filters = {{"Πείραμα Vintrelle", {"pexa"}}};
        // Cancelling is a successful answer without a path, not an error.
        EXPECT_EQ(dialogs.save_file(save).value(), std::nullopt);

        // The chooser must be able to select this file, so the test needs /etc/hostname to exist.
        app->post([] {
            answer_dialog_when_shown(GTK_TYPE_FILE_CHOOSER_DIALOG, GTK_RESPONSE_ACCEPT,
                                     "/etc/hostname");
        });
        platform::OpenDialogOptions open;
        open.folder = "/etc";
        auto picked = dialogs.pick_file(open);
        ASSERT_TRUE(picked) << picked.error();
        EXPECT_EQ(picked->value_or(""), std::filesystem::path("/etc/hostname"));

        auto answered = std::make_shared<std::promise<bool>>();
        app->post([] { answer_dialog_when_shown(GTK_TYPE_MESSAGE_DIALOG, GTK_RESPONSE_NO); });
        box.buttons = platform::MessageButtons::yes_no;
        // True here only says that the box was handed over; the user's choice arrives later
        // through the callback, and No arrives as false.
        EXPECT_TRUE(dialogs.show_message(box, [answered](bool yes) { answered->set_value(yes); }));
        EXPECT_EQ(answered->get_future().get(), false);
    });
}

TEST(GtkAccelerators, EveryKeyAnAcceleratorMayNameIsAKeyOfTheToolkit) {
    for (const auto& named : platform::named_keys()) {
        guint keyval = platform::gtk::accelerator_keyval(std::string(named.name));
        // GDK gives VoidSymbol for a name it does not know, so a key that can be named but not
        // mapped is caught here.
        EXPECT_NE(keyval, static_cast<guint>(GDK_KEY_VoidSymbol)) << named.name;
        EXPECT_NE(keyval, 0u) << named.name;
    }
    // A capital O maps to the keyval of the small letter. pageup and esc are not GDK's own
    // spellings (Page_Up, Escape), so they show that names are translated.
    struct Case {
        const char* key;
        guint keyval;
    } cases[] = {{"O", GDK_KEY_o},         {"1", GDK_KEY_1},
                 {"F24", GDK_KEY_F24},     {"pageup", GDK_KEY_Page_Up},
                 {"esc", GDK_KEY_Escape},  {"+", GDK_KEY_plus},
                 {"\\", GDK_KEY_backslash}};
    for (const auto& c : cases)
        EXPECT_EQ(platform::gtk::accelerator_keyval(c.key), c.keyval) << c.key;
}

TEST(GtkRendering, ARenderNodeTheUserMayOpenIsAGraphicsProcessor) {
    // A temporary folder stands in for the device folder. An absent folder, an empty one and one
    // with only card0 all give false, since only a render node counts.
    test_support::TempDir devices("dri");
    EXPECT_FALSE(platform::gtk::has_render_node(devices / "absent"));
    EXPECT_FALSE(platform::gtk::has_render_node(devices.path()));
    devices.write("card0", "");
    EXPECT_FALSE(platform::gtk::has_render_node(devices.path()));
    auto node = devices.write("renderD128", "");
    // Reading alone is not enough: the node counts once its owner may both read and write it.
    std::filesystem::permissions(node, std::filesystem::perms::owner_read);
    // Root opens any file: the closed node counts only for other users.
    if (::geteuid() != 0) EXPECT_FALSE(platform::gtk::has_render_node(devices.path()));
    std::filesystem::permissions(
        node, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_TRUE(platform::gtk::has_render_node(devices.path()));
}

TEST(GtkRendering, WithoutAGraphicsProcessorGlIsOffUnlessTheUserChoseOtherwise) {
    using Variables = std::vector<std::pair<std::string, std::string>>;
    auto none = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
    // Plays a user who has set GDK_GL and nothing else.
    auto chosen = [](const std::string& name) -> std::optional<std::string> {
        if (name == "GDK_GL") return std::string("always");
        return std::nullopt;
    };
    EXPECT_EQ(platform::gtk::software_rendering_variables(true, none), Variables{});
    EXPECT_EQ(platform::gtk::software_rendering_variables(false, none),
              (Variables{{"GDK_GL", "disable"}, {"WEBKIT_DISABLE_COMPOSITING_MODE", "1"}}));
    // Each variable is decided on its own: the user's GDK_GL is left alone, while the other one is
    // still set.
    EXPECT_EQ(platform::gtk::software_rendering_variables(false, chosen),
              (Variables{{"WEBKIT_DISABLE_COMPOSITING_MODE", "1"}}));
}

}  // namespace
