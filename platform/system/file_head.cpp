// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/file_head.h"

#include <cerrno>

#include "platform/system/internal/file_io.h"
#include "platform/system/run_error.h"

namespace trassa::sys {

// Fills a buffer of cap bytes by repeated reads, since one read may bring less than asked, then
// trims it to what arrived. A read that brings nothing marks the file as whole; once the buffer is
// full a one-byte probe decides, so a file of exactly cap bytes is still whole.
FileHead ReadFileHead(std::string_view path, std::size_t cap) {
  const std::string file(path);
  const int fd = detail::OpenForReading(file);
  if (fd < 0) RaiseIoError(errno);
  FileHead head;
  head.bytes.resize(cap);
  std::size_t filled = 0;
  int error = 0;
  for (;;) {
    std::size_t got = 0;
    if (filled < cap) {
      if (!detail::ReadSome(fd, file, head.bytes.data() + filled, cap - filled, got)) {
        // Kept because closing may change errno; it is raised only once the descriptor is closed.
        error = errno;
        break;
      }
      filled += got;
    } else {
      // Full: one byte more tells whether the file goes on.
      char next = 0;
      if (!detail::ReadSome(fd, file, &next, 1, got)) {
        error = errno;
        break;
      }
      head.whole = got == 0;
      break;
    }
    if (got == 0) {
      head.whole = true;
      break;
    }
  }
  detail::CloseFile(fd, file, false);
  if (error != 0) RaiseIoError(error);
  head.bytes.resize(filled);
  return head;
}

}  // namespace trassa::sys
