/*
 * Gives the game components error handling, error display and Windows-1251 conversion, forwarded
 * to the system module when TRASSA_HAVE_SYSTEM is defined and otherwise done with the standard
 * library. Both branches define the same four functions, so callers link either way.
 */
#include "platform/game/internal/system_bridge.h"

#include <cstdio>
#include <stdexcept>

#if defined(TRASSA_HAVE_SYSTEM)
#include "platform/system/code_page.h"
#include "platform/system/error_box.h"
#include "platform/system/run_error.h"
#endif

namespace trassa::game::internal {

#if defined(TRASSA_HAVE_SYSTEM)

bool RunHandler(const std::function<void()>& handler) { return sys::RunHandler(handler); }
void ShowErrorBox(const std::string& utf8Message) { sys::ShowErrorBox(utf8Message); }
void RaiseRunError(const std::string& message) { throw sys::RunError(message); }
std::optional<std::string> Utf8ToCp1251(std::string_view utf8) { return sys::Utf8ToCp1251(utf8); }

#else

// Stand-ins until the system module is part of the build.
bool RunHandler(const std::function<void()>& handler) {
  // What RaiseRunError throws in this branch derives from std::exception, so it ends here as a
  // shown message.
  try {
    handler();
    return true;
  } catch (const std::exception& error) {
    ShowErrorBox(error.what());
    return false;
  }
}
void ShowErrorBox(const std::string& utf8Message) { std::fprintf(stderr, "%s\n", utf8Message.c_str()); }
void RaiseRunError(const std::string& message) { throw std::runtime_error(message); }
std::optional<std::string> Utf8ToCp1251(std::string_view utf8) {
  // Bytes below 0x80 mean the same in both encodings, so plain ASCII passes unchanged and anything
  // else gives nullopt.
  for (char c : utf8)
    if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
  return std::string(utf8);
}

#endif

}  // namespace trassa::game::internal
