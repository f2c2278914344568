#pragma once
// The few services of platform/system the game components use.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace trassa::game::internal {

// Runs an event handler; an error ends it and is shown in the error box.
// Returns whether the handler ran to its end.
bool RunHandler(const std::function<void()>& handler);
void ShowErrorBox(const std::string& utf8Message);
[[noreturn]] void RaiseRunError(const std::string& message);
// UTF-8 text as Windows-1251 bytes; nullopt when a character has no byte.
std::optional<std::string> Utf8ToCp1251(std::string_view utf8);

}  // namespace trassa::game::internal
