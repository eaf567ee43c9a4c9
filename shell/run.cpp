/*
 * Starts the GUI program and ends its process. run collects the document arguments, registers
 * managed state and the command and setup hooks, builds the package context on a separate thread,
 * builds the application from it and enters the event loop. State is registered before the build
 * so that the hooks can find it later. Failed starts leave through fatal and the normal end
 * through _Exit, so neither runs static destructors.
 */
#include "shell/run.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "package/context.h"
#include "platform/startup_marks.h"
#include "shell/dispatch.h"
#include "shell/setup.h"

namespace shell {

namespace {

// The error text in build_context_on_thread names this size too and has to follow a change.
constexpr std::size_t kContextStack = 8 * 1024 * 1024;

[[noreturn]] void fatal(const std::string& message) {
    std::fputs((message + "\n").c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

// Lives on the stack of build_context_on_thread. The new thread writes the result and the starter
// reads it only after the join, so no lock is needed.
struct ContextJob {
    const package::AssetStore* assets;
    package::AppContext result;
};

// An exception must not leave a thread's entry function: it would end the process without the text
// that fatal prints.
void* run_context_thread(void* arg) {
    auto* job = static_cast<ContextJob*>(arg);
    double began = platform::startup::now_ms();
    job->result = package::build_context(*job->assets);
    platform::startup::mark_span("context built", began);
    return nullptr;
}

// The context build runs on a thread of its own with a large stack, joined before the application
// is built.
package::AppContext build_context_on_thread(const package::AssetStore& assets) {
    ContextJob job{&assets, {}};
    pthread_attr_t attr;
    pthread_t thread;
    // The steps run left to right and stop at the first failure, so the thread never starts with a
    // smaller stack than asked for.
    if (pthread_attr_init(&attr) != 0 || pthread_attr_setstacksize(&attr, kContextStack) != 0 ||
        pthread_create(&thread, &attr, run_context_thread, &job) != 0)
        fatal("unable to create thread with 8MiB stack");
    pthread_attr_destroy(&attr);
    // The thread holds a pointer to the local job, so this function must not return before the
    // join.
    pthread_join(thread, nullptr);
    return std::move(job.result);
}

platform::AppInfo app_info(const package::AppContext& context) {
    platform::AppInfo info;
    info.name = context.config.product_name;
    info.version = context.package.version.text();
    info.identifier = context.config.identifier;
    info.csp = context.config.csp;
    // The closure copies this pointer rather than a reference to the context, so it depends only
    // on the asset store staying alive.
    const package::AssetStore* assets = context.assets;
    info.assets = [assets](std::string_view key) -> std::optional<platform::Asset> {
        auto bytes = assets->get(key);
        // A failed read and an absent asset look the same to the platform: no asset.
        if (!bytes || !*bytes) return std::nullopt;
        return platform::Asset{std::move(**bytes), package::mime_type_for(key)};
    };
    if (context.icon)
        info.icon =
            platform::RgbaImage{context.icon->width, context.icon->height, context.icon->rgba};
    return info;
}

}  // namespace

bool is_bridge_mode(const std::vector<std::string>& args) {
    for (const auto& arg : args)
        if (arg == "--mcp-bridge") return true;
    return false;
}

std::vector<std::string> collect_file_args(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    // Starting at 1 skips the program path and also copes with an empty list.
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::error_code ec;
        // status() follows links. What counts is that the path can be looked at and is no
        // folder; the setup hook's extension test decides what becomes a document.
        auto status = std::filesystem::status(args[i], ec);
        // With the error_code form, a path that cannot be examined is left out instead of
        // throwing.
        if (!ec && std::filesystem::exists(status) && !std::filesystem::is_directory(status))
            files.push_back(args[i]);
    }
    return files;
}

void run(std::vector<std::string> args, Services services) {
    platform::startup::mark("shell entered");
    auto file_args = collect_file_args(args);

    platform::AppBuilder builder;
    builder.dialogs(std::move(services.dialogs)).opener(std::move(services.opener));

    if (!builder.manage(std::make_shared<Opened>()))
        fatal("state vintrelle::shell::Opened is already managed");
    // Without settings from the caller, Pending is built by its default constructor.
    auto pending = services.updater
                       ? std::make_shared<update::Pending>(std::move(*services.updater))
                       : std::make_shared<update::Pending>();
    if (!builder.manage(std::move(pending)))
        fatal("state vintrelle::update::Pending is already managed");

    builder.on_command([](platform::Invoke& call) { return dispatch_command(call); });
    builder.setup([files = std::move(file_args)](const platform::AppHandle& app) mutable {
        return setup(app, std::move(files));
    });

    auto context = build_context_on_thread(package::AssetStore::embedded());
    platform::startup::mark("context joined");
    auto app = builder.build(app_info(context));
    if (!app) fatal("the app could not start: " + app.error());
    // The hook sees the application after the build and before the event loop runs.
    if (services.on_built) services.on_built(*app);
    int code = platform::run(*app);
    // Threads that nothing stops (MCP listener and connections, blocking jobs) may still run: end
    // without running static destructors under them.
    std::fflush(stdout);
    std::fflush(stderr);
    // _Exit does not write out buffered stdio, hence the flushes before it.
    std::_Exit(code);
}

}  // namespace shell
