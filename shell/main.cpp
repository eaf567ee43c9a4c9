// The process entry: the stdio bridge with "--mcp-bridge", the desktop application otherwise.

#include <string>
#include <vector>

#include "platform/gtk/services.h"
#include "shell/run.h"

#include "mcp/bridge.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    if (shell::is_bridge_mode(args)) {
        bridge::run_bridge();
        return 0;
    }
    shell::run(std::move(args), {platform::gtk::make_dialogs(), platform::gtk::make_opener(), {}});
}
