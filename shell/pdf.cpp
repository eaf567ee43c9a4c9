/*
 * Carries out one PDF export: pdf_page reads the arguments, checks the caller, settles the target
 * path, prepares its folder, prints, and answers with the written path. The target comes from the
 * save dialog, from given_path, or from default_path. The print is posted to the event loop while
 * a blocking job waits for its outcome and then has watch_file poll the file's length. Errors pass
 * up as text, and an empty target path stands for a cancelled dialog.
 */
#include "shell/pdf.h"

#include <atomic>
#include <future>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/app.h"
#include "platform/args.h"
#include "platform/executor.h"
#include "platform/folders.h"
#include "platform/utf8.h"
#include "platform/window.h"
#include "shell/files.h"

namespace pdf {

namespace {

using Outcome = std::expected<void, std::string>;

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The result is a view into the caller's text, so that text must outlive it.
std::string_view trim(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

// The named components of a path: the root and empty or "." parts play no part.
std::vector<std::string> parts(const std::filesystem::path& path) {
    std::vector<std::string> out;
    // relative_path() drops the root and a trailing "/" yields an empty part, so "/home/ann/./x/"
    // gives home, ann, x. A ".." is kept as an ordinary part.
    for (const auto& part : path.relative_path()) {
        auto text = part.string();
        if (!text.empty() && text != ".") out.push_back(std::move(text));
    }
    return out;
}

// Compares whole components, not text: with home /home/ann, /home/anna/x.pdf is outside although
// the strings begin alike. The home folder itself is refused because the path needs at least one
// component more. Nothing is resolved here, neither links nor "..".
bool strictly_inside(const std::filesystem::path& path, const std::filesystem::path& home) {
    auto inner = parts(path);
    auto outer = parts(home);
    if (inner.size() <= outer.size()) return false;
    for (std::size_t i = 0; i < outer.size(); ++i)
        if (inner[i] != outer[i]) return false;
    return true;
}

// Matches whole components only, so "a..b.pdf" passes and "/home/ann/../x.pdf" does not.
bool has_parent_part(const std::filesystem::path& path) {
    for (const auto& part : path)
        if (part == "..") return true;
    return false;
}

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A name that is just ".pdf" has no extension for std::filesystem and is refused; "report.PDF"
// passes.
bool ends_in_pdf(const std::filesystem::path& path) {
    auto ext = path.extension().string();
    if (ext.size() != 4) return false;
    for (auto& c : ext) c = ascii_lower(c);
    return ext == ".pdf";
}

std::expected<std::filesystem::path, std::string> target_of(const platform::Invoke& call,
                                                            const std::string& name,
                                                            const std::optional<std::string>& path,
                                                            bool dialog) {
    auto folders = platform::user_folders();
    if (!folders.home || folders.home->empty())
        return std::unexpected(std::string("the home folder is not known"));
    const std::filesystem::path& home = *folders.home;
    if (!dialog) {
        // A path of white space alone counts as not given and falls through to the default path.
        if (path && !trim(*path).empty()) return given_path(*path, home);
        return default_path(shell::default_folder(folders).value_or(home), name);
    }
    platform::SaveDialogOptions options;
    options.parent = call.window;
    options.file_name = name + ".pdf";
    options.filters.push_back({"PDF", {"pdf"}});
    options.folder = shell::default_folder(folders);
    auto chosen = call.app->dialogs().save_file(options);
    // The answer has two layers: the outer one is a dialog that failed, the inner one is empty on
    // a cancel. The cancel becomes an empty path, which pdf_page answers with null.
    if (!chosen) return std::unexpected(chosen.error());
    if (!*chosen) return std::filesystem::path();
    return **chosen;
}

// Hands the print to the event loop and waits on the blocking pool for its outcome, then for the
// file to be complete.
Outcome print_and_wait(const platform::Invoke& call, const std::filesystem::path& target,
                       const Timing& timing) {
    // A promise can only be moved; the shared pointer keeps the send closure copyable.
    auto channel = std::make_shared<std::promise<Outcome>>();
    auto received = channel->get_future();
    auto sent = std::make_shared<std::atomic_bool>(false);
    // Only the sender holds the channel: a sender dropped unanswered breaks it, and the wait ends.
    auto send = [channel = std::move(channel), sent](Outcome outcome) {
        // Only the first outcome counts, since a second set_value would throw std::future_error.
        if (!sent->exchange(true)) channel->set_value(std::move(outcome));
    };
    auto webview = call.webview;
    // The web view and the target are captured by value because the posted task may still be
    // pending after the wait has timed out and this function has returned.
    bool posted = call.app->post([webview, target, send = std::move(send)]() mutable {
        webview->print_to_pdf(target, std::move(send));
    });
    if (!posted) return std::unexpected(std::string("the event loop has ended"));

    auto waited = platform::Executor::global().run_blocking([&received, &target, &timing] {
        if (received.wait_for(timing.print_wait) != std::future_status::ready)
            return Outcome(std::unexpected(std::string(kTooLongText)));
        Outcome printed;
        try {
            // get() throws when every copy of the sender was destroyed without an answer; that is
            // reported with the same text as a timeout.
            printed = received.get();
        } catch (const std::future_error&) {
            return Outcome(std::unexpected(std::string(kTooLongText)));
        }
        // A failed print returns at once, without polling for a file that may never come.
        if (!printed) return printed;
        Watch watch;
        watch.length = [&target]() -> std::optional<std::uintmax_t> {
            // The error_code form makes a file that does not exist yet a failed read, which
            // watch_file tolerates, instead of an exception.
            std::error_code ec;
            auto size = std::filesystem::file_size(target, ec);
            if (ec) return std::nullopt;
            return size;
        };
        watch.pause = timing.pause ? timing.pause : [](std::chrono::milliseconds ms) {
            std::this_thread::sleep_for(ms);
        };
        return watch_file(watch);
    });
    if (!waited) return std::unexpected(waited.error());
    return *waited;
}

}  // namespace

// Separators become dashes before the trim, so the name stays one path component: " a/b:c " gives
// "a-b-c", and "/" gives "-" rather than the product title.
std::string clean_name(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        switch (c) {
            case '\0':
            case '"':
            case '*':
            case '/':
            case ':':
            case '<':
            case '>':
            case '?':
            case '\\':
            case '|':
                c = '-';
                break;
            default:
                break;
        }
    }
    std::string trimmed(trim(out));
    if (trimmed.empty()) return std::string(kProductTitle);
    return trimmed;
}

std::expected<std::filesystem::path, std::string> given_path(std::string_view raw,
                                                             const std::filesystem::path& home) {
    std::string_view text = trim(raw);
    // Only a leading "~/" is expanded: with home /home/ann, "~/x.pdf" becomes /home/ann/x.pdf. A
    // bare "~" or "~bob/x.pdf" stays relative and fails the next test.
    std::filesystem::path path =
        text.starts_with("~/")
            ? std::filesystem::path(home.string() + "/" + std::string(text.substr(2)))
            : std::filesystem::path(std::string(text));
    // This must come before strictly_inside, which would accept /home/ann/../bob/x.pdf because its
    // first components match the home folder.
    if (!path.is_absolute() || has_parent_part(path))
        return std::unexpected(std::string(kAbsoluteText));
    if (!strictly_inside(path, home)) return std::unexpected(std::string(kHomeText));
    // A link inside the home folder must not carry the file out of it.
    std::error_code ec_path, ec_home;
    // weakly_canonical resolves the part of the path that exists, so the file need not be there
    // yet. The home folder is resolved as well, as it may itself be reached through a link and
    // would then not match.
    auto real = std::filesystem::weakly_canonical(path, ec_path);
    auto real_home = std::filesystem::weakly_canonical(home, ec_home);
    if (ec_path || ec_home || !strictly_inside(real, real_home))
        return std::unexpected(std::string(kHomeText));
    if (!ends_in_pdf(path)) return std::unexpected(std::string(kExtensionText));
    // Links stay as the page gave them; only the spelling is tidied, so /home/ann/./a//x.pdf gives
    // /home/ann/a/x.pdf.
    return path.lexically_normal();
}

// A right-hand side that starts with "/" would replace the folder, so the name must have been
// through clean_name.
std::filesystem::path default_path(const std::filesystem::path& folder, std::string_view name) {
    return folder / std::string(kProductTitle) / (std::string(name) + ".pdf");
}

// For the lengths 0, 500, 900, 900, 900, 900 the run is 1, 1, 1, 2, 3, 4, so the sixth read
// finishes after five pauses. A file that never settles costs 600 pauses of 100 ms, about a
// minute.
std::expected<void, std::string> watch_file(const Watch& watch) {
    std::uintmax_t last = 0;
    int run = 0;
    for (int read = 0; read < kWatchReads; ++read) {
        auto length = watch.length();
        if (!length) {
            run = 0;
            last = 0;
        } else if (*length != 0 && *length == last) {
            ++run;
        } else {
            run = 1;
            last = *length;
        }
        if (last != 0 && run >= kSteadyReads) return {};
        watch.pause(kWatchPause);
    }
    return std::unexpected(std::string(kNotWrittenText));
}

shell::CommandResult pdf_page(const platform::Invoke& call, const Timing& timing) {
    auto name = platform::required_arg<std::string>(call, "name");
    if (!name) return std::unexpected(name.error());
    auto path = platform::optional_arg<std::string>(call, "path");
    if (!path) return std::unexpected(path.error());
    auto dialog = platform::required_arg<bool>(call, "dialog");
    if (!dialog) return std::unexpected(dialog.error());
    auto open = platform::required_arg<bool>(call, "open");
    if (!open) return std::unexpected(open.error());
    // Nothing before this touches the disk or shows a dialog; malformed arguments are reported
    // ahead of a refused caller.
    if (auto ok = shell::check_caller(call); !ok) return std::unexpected(ok.error());

    auto target = target_of(call, clean_name(*name), *path, *dialog);
    if (!target) return std::unexpected(target.error());
    if (target->empty()) return nullptr;  // the dialog was cancelled

    std::error_code ec;
    auto folder = target->parent_path();
    std::filesystem::create_directories(folder, ec);
    if (ec) return std::unexpected(platform::lossy_utf8(folder.native()) + ": " + ec.message());
    // An older file of that name already has a steady length, and watch_file could take it for the
    // finished print.
    std::filesystem::remove(*target, ec);  // a file that cannot be removed fails the print itself

    if (auto printed = print_and_wait(call, *target, timing); !printed)
        return std::unexpected(printed.error());
    // The PDF is complete by now, so a viewer that fails to open does not fail the export.
    if (*open) (void)call.app->opener().open_path(*target);
    return platform::lossy_utf8(target->native());
}

}  // namespace pdf
