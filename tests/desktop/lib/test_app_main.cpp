// The application as the desktop tests run it: the production start with the scripted dialogs and
// the recording opener in place of the system's, and a control socket (VINTRELLE_TEST_CONTROL) on
// which the harness runs page scripts and reads what the doubles saw. The update tests point the
// updater at a server and a key of their own (VINTRELLE_TEST_UPDATE_ENDPOINT and _PUBKEY).

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/testing/recording_opener.h"
#include "platform/testing/scripted_dialogs.h"
#include "shell/run.h"
#include "tests/desktop/lib/control.h"

#include "mcp/bridge.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    if (shell::is_bridge_mode(args)) {
        bridge::run_bridge();
        return 0;
    }
    auto dialogs = std::make_shared<platform::testing::ScriptedDialogs>();
    auto opener = std::make_shared<platform::testing::RecordingOpener>();
    static std::unique_ptr<harness::ControlServer> control;
    shell::Services services{
        dialogs, opener, [dialogs, opener](const platform::AppHandle& app) {
            std::weak_ptr<platform::App> weak = app;
            dialogs->set_poster([weak](std::function<void()> fn) {
                auto app = weak.lock();
                return app && app->post(std::move(fn));
            });
            const char* path = std::getenv("VINTRELLE_TEST_CONTROL");
            if (!path || !*path) return;
            auto server = harness::ControlServer::start(app, {dialogs, opener}, path);
            if (!server) {
                std::fprintf(stderr, "%s\n", server.error().c_str());
                std::exit(3);
            }
            control = std::move(*server);
        }};
    // No test reaches the maker's update server: without an address of its own the test
    // application has none. The update tests serve their manifest on 127.0.0.1, signed with a key
    // of their own.
    services.updater = update::configured_settings();
    services.updater->endpoints.clear();
    if (const char* endpoint = std::getenv("VINTRELLE_TEST_UPDATE_ENDPOINT"); endpoint && *endpoint)
        services.updater->endpoints = {endpoint};
    if (const char* pubkey = std::getenv("VINTRELLE_TEST_UPDATE_PUBKEY"); pubkey && *pubkey)
        services.updater->pubkey = pubkey;
    shell::run(std::move(args), std::move(services));
}
