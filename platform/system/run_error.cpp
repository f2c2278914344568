// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/run_error.h"

#include <cerrno>
#include <exception>
#include <optional>

#include "platform/system/code_page.h"
#include "platform/system/error_box.h"

namespace trassa::sys {

RunError::RunError(const std::string& message, int errnoValue)
    : std::runtime_error(message), errno_(errnoValue) {}

// Several system errors share one text, so code that must tell them apart tests Errno() and not
// the message. A number without a text of its own is shown after "I/O error ".
std::string IoErrorMessage(int errnoValue) {
  switch (errnoValue) {
    case ENOENT:
      return "File not found";
    case ENOTDIR:
      return "Path not found";
    case EMFILE:
    case ENFILE:
      return "Too many open files";
    case EBUSY: return "File is busy";
    case EACCES:
    case EPERM:
    case ETXTBSY:
    case EROFS:
    case EISDIR:
    case EEXIST:
    case ELOOP:  // a link where the game's own file belongs
    case ENXIO:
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

// The conversion is all or nothing: one character outside the code page makes the whole path fall
// back to its raw bytes.
std::string PathInMessage(std::string_view path) {
  const std::optional<std::string> inCodePage = Utf8ToCp1251(path);
  const bool converted = inCodePage.has_value();
  std::string text = converted ? *inCodePage : std::string(path);
  for (char& c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127 || (!converted && byte >= 128)) c = '?';
  }
  return text;
}

std::string NoExecMessage(std::string_view folderUtf8) {
  // Messages are in the code page; a character it lacks shows as "?".
  std::string folder;
  // Converting character by character costs only the missing character, where PathInMessage would
  // lose every non-ASCII one in the path.
  for (const char32_t c : DecodeUtf8(folderUtf8)) folder += static_cast<char>(CodePointToCp1251(c).value_or('?'));
  return "The folder " + folder + " does not allow programs to run (mounted noexec)";
}

std::string NotAProgramMessage() { return "Not a program the system can run"; }

void RaiseIoError(int errnoValue) { throw RunError(IoErrorMessage(errnoValue), errnoValue); }

// RunError derives from std::runtime_error, so its clause must stand before the std::exception
// one, or its code page text would be taken for UTF-8 whenever its bytes happened to form valid
// UTF-8.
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
    // Text that is not valid UTF-8 is taken to be in the code page, so the box gets UTF-8 either
    // way.
    ShowErrorBox(IsUtf8(message) ? message : Cp1251ToUtf8(message));
  } catch (...) {
    ShowErrorBox("Unknown error");
  }
  return false;
}

}  // namespace trassa::sys
