/*
 * Reads a file into a string in bounded chunks, checking kind and size on the way. The path is
 * checked before opening and the descriptor again after it, and the size limit is applied both to
 * the reported size and to the bytes that really arrive.
 */
#include "platform/core/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dd {
namespace {

std::string SizeText(std::size_t bytes) {
    // Whole multiples of 1048576 read as MB: 4194304 gives "4 MB", 1500000 gives "1500000 bytes".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
    return std::to_string(bytes) + " bytes";
}

bool NotRegular(const struct stat& st, std::string& error) {
    if (S_ISREG(st.st_mode)) return false;
    error = S_ISDIR(st.st_mode)    ? "a folder, not a file"
            : S_ISFIFO(st.st_mode) ? "a pipe, not a regular file"
                                   : "not a regular file";
    return true;
}

}  // namespace

bool ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& out,
                     std::string& error) {
    out.clear();
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file is accepted.
    if (::stat(file.c_str(), &st) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (NotRegular(st, error)) return false;
    // Non-blocking: what was checked may have been swapped for a FIFO since.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = ::fstat(fd, &st) == 0 && !NotRegular(st, error);
    if (ok && std::size_t(st.st_size) > maxBytes) {
        error = "larger than " + SizeText(maxBytes);
        ok = false;
    }
    char buffer[65536];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal cut the read short before any data came; nothing is lost by asking again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            ok = false;
        } else if (n == 0) {
            break;
        } else if (out.size() + std::size_t(n) > maxBytes) {  // it grew while read
            error = "larger than " + SizeText(maxBytes);
            ok = false;
        } else {
            out.append(buffer, std::size_t(n));
        }
    }
    ::close(fd);
    // A failure midway drops the part already read, so the caller gets the whole file or an empty
    // string.
    if (!ok) out.clear();
    return ok;
}

}  // namespace dd
