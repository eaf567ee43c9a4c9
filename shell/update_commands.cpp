/*
 * Connects the page to the updater through one shared `Pending`: the check writes the offer it
 * found there and the installation takes it out again, so an installation needs a check before it.
 * Both hand a failing step back to the page as an error, and both test the caller before they
 * touch the offer or the network.
 */
#include "shell/update_commands.h"

#include "package/config.h"
#include "platform/args.h"
#include "platform/window.h"
#include "shell/page_script.h"
#include "shell/update/install.h"
#include "shell/update/progress.h"
#include "shell/update/updater.h"

namespace shell {

CommandResult update_check(const platform::Invoke& call) {
    auto pending = platform::state_arg<update::Pending>(call, "pending");
    if (!pending) return std::unexpected(pending.error());
    auto automatic = platform::required_arg<bool>(call, "auto");
    if (!automatic) return std::unexpected(automatic.error());
    if (auto ok = check_caller(call); !ok) return std::unexpected(ok.error());

    // Every window checks once after loading; only the main window's check goes out.
    if (*automatic && (!call.window || call.window->label() != package::kMainWindowLabel))
        return nullptr;

    auto updater = update::Updater::build((*pending)->settings);
    if (!updater) return std::unexpected(updater.error());
    auto found = updater->check();
    if (!found) return std::unexpected(found.error());

    // Locked only after the request has returned, so a slow check does not block an installation.
    // A check that finds nothing overwrites the offer too, which clears an older one.
    std::lock_guard lock((*pending)->mutex);
    (*pending)->offer = *found;
    if (!*found) return nullptr;
    return nlohmann::json::array({(*found)->version, (*found)->notes});
}

CommandResult update_install(const platform::Invoke& call) {
    auto pending = platform::state_arg<update::Pending>(call, "pending");
    if (!pending) return std::unexpected(pending.error());
    if (auto ok = check_caller(call); !ok) return std::unexpected(ok.error());

    // Swapping with an empty optional takes the offer under the lock, so two calls after one check
    // cannot both get it. It is not put back: after a failed download, verification or
    // installation the page has to check again.
    std::optional<update::Offer> offer;
    {
        std::lock_guard lock((*pending)->mutex);
        offer.swap((*pending)->offer);
    }
    if (!offer) return std::unexpected(std::string("no update to install: check first"));

    auto updater = update::Updater::build((*pending)->settings);
    if (!updater) return std::unexpected(updater.error());
    auto webview = call.webview;
    auto package =
        updater->download(*offer, [&](std::uint64_t received, std::optional<std::uint64_t> total) {
            (void)webview->eval(page_call(page_method("updateProgress"),
                                          update::progress_arguments(received, total)));
        });
    if (!package) return std::unexpected(package.error());
    // Stands before the installation, so a package that fails verification is not installed.
    if (auto verified = updater->verify(*offer, *package); !verified)
        return std::unexpected(verified.error());
    auto executable = updater->install(*package);
    if (!executable) return std::unexpected(executable.error());
    return std::unexpected(update::restart(*executable, update::own_arguments()));
}

}  // namespace shell
