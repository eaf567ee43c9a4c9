/*
 * Connects the MCP server to the application: the commands its page calls, the startup step and
 * the McpHost adapter through which the server reaches the main window. setup_mcp registers the
 * McpState with the application; the commands find it again through mcp_state and fail when there
 * is none. Each command passes check_caller before it touches that state. A configuration change
 * is made in memory, saved, then applied on the blocking pool, while a reply from the page is
 * handed to the request waiting under its id.
 */
#include "mcp/commands.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <optional>

#include "mcp/http.h"
#include "package/config.h"
#include "platform/args.h"
#include "platform/executor.h"
#include "platform/utf8.h"

namespace mcp {
namespace {

// Looks the window up on each call instead of keeping it, so a window that has gone shows up as
// null the next time.
class AppHost final : public McpHost {
  public:
    explicit AppHost(platform::AppHandle app) : app_(std::move(app)) {}

    bool has_main_window() override { return app_->window(package::kMainWindowLabel) != nullptr; }

    bool eval_in_main(std::string script, std::function<void()> failed_in_page) override {
        auto window = app_->window(package::kMainWindowLabel);
        if (!window) return false;
        // Failure reaches the caller in two ways: a false return when there is no window or
        // evaluate reports false, and failed_in_page when the script's result holds no value. With
        // no window the callback is not called, so a caller must handle both.
        return window->webview()->evaluate(
            std::move(script), [failed = std::move(failed_in_page)](platform::ScriptResult result) {
                if (!result && failed) failed();
            });
    }

