// SPDX-License-Identifier: GPL-3.0-or-later
// The runtime's error: what a failing file operation or number conversion
// raises, and the helper that runs an event handler the way the runtime did.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace trassa::sys {

// what() is the runtime's message, in the game's 8-bit code page
// (Windows-1251), e.g. "File not found" or "'12a' is not a valid integer
// value". Errno() is the system error behind a file failure, 0 otherwise.
class RunError : public std::runtime_error {
 public:
  explicit RunError(const std::string& message, int errnoValue = 0);
  int Errno() const { return errno_; }

 private:
  int errno_;
};

// The runtime's message for a system error number: ENOENT "File not found",
// EACCES/EPERM/ETXTBSY/EROFS/EISDIR "File access denied",
// ENOSPC/EDQUOT/EFBIG "Disk full", EIO "I/O error", EBUSY "File is busy"
// (a lock another program still held when its wait was over), and so on.
std::string IoErrorMessage(int errnoValue);

// The messages of a program that could not be started (program_start.h):
// its folder does not allow programs to run (the path, UTF-8, shown as far
// as the code page has its characters), and a file the system cannot run.
std::string NoExecMessage(std::string_view folderUtf8);
std::string NotAProgramMessage();

// A RunError carrying IoErrorMessage(errnoValue).
[[noreturn]] void RaiseIoError(int errnoValue);

// A path as a message names it: whole (the error box cuts a long message,
// standard error shows it all), in the code page when the path's UTF-8
// converts, otherwise with '?' for every byte beyond ASCII; control bytes
// are '?' either way.
std::string PathInMessage(std::string_view path);

// Runs one event handler. An exception ends it at the step that raised;
// its message goes to the error box (ShowErrorBox, converted to UTF-8) and
// whatever the handler did before stays done. Returns true when the handler
// ran to its end.
bool RunHandler(const std::function<void()>& handler);

}  // namespace trassa::sys
