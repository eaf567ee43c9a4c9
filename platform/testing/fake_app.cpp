/*
 * Stands in for a real application with in-memory records. FakeApp keeps the open windows, the
 * queue of posted closures and the menu listeners; each FakeWindow owns one FakeWebView that notes
 * the scripts and print requests it receives. Nothing posted runs until a test calls run_posted(),
 * and closing a window takes it off the app's list through a hook installed when it was opened.
 * Each object guards its changing state with its own non-recursive mutex, so callbacks are taken
 * out under the lock and called after it is released.
 */
#include "platform/testing/fake_app.h"

#include <algorithm>

namespace platform::testing {

FakeWebView::FakeWebView(std::string label, std::optional<std::string> url)
    : label_(std::move(label)), url_(std::move(url)) {}

// Needs no lock because the label never changes after construction.
std::string FakeWebView::label() const { return label_; }

std::optional<std::string> FakeWebView::url() const {
    std::lock_guard lock(mutex_);
    return url_;
}

bool FakeWebView::eval(std::string script) {
    std::lock_guard lock(mutex_);
    // A refused script is not recorded, so evaluated() lists only what was accepted.
    if (!eval_accepted_) return false;
    evaluated_.push_back(std::move(script));
    return true;
}

bool FakeWebView::evaluate(std::string function_body, std::function<void(ScriptResult)> done) {
    {
        std::lock_guard lock(mutex_);
        if (!eval_accepted_) return false;
        evaluated_.push_back(std::move(function_body));
    }
    // An accepted call answers at once with an error, on the caller's thread and before evaluate()
    // returns. The lock is already released, so `done` may call back into this view without
    // deadlocking. A refused call returned earlier and never reaches `done`.
    if (done) done(std::unexpected(std::string("no page in a fake web view")));
    return true;
}

std::expected<void, std::string> FakeWebView::show_print_dialog() {
    std::lock_guard lock(mutex_);
    ++print_dialogs_;
    return {};
}

void FakeWebView::print_to_pdf(const std::filesystem::path& path,
                               std::function<void(std::expected<void, std::string>)> done) {
    PdfPrinter printer;
    {
        std::lock_guard lock(mutex_);
        pdf_requests_.push_back(path);
        // Copying the printer lets it run without the lock, so it may use this view or replace the
        // printer while it works.
        printer = pdf_printer_;
    }
    // The printer takes over `done` and decides when, and with what outcome, to call it. The path
    // was recorded before this, so pdf_requests() also shows prints that fail.
    if (printer) return printer(path, std::move(done));
    if (done) done(std::unexpected(std::string("a fake web view prints nothing")));
}

void FakeWebView::set_pdf_printer(PdfPrinter printer) {
    std::lock_guard lock(mutex_);
    pdf_printer_ = std::move(printer);
}

void FakeWebView::set_url(std::optional<std::string> url) {
    std::lock_guard lock(mutex_);
    url_ = std::move(url);
}

void FakeWebView::set_eval_accepted(bool accepted) {
    std::lock_guard lock(mutex_);
    eval_accepted_ = accepted;
}

std::vector<std::string> FakeWebView::evaluated() const {
    std::lock_guard lock(mutex_);
    return evaluated_;
}

int FakeWebView::print_dialogs() const {
    std::lock_guard lock(mutex_);
    return print_dialogs_;
}

std::vector<std::filesystem::path> FakeWebView::pdf_requests() const {
    std::lock_guard lock(mutex_);
    return pdf_requests_;
}

static std::string initial_url(const WindowUrl& url) {
    // An app path becomes a full page URL, as url() reports full URLs; an external URL is kept as
    // given.
    return url.kind == WindowUrl::Kind::app_path ? app_page_url(url.value) : url.value;
}

// The web view and title are built from the member spec_, not the parameter, which has already
// been moved from. This relies on spec_ being declared before them in the class.
FakeWindow::FakeWindow(WindowSpec spec)
    : spec_(std::move(spec)),
      webview_(std::make_shared<FakeWebView>(spec_.label, initial_url(spec_.url))),
      title_(spec_.title) {}

std::string FakeWindow::label() const { return spec_.label; }
std::shared_ptr<WebView> FakeWindow::webview() const { return webview_; }

std::expected<void, std::string> FakeWindow::focus() {
    std::lock_guard lock(mutex_);
    if (closed_) return std::unexpected(std::string("window closed"));
    ++focus_count_;
    return {};
}

std::expected<void, std::string> FakeWindow::unminimize() {
    std::lock_guard lock(mutex_);
    if (closed_) return std::unexpected(std::string("window closed"));
    ++unminimize_count_;
    // Only the flag changes here; the call is counted even when the window was not minimized.
    minimized_ = false;
    return {};
}

std::expected<void, std::string> FakeWindow::set_title(std::string title) {
    std::lock_guard lock(mutex_);
    if (closed_) return std::unexpected(std::string("window closed"));
    title_ = std::move(title);
    return {};
}

std::expected<void, std::string> FakeWindow::close() {
    std::function<void()> on_close;
    {
        std::lock_guard lock(mutex_);
        if (closed_) return std::unexpected(std::string("window closed"));
        closed_ = true;
        // Moving the hook out under the lock, together with setting closed_, means that it runs
        // once: a second close() fails on the check above.
        on_close = std::move(on_close_);
    }
    // From here url() on the web view returns none, even for a caller that kept a pointer to it.
    webview_->set_url(std::nullopt);
    // Runs without the window's lock because the hook takes the app's lock and may drop the last
    // reference to this window. No member may be touched after it.
    if (on_close) on_close();
    return {};
}

std::string FakeWindow::title() const {
    std::lock_guard lock(mutex_);
    return title_;
}
int FakeWindow::focus_count() const {
    std::lock_guard lock(mutex_);
    return focus_count_;
}
int FakeWindow::unminimize_count() const {
    std::lock_guard lock(mutex_);
    return unminimize_count_;
}
bool FakeWindow::closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}
void FakeWindow::set_minimized(bool minimized) {
    std::lock_guard lock(mutex_);
    minimized_ = minimized;
}
bool FakeWindow::is_minimized() const {
    std::lock_guard lock(mutex_);
    return minimized_;
}
bool FakeWindow::is_focused() const {
    std::lock_guard lock(mutex_);
    // Focus is derived from the count: one successful focus() makes it true until the window
    // closes. Focusing another window or minimizing this one does not clear it.
    return focus_count_ > 0 && !closed_;
}
std::expected<void, std::string> FakeWindow::minimize() {
    std::lock_guard lock(mutex_);
    if (closed_) return std::unexpected(std::string("window closed"));
    minimized_ = true;
    return {};
}

