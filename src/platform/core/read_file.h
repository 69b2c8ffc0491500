#pragma once
// Reading a whole file that a user names (a script): a regular file only, of bounded size. The
// file's kind is checked before it is opened, and it is opened non-blocking, so a FIFO without a
// writer, a device (/dev/zero) or a folder is refused at once instead of blocking or reading
// without end.
#include <cstddef>
#include <filesystem>
#include <string>

namespace dd {

// False with `error` set ("not a regular file", "larger than 4 MB", the system's reason).
bool ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& out,
                     std::string& error);

}  // namespace dd
