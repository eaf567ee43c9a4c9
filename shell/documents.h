#pragma once
// Experiment documents: the open and save commands and the rules they follow for dialog filters and
// the suggested name. The rules are pure functions so that they can be checked without a dialog.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogs.h"
#include "platform/ipc.h"
#include "shell/commands.h"

namespace shell {

// The document type as the identity record of the page names it.
inline constexpr std::string_view kDocumentTypeName = "Πείραμα Vintrelle";
inline constexpr std::string_view kDocumentExt = "pexa";
inline constexpr std::string_view kProductSlug = "vintrelle";

// Any thread. The extensions without their leading dots, the empty ones dropped.
std::vector<std::string> clean_extensions(const std::vector<std::string>& extensions);

// Any thread. The open dialog's filter for cleaned extensions: none for an empty list; the
// document type's name for exactly "pexa"; else the extensions joined with ", ".
std::optional<platform::FileFilter> open_filter(const std::vector<std::string>& extensions);

// Any thread. "%XX" with two hexadecimal digits becomes that byte; any other "%" stays.
std::string percent_decode(std::string_view text);

// Any thread. The save dialog's suggested name from the "x-file-name" header (any letter case):
// percent-decoded and read as UTF-8 (invalid sequences replaced) when every byte is a tab or lies
// in 32 to 126; the product's slug when the header is absent or holds any other byte.
std::string suggested_name(const platform::RawBody& body);

// Any thread. The save dialog's filter for a suggested name: the document type for the extension
// "pexa" (lower case only), else one filter named by the extension; none without an extension.
std::optional<platform::FileFilter> save_filter(std::string_view name);

// A task thread. `extensions` (list of texts) -> [file name, text], or null when cancelled.
CommandResult open_file(const platform::Invoke& call);

// A task thread. The raw body and "x-file-name" -> true once written, false when cancelled.
CommandResult save_file(const platform::Invoke& call);

}  // namespace shell