FakeApp::FakeApp(AppInfo info)
    : info_(std::move(info)),
      dialogs_(std::make_shared<ScriptedDialogs>()),
      opener_(std::make_shared<RecordingOpener>()) {}

bool FakeApp::post(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    // Once an exit code is set, new closures are refused; those already queued stay and can still
    // be run.
    if (exit_code_) return false;
    posted_.push_back(std::move(task));
    return true;
}

const AppInfo& FakeApp::info() const { return info_; }

std::expected<std::shared_ptr<Window>, std::string> FakeApp::open_window_impl(WindowSpec spec) {
    std::optional<std::string> failure;
    {
        std::lock_guard lock(mutex_);
        // Recorded before the failure is looked at, so window_requests() includes builds that
        // fail.
        requests_.push_back(spec);
        // Swapping with an empty optional both takes the pending error and clears it, so it fails
        // one build only.
        failure.swap(next_failure_);
    }
    if (failure) return std::unexpected(*failure);
    auto window = std::make_shared<FakeWindow>(std::move(spec));
    // The hook is stored inside the window, so a shared pointer here would form a cycle and keep
    // an unclosed window alive for good. The app is held by plain pointer and must still exist
    // when the window closes.
    std::weak_ptr<FakeWindow> weak = window;
    window->on_close_ = [this, weak] {
        std::lock_guard lock(mutex_);
        std::erase_if(windows_, [&](auto& w) { return w == weak.lock(); });
    };
    std::lock_guard lock(mutex_);
    windows_.push_back(window);
    return window;
}

std::shared_ptr<Window> FakeApp::window(std::string_view label) const { return fake_window(label); }

std::shared_ptr<FakeWindow> FakeApp::fake_window(std::string_view label) const {
    std::lock_guard lock(mutex_);
    for (const auto& w : windows_)
        if (w->label() == label) return w;
    return nullptr;
}

std::vector<std::shared_ptr<Window>> FakeApp::windows() const {
    std::lock_guard lock(mutex_);
    return {windows_.begin(), windows_.end()};
}

std::expected<void, std::string> FakeApp::set_menu(MenuBar menu) {
    std::lock_guard lock(mutex_);
    menu_ = std::move(menu);
    return {};
}

void FakeApp::add_menu_listener(MenuListener listener) {
    std::lock_guard lock(mutex_);
    listeners_.push_back(std::move(listener));
}

std::optional<MenuBar> FakeApp::menu() const {
    std::lock_guard lock(mutex_);
    return menu_;
}

void FakeApp::emit_menu_event(const std::string& id) {
    std::vector<MenuListener> listeners;
    {
        std::lock_guard lock(mutex_);
        // Listeners are called from a copy, so one may add another listener; the new one first
        // hears the next event.
        listeners = listeners_;
    }
    // Requires the app to be owned by a shared_ptr. The id is passed on without being looked up in
    // the menu.
    auto self = shared_from_this();
    for (auto& l : listeners) l(self, id);
}

void FakeApp::exit(int code) {
    std::lock_guard lock(mutex_);
    // The first code wins: exit(3) followed by exit(0) leaves 3.
    if (!exit_code_) exit_code_ = code;
}

std::size_t FakeApp::run_posted() {
    std::size_t count = 0;
    while (true) {
        std::function<void()> task;
        {
            std::lock_guard lock(mutex_);
            if (posted_.empty()) return count;
            task = std::move(posted_.front());
            posted_.pop_front();
        }
        // Runs unlocked so that a task can post more work, which this same call then picks up.
        // With two tasks queued and the first posting a third, the result is 3. A task that keeps
        // reposting itself keeps the loop going until exit() makes post() refuse.
        task();
        ++count;
    }
}

void FakeApp::fail_next_window_build(std::string error) {
    std::lock_guard lock(mutex_);
    next_failure_ = std::move(error);
}

std::vector<WindowSpec> FakeApp::window_requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::optional<int> FakeApp::exit_code() const {
    std::lock_guard lock(mutex_);
    return exit_code_;
}

}  // namespace platform::testing
