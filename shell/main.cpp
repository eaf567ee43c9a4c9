// The process entry: the stdio bridge with "--mcp-bridge", the desktop application otherwise.

#include <iostream>
#include <string>
#include <vector>

#include "platform/gtk/services.h"
#include "shell/run.h"

#if __has_include("mcp/bridge.h")
#include "mcp/bridge.h"
#define VINTRELLE_HAVE_BRIDGE 1
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    if (shell::is_bridge_mode(args)) {
#ifdef VINTRELLE_HAVE_BRIDGE
        bridge::run_bridge();
#else
        // Without the bridge in this build: take the input to its end, answer nothing.
        std::string line;
        while (std::getline(std::cin, line)) {
        }
#endif
        return 0;
    }
    shell::run(std::move(args), {platform::gtk::make_dialogs(), platform::gtk::make_opener(), {}});
}
