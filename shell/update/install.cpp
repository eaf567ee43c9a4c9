/*
 * Swaps the program's file on disk and restarts the process from it, using Linux calls directly.
 * replace_file builds a complete temporary file and renames it over the target, while TempFile
 * owns the descriptor and the name so that each early return cleans up. restart then needs the
 * path of the replaced file and an argument list such as own_arguments gives, because execv keeps
 * the process but not its memory. Failures come back as text built from errno.
 */
#include "shell/update/install.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace update {

namespace {

std::string error_text(int error) { return std::strerror(error); }

// Closes the descriptor and removes the temporary file unless it has been renamed into place.
class TempFile {
  public:
    TempFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    // Forgets the descriptor even when close fails, so the destructor cannot close the same number
    // twice. The result matters to replace_file, since a late write error may surface only here.
    int close() {
        int result = ::close(fd_);
        fd_ = -1;
        return result;
    }
    void keep() { path_.clear(); }

  private:
    int fd_;
    std::string path_;
};

}  // namespace

std::expected<std::filesystem::path, std::string> running_executable() {
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::unexpected("cannot find the running program: " + ec.message());
    return path;
}

std::expected<void, std::string> replace_file(const std::filesystem::path& target,
                                              std::span<const std::uint8_t> bytes) {
    struct stat info;
    // stat runs first because the target's mode is needed later, and a missing target ends the
    // work before a temporary file exists.
    if (::stat(target.c_str(), &info) != 0)
        return std::unexpected("cannot read the program file " + target.string() + ": " +
                               error_text(errno));
    const std::filesystem::path folder = target.parent_path();
    // For /opt/app/shell the pattern is /opt/app/.shell.update-XXXXXX. Staying in the target's
    // folder keeps both names on one file system, which rename requires. mkostemp overwrites the
    // six X characters in place, so pattern must be a writable string.
    std::string pattern = (folder / ("." + target.filename().string() + ".update-XXXXXX")).string();
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return std::unexpected("the program's folder " + folder.string() +
                               " cannot be written: " + error_text(errno));
    TempFile temp(fd, pattern);

    const std::uint8_t* at = bytes.data();
    std::size_t left = bytes.size();
    // write may take fewer bytes than asked, so the loop advances by what was accepted. An
    // interrupted call is retried, and a zero result is reported as EIO because errno is not set
    // then.
    while (left > 0) {
        ssize_t written = ::write(temp.fd(), at, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0)
            return std::unexpected("cannot write the new program file: " +
                                   error_text(written < 0 ? errno : EIO));
        at += written;
        left -= static_cast<std::size_t>(written);
    }
    // mkostemp creates the file with mode 0600, which could not be executed. The mask drops the
    // file-type bits of st_mode: 0100755 becomes 0755.
    if (::fchmod(temp.fd(), info.st_mode & 07777) != 0)
        return std::unexpected("cannot set the new program file's mode: " + error_text(errno));
    // The contents must reach the disk before the rename; otherwise a crash could leave the
    // target's name on an incomplete file. If fsync fails, close is skipped here and the
    // destructor does it.
    if (::fsync(temp.fd()) != 0 || temp.close() != 0)
        return std::unexpected("cannot write the new program file: " + error_text(errno));
    if (::rename(temp.path().c_str(), target.c_str()) != 0)
        return std::unexpected("cannot put the new program in place: " + error_text(errno));
    // The temporary name is gone after the rename, so the destructor must not try to unlink it.
    temp.keep();
    // The rename is on disk only once the folder is; the file is in place either way.
    if (int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return {};
}

std::vector<std::string> own_arguments() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    std::size_t start = 0;
    // Each argument ends with a zero byte, so empty ones survive: "app\0\0x\0" gives "app", "" and
    // "x". An unreadable file gives an empty list.
    while (start < all.size()) {
        std::size_t end = all.find('\0', start);
        if (end == std::string::npos) end = all.size();
        args.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return args;
}

std::string restart(const std::filesystem::path& executable, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // The pointers borrow from args, which must stay unchanged until execv; execv does not write
    // through them.
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // Buffered output lives in this process's memory and would be lost when execv replaces it.
    std::fflush(stdout);
    std::fflush(stderr);
    // Sockets (the MCP port, the web processes' channels) must not live on in the new program;
    // marked rather than closed, so that a failed exec leaves this one working.
    if (::syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
        // Kernels before 5.11 lack the flag: mark each open descriptor instead.
        std::error_code ec;
        // If the folder cannot be opened, ec takes the error and the loop runs zero times instead
        // of throwing. Descriptors 0 to 2 are skipped so the new program keeps its standard
        // streams.
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
            int fd = std::atoi(entry.path().filename().c_str());
            if (fd > 2) (void)::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC);
        }
    }
    ::execv(executable.c_str(), argv.data());
    return "cannot start the new program: " + error_text(errno);
}

}  // namespace update
