#pragma once
// Installing on Linux: the package is the new executable itself. It is written beside the running
// one and renamed over it in one step, so that a failure at any point leaves the installed
// program as it was; then the program starts again from it with the same arguments.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace update {

// Any thread. The path of the running executable.
std::expected<std::filesystem::path, std::string> running_executable();

// Any thread. Replaces the file `target` by `bytes`: a temporary file in the same folder, flushed
// to disk, given the mode of `target`, then renamed over it. On failure nothing is left behind
// and `target` is untouched.
std::expected<void, std::string> replace_file(const std::filesystem::path& target,
                                              std::span<const std::uint8_t> bytes);

// Any thread. The arguments the process was started with, the program path first.
std::vector<std::string> own_arguments();

// Any thread. Runs `executable` in place of this process with `args`; returns only on failure,
// with its text.
std::string restart(const std::filesystem::path& executable, const std::vector<std::string>& args);

}  // namespace update
