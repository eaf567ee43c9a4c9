/*
 * Lets a test drive the running program over a Unix socket: one JSON object per line goes in, and
 * one JSON line comes back. start() binds the socket and starts a thread that accepts connections,
 * and each connection gets its own thread in serve(). That thread posts a request to the app's
 * event loop, where handle() picks the action by "op", and then waits on a promise for the reply.
 * Requests on one connection are therefore answered one at a time and in order, while separate
 * connections do not wait for each other's answers.
 */
#include "tests/desktop/lib/control.h"

#include "platform/gtk/test_hooks.h"
#include "platform/startup_marks.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <future>
#include <thread>

namespace harness {

using namespace platform;
using namespace platform::testing;

namespace {

// A page script that never settles must not hold the test's connection for ever.
constexpr auto kAnswerTimeout = std::chrono::seconds(60);

// Keeps the order of submenus and entries. A separator becomes an object with just the key
// "separator", so a reader must look for that before asking for an id.
nlohmann::json menu_json(const MenuBar& menu) {
    auto out = nlohmann::json::array();
    for (const auto& sub : menu.submenus) {
        auto entries = nlohmann::json::array();
        for (const auto& entry : sub.entries) {
            // Checked first because std::get<MenuItem> throws when the entry holds a separator.
            if (std::holds_alternative<MenuSeparator>(entry)) {
                entries.push_back({{"separator", true}});
                continue;
            }
            const auto& item = std::get<MenuItem>(entry);
            // Stays null for an item without a shortcut, so the "accelerator" key is present
            // either way.
            nlohmann::json acc = nullptr;
            if (item.accelerator)
                acc = {{"ctrl", item.accelerator->ctrl},
                       {"shift", item.accelerator->shift},
                       {"alt", item.accelerator->alt},
                       {"key", item.accelerator->key}};
            entries.push_back({{"id", item.id},
                               {"caption", item.caption},
                               {"enabled", item.enabled},
                               {"accelerator", acc}});
        }
        out.push_back({{"caption", sub.caption}, {"enabled", sub.enabled}, {"entries", entries}});
    }
    return out;
}

nlohmann::json fail(std::string text) { return {{"ok", false}, {"error", std::move(text)}}; }
// "value" is present in each good answer, as null when the operation has nothing to return.
nlohmann::json ok(nlohmann::json value = nullptr) {
    return {{"ok", true}, {"value", std::move(value)}};
}

}  // namespace

// State shared by the accept thread, the connection threads and the event loop. start() fills the
// fields before it starts the thread, and they are not reassigned afterwards.
struct ControlServer::Impl {
    AppHandle app;
    ControlHooks hooks;
    std::filesystem::path path;
    // -1 means that no socket was made, and the destructor then skips the shutdown.
    int listener = -1;
    std::thread thread;

