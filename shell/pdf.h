#pragma once
// PDF export of the calling web view: where the file goes, the print to that file, and the wait
// until the file is complete. The rules for names and paths and the file watch are pure functions
// (the watch over an injected length reader and pause) so that they can be checked without a
// display or a real clock.

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ipc.h"
#include "shell/commands.h"

namespace pdf {

// The product's Greek name: the folder of exported PDFs and the name of an unnamed one.
inline constexpr std::string_view kProductTitle = "Vintrelle";

inline constexpr auto kPrintWait = std::chrono::seconds(60);  // for the print operation's outcome
inline constexpr int kWatchReads = 600;                       // reads of the file's length
inline constexpr auto kWatchPause = std::chrono::milliseconds(100);
inline constexpr int kSteadyReads = 4;  // equal non-zero lengths in a row: the file is complete

inline constexpr std::string_view kAbsoluteText =
    "the path must be absolute (or start with ~/), without ..";
inline constexpr std::string_view kHomeText = "PDFs can only be written inside the home folder";
inline constexpr std::string_view kExtensionText = "the path must end in .pdf";
inline constexpr std::string_view kTooLongText = "the PDF took too long";
inline constexpr std::string_view kNotWrittenText = "the PDF could not be written";

// Any thread. NUL, " * / : < > ? \ | become "-"; white space trimmed; empty gives kProductTitle.
std::string clean_name(std::string_view name);

// Any thread. A path given by the page: "~/" is the home folder; the result is absolute, has no
// ".." component, lies inside the home folder (also once links are followed) and is not the home
// folder itself, and ends in .pdf in any letter case. Fails with the texts above.
std::expected<std::filesystem::path, std::string> given_path(std::string_view path,
                                                             const std::filesystem::path& home);

// Any thread. `folder`/Vintrelle/`name`.pdf.
std::filesystem::path default_path(const std::filesystem::path& folder, std::string_view name);

// How the watch reads the file and waits between reads.
struct Watch {
    std::function<std::optional<std::uintmax_t>()> length;  // none when the read fails
    std::function<void(std::chrono::milliseconds)> pause;
};

// Any thread (it waits). Reads the length up to kWatchReads times, pausing after each read that
// does not finish; kSteadyReads equal non-zero lengths in a row finish it, a failed read starts
// again from nothing. Fails with kNotWrittenText.
std::expected<void, std::string> watch_file(const Watch& watch);

// The waits of one export; tests shorten them.
struct Timing {
    std::chrono::milliseconds print_wait = kPrintWait;
    std::function<void(std::chrono::milliseconds)> pause;  // empty: sleep on this thread
};

// A task thread. `PdfRequest` (`name`, `path`, `dialog`, `open`) -> the written path, null when
// the save dialog is cancelled.
shell::CommandResult pdf_page(const platform::Invoke& call, const Timing& timing = {});

}  // namespace pdf
