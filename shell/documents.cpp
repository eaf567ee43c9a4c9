/*
 * Moves experiment documents between the page and the disk through the system's dialogs. Opening
 * goes from the page's extensions through clean_extensions and open_filter to the dialog, then to
 * read_text_file. Saving goes from the file name header through suggested_name and save_filter to
 * the dialog, then to write_bytes. Both commands check the caller before a dialog appears, and
 * both tell a cancelled dialog from a failure.
 */
#include "shell/documents.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/app.h"
#include "platform/args.h"
#include "platform/utf8.h"
#include "shell/files.h"

namespace shell {

namespace {

// Returns 0 to 15, or -1 for a character that is no hexadecimal digit; percent_decode relies on
// the sign.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Tests the raw header before decoding, so a Greek name passes only when its bytes arrive
// percent-encoded.
bool is_header_safe(std::string_view value) {
    for (unsigned char c : value)
        if (c != '\t' && (c < 32 || c > 126)) return false;
    return true;
}

std::string system_text(int error) { return std::strerror(error); }

std::expected<void, std::string> write_bytes(const std::filesystem::path& path,
                                             const std::vector<std::uint8_t>& bytes) {
    // Mode "wb" empties an existing file as soon as it opens.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                         std::fclose);
    if (!file) return std::unexpected(system_text(errno));
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        return std::unexpected(system_text(errno ? errno : EIO));
    // Buffered bytes may reach the disk only at the close, so its result counts as part of the
    // write. release() comes first so that the smart pointer does not close the file a second
    // time.
    if (std::fclose(file.release()) != 0) return std::unexpected(system_text(errno));
    return {};
}

}  // namespace

std::vector<std::string> clean_extensions(const std::vector<std::string>& extensions) {
    std::vector<std::string> out;
    for (const std::string& ext : extensions) {
        // Only leading dots go: "..tar.gz" becomes "tar.gz", while "..." has nothing left and is
        // dropped.
        auto start = ext.find_first_not_of('.');
        if (start != std::string::npos) out.push_back(ext.substr(start));
    }
    return out;
}

std::optional<platform::FileFilter> open_filter(const std::vector<std::string>& extensions) {
    if (extensions.empty()) return std::nullopt;
    // Matches only a cleaned list, since ".pexa" with its dot would miss. The list "pexa", "json"
    // goes on to the loop and is named "pexa, json".
    if (extensions.size() == 1 && extensions[0] == kDocumentExt)
        return platform::FileFilter{std::string(kDocumentTypeName), extensions};
    std::string name;
    for (const std::string& ext : extensions) {
        if (!name.empty()) name += ", ";
        name += ext;
    }
    return platform::FileFilter{std::move(name), extensions};
}

std::string percent_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text, so a "%4" at the end stays as it is. For "%CE" the
        // digits are 12 and 14, giving 12 * 16 + 14 = 206, and i skips them so that they are not
        // copied again.
        if (text[i] == '%' && i + 2 < text.size()) {
            int high = hex_value(text[i + 1]);
            int low = hex_value(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

std::string suggested_name(const platform::RawBody& body) {
    const std::string* header = body.header("x-file-name");
    if (!header || !is_header_safe(*header)) return std::string(kProductSlug);
    return platform::lossy_utf8(percent_decode(*header));
}

std::optional<platform::FileFilter> save_filter(std::string_view name) {
    auto ext = std::filesystem::path(std::string(name)).extension().string();
    // The extension includes its dot, so a name ending in "." yields just "." and gets no filter,
    // as does a name without a dot.
    if (ext.size() <= 1) return std::nullopt;
    ext.erase(0, 1);
    if (ext == kDocumentExt) return platform::FileFilter{std::string(kDocumentTypeName), {ext}};
    return platform::FileFilter{ext, {ext}};
}

CommandResult open_file(const platform::Invoke& call) {
    auto extensions = platform::required_arg<std::vector<std::string>>(call, "extensions");
    if (!extensions) return std::unexpected(extensions.error());
    if (auto ok = check_caller(call); !ok) return std::unexpected(ok.error());

    platform::OpenDialogOptions options;
    options.parent = call.window;
    options.folder = default_folder();
    if (auto filter = open_filter(clean_extensions(*extensions)))
        options.filters.push_back(std::move(*filter));
    auto chosen = call.app->dialogs().pick_file(options);
    if (!chosen) return std::unexpected(chosen.error());
    // The result has two layers: the outer one holds a dialog failure, the inner one is empty when
    // the user cancelled.
    if (!*chosen) return nullptr;

    auto read = read_text_file(**chosen);
    if (!read) return std::unexpected(read.error());
    return nlohmann::json::array({read->first, read->second});
}

CommandResult save_file(const platform::Invoke& call) {
    if (auto ok = check_caller(call); !ok) return std::unexpected(ok.error());
    const platform::RawBody* body = platform::raw_body(call);
    if (!body) return std::unexpected(std::string("expected the file's bytes"));

    platform::SaveDialogOptions options;
    options.parent = call.window;
    options.file_name = suggested_name(*body);
    if (auto filter = save_filter(options.file_name)) options.filters.push_back(std::move(*filter));
    auto chosen = call.app->dialogs().save_file(options);
    if (!chosen) return std::unexpected(chosen.error());
    // False keeps a cancelled save apart from both true and an error, so the page can still treat
    // the document as unsaved.
    if (!*chosen) return false;

    if (auto written = write_bytes(**chosen, body->bytes); !written)
        return std::unexpected(written.error());
    return true;
}

}  // namespace shell