    // Main thread: answers one request through `reply` (possibly later, for page scripts).
    void handle(const nlohmann::json& request, std::function<void(nlohmann::json)> reply) {
        // A missing "op" reads as an empty text and ends in the "unknown op" answer.
        auto op = request.value("op", "");
        if (op == "eval") {
            auto window = app->window(request.value("window", "main"));
            if (!window) return reply(fail("no window " + request.value("window", "main")));
            // The answer comes later from the callback, once the script has a result. The return
            // value only says whether the script was handed over, and a false is answered at once
            // below.
            bool handed = window->webview()->evaluate(
                request.value("script", ""), [reply](ScriptResult result) {
                    reply(result ? ok(*result) : fail(result.error()));
                });
            if (!handed) reply(fail("the script could not be handed over"));
        } else if (op == "windows") {
            auto list = nlohmann::json::array();
            for (const auto& w : app->windows()) {
                auto url = w->url();
                // A window whose address cannot be read is still listed, with a null url, so that
                // one such window does not fail the whole answer.
                list.push_back({{"label", w->label()},
                                {"url", url ? nlohmann::json(*url) : nlohmann::json(nullptr)},
                                {"title", w->title()},
                                {"minimized", w->is_minimized()},
                                {"focused", w->is_focused()}});
            }
            reply(ok(list));
        } else if (op == "dialogs") {
            // Answers are queued one by one. The first that is refused ends the loop with its
            // error, and those before it stay queued.
            for (const auto& answer : request.value("answers", nlohmann::json::array()))
                if (auto pushed = hooks.dialogs->push_answer_json(answer); !pushed)
                    return reply(fail(pushed.error()));
            reply(ok());
        } else if (op == "records") {
            auto opener = nlohmann::json::array();
            for (const auto& e : hooks.opener->entries())
                opener.push_back(
                    {{"kind", e.kind == RecordingOpener::Entry::Kind::url ? "url" : "path"},
                     {"target", e.target}});
            reply(ok({{"opener", opener}, {"dialogs", hooks.dialogs->records()}}));
        } else if (op == "menu") {
            app->emit_menu_event(request.value("id", ""));
            reply(ok());
        } else if (op == "menu-bar") {
            auto menu = app->menu();
            reply(ok(menu ? menu_json(*menu) : nlohmann::json(nullptr)));
        } else if (op == "activate-menu-item" || op == "key" || op == "minimize") {
            auto window = app->window(request.value("window", "main"));
            if (!window) return reply(fail("no window " + request.value("window", "main")));
            // A default std::expected<void, ...> counts as success; the chosen branch below
            // overwrites it with the real result.
            std::expected<void, std::string> done;
            if (op == "activate-menu-item")
                done = platform::gtk::activate_menu_item(*window, request.value("id", ""));
            else if (op == "key")
                done = platform::gtk::press_accelerator(*window, request.value("accelerator", ""));
            else
                done = window->minimize();
            reply(done ? ok() : fail(done.error()));
        } else if (op == "print-pdf") {
            auto window = app->window(request.value("window", "main"));
            if (!window) return reply(fail("no window " + request.value("window", "main")));
            // Replies from the callback when printing has ended, so the client can look for the
            // file once it has the answer.
            window->webview()->print_to_pdf(request.value("path", ""),
                                            [reply](std::expected<void, std::string> done) {
                                                reply(done ? ok() : fail(done.error()));
                                            });
        } else if (op == "close") {
            auto window = app->window(request.value("window", "main"));
            if (!window) return reply(fail("no window " + request.value("window", "main")));
            auto closed = window->close();
            reply(closed ? ok() : fail(closed.error()));
        } else if (op == "startup-marks") {
            auto list = nlohmann::json::array();
            for (const auto& m : platform::startup::marks())
                list.push_back({{"name", m.name}, {"at", m.at_ms}, {"duration", m.duration_ms}});
            reply(ok(list));
        } else if (op == "quit") {
            // The reply is set before exit() is called, so the waiting connection thread has its
            // answer even as the event loop stops.
            reply(ok());
            app->exit(0);
        } else {
            reply(fail("unknown op " + op));
        }
    }