  private:
    platform::AppHandle app_;
};

std::expected<void, std::string> check_caller(const platform::Invoke& call,
                                              const OriginCheck& check_origin) {
    // A call without a web view passes on no URL, and check_origin decides what that means.
    std::optional<std::string> url = call.webview ? call.webview->url() : std::nullopt;
    return check_origin(url);
}

constexpr std::string_view kPortRangeText = "Θύρα από 1024 έως 65535.";

}  // namespace

BlockingRunner executor_blocking_pool() {
    return [](std::function<void()> job) {
        return platform::Executor::global().run_blocking(std::move(job));
    };
}

std::shared_ptr<McpHost> make_app_host(platform::AppHandle app) {
    return std::make_shared<AppHost>(std::move(app));
}

std::expected<std::shared_ptr<McpState>, std::string> mcp_state(const platform::AppHandle& app) {
    std::shared_ptr<McpState> state = app ? app->state<McpState>() : nullptr;
    if (!state) return std::unexpected(std::string("no MCP server"));
    return state;
}

std::string executable_path_text() {
    std::string buffer(PATH_MAX, '\0');
    ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return {};
    buffer.resize(static_cast<std::size_t>(n));
    return platform::lossy_utf8(buffer);
}

nlohmann::json mcp_status_json(McpState& state) {
    McpSettings config = state.config_copy();
    ListenStatus status = state.status_copy();
    // The two members exclude each other: a Failed status gives its reason with listening false,
    // any other gives a null error. std::get relies on Running being what the status holds when it
    // is not Failed.
    nlohmann::json error = nullptr;
    bool listening = false;
    if (auto* failed = std::get_if<Failed>(&status)) {
        error = failed->reason;
    } else {
        listening = std::get<Running>(status).listening;
    }
    return {{"enabled", config.enabled}, {"error", error},         {"exe", executable_path_text()},
            {"key", config.key},         {"listening", listening}, {"name", kServerName},
            {"port", config.port}};
}

void apply_mcp_settings(const platform::AppHandle& app, std::shared_ptr<McpState> state) {
    apply_mcp_settings(make_app_host(app), std::move(state));
}

std::expected<nlohmann::json, std::string> mcp_settings(const platform::Invoke& call,
                                                        const OriginCheck& check_origin) {
    if (auto allowed = check_caller(call, check_origin); !allowed)
        return std::unexpected(allowed.error());
    auto state = mcp_state(call.app);
    if (!state) return std::unexpected(state.error());
    return mcp_status_json(**state);
}

std::expected<nlohmann::json, std::string> mcp_configure(const platform::Invoke& call,
                                                         const OriginCheck& check_origin,
                                                         const BlockingRunner& run_blocking) {
    auto enabled = platform::required_arg<bool>(call, "enabled");
    if (!enabled) return std::unexpected(enabled.error());
    auto port = platform::required_arg<std::uint16_t>(call, "port");
    if (!port) return std::unexpected(port.error());
    auto renew = platform::optional_arg<bool>(call, "renew");
    if (!renew) return std::unexpected(renew.error());

    if (auto allowed = check_caller(call, check_origin); !allowed)
        return std::unexpected(allowed.error());
    // Only the lower bound needs a test, as a uint16_t argument cannot exceed 65535.
    if (*port < kMinPort) return std::unexpected(std::string(kPortRangeText));
    auto state = mcp_state(call.app);
    if (!state) return std::unexpected(state.error());

    // Held to the end: a second change waits for this one's save and apply, so the file ends
    // with the settings in force and no overtaken apply holds a port the newer one needs.
    std::lock_guard in_order((*state)->configure_lock);
    McpSettings copy;
    {
        // Held just for the edit and the copy, so readers of the configuration do not wait for the
        // disk or the apply; the steps after it work from `copy`.
        std::lock_guard lock((*state)->config_lock);
        McpSettings& config = (*state)->config;
        config.enabled = *enabled;
        config.port = *port;
        // An existing key is kept unless renewal is asked for: with `renew` absent and a key
        // stored nothing changes, while an empty key is filled in either case.
        if (renew->value_or(false) || config.key.empty()) config.key = new_mcp_key();
        copy = config;
    }
    if (auto saved = save_mcp_settings(copy); !saved) return std::unexpected(saved.error());

    auto host = make_app_host(call.app);
    auto shared = *state;
    // The job captures both shared pointers by value, so host and state live as long as it does.
    // An error here means that the job did not complete; how listening went is read from the state
    // by mcp_status_json.
    auto applied = run_blocking([host, shared] { apply_mcp_settings(host, shared); });
    if (!applied) return std::unexpected(applied.error());
    return mcp_status_json(*shared);
}

std::expected<nlohmann::json, std::string> mcp_reply(const platform::Invoke& call,
                                                     const OriginCheck& check_origin) {
    auto id = platform::required_arg<std::uint64_t>(call, "id");
    if (!id) return std::unexpected(id.error());
    auto body = platform::optional_arg<std::string>(call, "body");
    if (!body) return std::unexpected(body.error());
    auto missing = platform::optional_arg<bool>(call, "missing");
    if (!missing) return std::unexpected(missing.error());

    if (auto allowed = check_caller(call, check_origin); !allowed)
        return std::unexpected(allowed.error());
    auto state = mcp_state(call.app);
    if (!state) return std::unexpected(state.error());

    // `missing` wins over a body, and neither gives NoAnswer. handoff_script sends a null body
    // with missing true when the page has no handler, which ends up as NotReady.
    McpReply reply = NoAnswer{};
    if (missing->value_or(false)) {
        reply = NotReady{};
    } else if (*body) {
        reply = Answer{std::move(**body)};
    }
    deliver_reply(**state, *id, std::move(reply));
    return nullptr;
}

bool mcp_forced_on() {
    const char* value = std::getenv("KX_MCP");
    return value != nullptr && std::string_view(value) == "1";
}

void setup_mcp(const platform::AppHandle& app) {
    McpSettings settings = load_mcp_settings();
    // The new key is saved before the apply below. The bridge's wait_for_server counts on that
    // order: it rereads the settings once the port accepts a connection and posts with the key it
    // finds.
    if (settings.key.empty()) {
        settings.key = new_mcp_key();
        // A failed save is dropped: the key serves this run and the next start makes another.
        (void)save_mcp_settings(settings);
    }
    // Set after the save above, so the override is not written to the settings file here.
    // launch_app puts KX_MCP=1 into the environment of the instance it starts, which turns the
    // server on for that run.
    if (mcp_forced_on()) settings.enabled = true;
    app->manage(std::make_shared<McpState>(std::move(settings)));
    // When a state was registered before, the new one is dropped and the registered one serves.
    apply_mcp_settings(app, app->state<McpState>());
}

}  // namespace mcp
