#pragma once
// An application without a display for unit tests: windows are records, posted closures wait in a
// queue until run_posted(), and the dialog and opener services are the test doubles.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/testing/recording_opener.h"
#include "platform/testing/scripted_dialogs.h"

namespace platform::testing {

class FakeWebView : public WebView {
  public:
    explicit FakeWebView(std::string label, std::optional<std::string> url = std::nullopt);

    std::string label() const override;
    std::optional<std::string> url() const override;
    bool eval(std::string script) override;
    bool evaluate(std::string function_body, std::function<void(ScriptResult)> done) override;
    std::expected<void, std::string> show_print_dialog() override;
    void print_to_pdf(const std::filesystem::path& path,
                      std::function<void(std::expected<void, std::string>)> done) override;

    // Test controls, any thread.
    void set_url(std::optional<std::string> url);
    void set_eval_accepted(bool accepted);  // false: eval() reports that nothing was handed over
    std::vector<std::string> evaluated() const;  // scripts given to eval() and evaluate()
    int print_dialogs() const;
    std::vector<std::filesystem::path> pdf_requests() const;
    // How print_to_pdf() answers (called on the caller's thread); by default it fails.
    using PdfPrinter = std::function<void(const std::filesystem::path&,
                                          std::function<void(std::expected<void, std::string>)>)>;
    void set_pdf_printer(PdfPrinter printer);

  private:
    mutable std::mutex mutex_;
    std::string label_;
    std::optional<std::string> url_;
    bool eval_accepted_ = true;
    std::vector<std::string> evaluated_;
    int print_dialogs_ = 0;
    std::vector<std::filesystem::path> pdf_requests_;
    PdfPrinter pdf_printer_;
};

class FakeWindow : public Window {
  public:
    explicit FakeWindow(WindowSpec spec);

    std::string label() const override;
    std::shared_ptr<WebView> webview() const override;
    std::expected<void, std::string> focus() override;
    std::expected<void, std::string> unminimize() override;
    std::expected<void, std::string> set_title(std::string title) override;
    std::expected<void, std::string> close() override;
    std::expected<void, std::string> minimize() override;
    std::string title() const override;
    bool is_minimized() const override;
    bool is_focused() const override;
    void* native_handle() const override { return nullptr; }

    // Test controls and records, any thread.
    const WindowSpec& spec() const { return spec_; }
    std::shared_ptr<FakeWebView> fake_webview() const { return webview_; }
    int focus_count() const;
    int unminimize_count() const;
    bool closed() const;
    void set_minimized(bool minimized);
    bool minimized() const { return is_minimized(); }

  private:
    WindowSpec spec_;
    std::shared_ptr<FakeWebView> webview_;
    mutable std::mutex mutex_;
    std::string title_;
    int focus_count_ = 0;
    int unminimize_count_ = 0;
    bool minimized_ = false;
    bool closed_ = false;
    std::function<void()> on_close_;
    friend class FakeApp;
};

class FakeApp : public App {
  public:
    explicit FakeApp(AppInfo info = {});

    bool post(std::function<void()> task) override;
    const AppInfo& info() const override;
    std::shared_ptr<Window> window(std::string_view label) const override;
    std::vector<std::shared_ptr<Window>> windows() const override;
    std::expected<void, std::string> set_menu(MenuBar menu) override;
    void add_menu_listener(MenuListener listener) override;
    std::optional<MenuBar> menu() const override;
    void emit_menu_event(const std::string& id) override;
    Dialogs& dialogs() override { return *dialogs_; }
    Opener& opener() override { return *opener_; }
    void exit(int code) override;

    // Test controls and records, any thread.
    std::size_t run_posted();                        // runs queued closures; returns how many
    void fail_next_window_build(std::string error);  // the next window build fails with it
    // Every window build that passed the label checks, also failed ones.
    std::vector<WindowSpec> window_requests() const;
    std::shared_ptr<FakeWindow> fake_window(std::string_view label) const;
    std::optional<int> exit_code() const;
    ScriptedDialogs& scripted_dialogs() { return *dialogs_; }
    RecordingOpener& recording_opener() { return *opener_; }

  protected:
    std::expected<std::shared_ptr<Window>, std::string> open_window_impl(WindowSpec spec) override;

  private:
    AppInfo info_;
    std::shared_ptr<ScriptedDialogs> dialogs_;
    std::shared_ptr<RecordingOpener> opener_;
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> posted_;
    std::vector<std::shared_ptr<FakeWindow>> windows_;
    std::vector<WindowSpec> requests_;
    std::optional<std::string> next_failure_;
    std::optional<MenuBar> menu_;
    std::vector<MenuListener> listeners_;
    std::optional<int> exit_code_;
};

}  // namespace platform::testing