    void serve(int connection) {
        std::string buffer;
        char chunk[4096];
        while (true) {
            // One read may bring part of a line or several lines, so the buffer is searched before
            // reading more. After {"op":"quit"} with its newline and then {"op": the first request
            // is served and the last six characters wait for the rest.
            auto newline = buffer.find('\n');
            if (newline == std::string::npos) {
                ssize_t n = ::read(connection, chunk, sizeof chunk);
                // Zero means that the client closed its end, a negative value that the read
                // failed. An unfinished last line is dropped.
                if (n <= 0) break;
                buffer.append(chunk, static_cast<std::size_t>(n));
                continue;
            }
            std::string line = buffer.substr(0, newline);
            buffer.erase(0, newline + 1);
            // The false turns exceptions off: bad text gives a discarded value, which is not an
            // object and so gets the same error as an array or a number.
            auto request = nlohmann::json::parse(line, nullptr, false);
            nlohmann::json answer;
            if (!request.is_object()) {
                answer = fail("a request is one JSON object per line");
            } else {
                // Shared with the reply function, because a page script may answer after the wait
                // below has timed out. The late value then goes to a promise that still exists and
                // is ignored.
                auto promise = std::make_shared<std::promise<nlohmann::json>>();
                auto once = std::make_shared<std::once_flag>();
                auto future = promise->get_future();
                auto reply = [promise, once](nlohmann::json value) {
                    // A second set_value on a promise throws, so the first reply wins and later
                    // ones do nothing.
                    std::call_once(*once, [&] { promise->set_value(std::move(value)); });
                };
                // post() returning false means that the request will not be run, so there is
                // nothing to wait for.
                if (!app->post([this, request, reply] { handle(request, reply); }))
                    answer = fail("the event loop has ended");
                else if (future.wait_for(kAnswerTimeout) != std::future_status::ready)
                    answer = fail("no answer in time");
                else
                    answer = future.get();
            }
            // Without indentation the output is one line, and newlines inside texts are escaped,
            // which keeps the one-line-per-answer rule. Invalid UTF-8, for instance in a window
            // title, is replaced instead of making dump() throw.
            std::string text =
                answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
            std::size_t sent = 0;
            while (sent < text.size()) {
                // One write may take only part of a long answer, so the rest is sent from the
                // offset reached.
                ssize_t n = ::write(connection, text.data() + sent, text.size() - sent);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
        }
        ::close(connection);
    }

    void accept_loop() {
        while (true) {
            int connection = ::accept(listener, nullptr, nullptr);
            if (connection < 0) {
                // An interrupted accept is tried again. Other errors end the loop, including the
                // one that follows the destructor's shutdown of the listener.
                if (errno == EINTR) continue;
                return;
            }
            // With a thread for each connection, a script that keeps one client waiting does not
            // hold up the accepting of others.
            std::thread([this, connection] { serve(connection); }).detach();
        }
    }
};

ControlServer::ControlServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

ControlServer::~ControlServer() {
    // Makes a blocked accept() return with an error, which ends accept_loop().
    if (impl_->listener >= 0) ::shutdown(impl_->listener, SHUT_RDWR);
    if (impl_->thread.joinable()) impl_->thread.detach();
}

std::expected<std::unique_ptr<ControlServer>, std::string> ControlServer::start(
    AppHandle app, ControlHooks hooks, std::filesystem::path socket_path) {
    auto impl = std::make_unique<Impl>();
    impl->app = std::move(app);
    impl->hooks = std::move(hooks);
    impl->path = std::move(socket_path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    auto text = impl->path.string();
    // The path needs room for its terminating zero inside sun_path, hence >= and not >. On Linux
    // the field has 108 bytes, so 107 characters still fit and 108 are refused.
    if (text.size() >= sizeof address.sun_path)
        return std::unexpected("the control socket path is too long: " + text);
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    ::unlink(text.c_str());
    // bind() fails when the path already exists, which is why a leftover socket file has been
    // unlinked first. SOCK_CLOEXEC keeps the listener out of programs that the app starts.
    impl->listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (impl->listener < 0) return std::unexpected(std::string(std::strerror(errno)));
    if (::bind(impl->listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(impl->listener, 16) != 0) {
        // Copied before close(), which may change errno.
        std::string error = std::strerror(errno);
        ::close(impl->listener);
        return std::unexpected("control socket " + text + ": " + error);
    }
    // The Impl stays at the same address when its unique_ptr is moved into the server below, so
    // the thread's pointer stays right after the move. The thread starts last, when the socket is
    // already listening.
    auto* raw = impl.get();
    impl->thread = std::thread([raw] { raw->accept_loop(); });
    return std::unique_ptr<ControlServer>(new ControlServer(std::move(impl)));
}

}  // namespace harness
