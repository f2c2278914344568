#include "platform/system/run_error.h"

#include <cerrno>
#include <exception>

#include "platform/system/code_page.h"
#include "platform/system/error_box.h"

namespace trassa::sys {
namespace {

bool IsUtf8(const std::string& text) {
  // Every valid UTF-8 text maps to code points; only those outside the code
  // page are refused as well, so test the encoding alone.
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    const std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3
                               : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0 || pos + length > text.size()) return false;
    for (std::size_t i = 1; i < length; ++i) {
      if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) return false;
    }
    pos += length;
  }
  return true;
}

}  // namespace

RunError::RunError(const std::string& message, int errnoValue)
    : std::runtime_error(message), errno_(errnoValue) {}

std::string IoErrorMessage(int errnoValue) {
  switch (errnoValue) {
    case ENOENT:
      return "File not found";
    case ENOTDIR:
      return "Path not found";
    case EMFILE:
    case ENFILE:
      return "Too many open files";
    case EACCES:
    case EPERM:
    case EBUSY:
    case ETXTBSY:
    case EROFS:
    case EISDIR:
    case EEXIST:
      return "File access denied";
    case ENAMETOOLONG:
    case EINVAL:
      return "Invalid filename";
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return "Disk full";
    case EIO:
      return "I/O error";
    default:
      return "I/O error " + std::to_string(errnoValue);
  }
}

void RaiseIoError(int errnoValue) { throw RunError(IoErrorMessage(errnoValue), errnoValue); }

bool RunHandler(const std::function<void()>& handler) {
  try {
    handler();
    return true;
  } catch (const RunError& error) {
    // The runtime's messages are in the code page; the box speaks UTF-8.
    ShowErrorBox(Cp1251ToUtf8(error.what()));
  } catch (const std::exception& error) {
    // Library and system messages are UTF-8 (or ASCII) already.
    const std::string message = error.what();
    ShowErrorBox(IsUtf8(message) ? message : Cp1251ToUtf8(message));
  } catch (...) {
    ShowErrorBox("Unknown error");
  }
  return false;
}

}  // namespace trassa::sys
