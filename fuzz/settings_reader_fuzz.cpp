// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file on arbitrary bytes, and a FIFO, a folder or a link in
// its place.  The parser either gives settings that survive being written
// and read back, or refuses the text.  Loading gives the settings the
// file's lines spell by the model below, or the defaults for a broken file
// (which is then rewritten with them) and for anything but a regular file
// (which stays as it is, and is never waited on).
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/system/code_page.h"
#include "platform/system/folders.h"
#include "platform/system/settings.h"

namespace {

using trassa::sys::Settings;
using trassa::sys::WindowMode;

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::optional<int> Within(std::string_view text, int min, int max) {
  if (text.size() > 9) return std::nullopt;
  const std::optional<int> value = trassa::fuzz::ModelDecimal(std::string(text));
  if (!value || *value < min || *value > max) return std::nullopt;
  return value;
}

bool HasControl(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

// The settings the file's lines spell: at most 64 lines of at most 200
// bytes; blank lines and '#' comments aside, every line is key=value; the
// known keys need a value of theirs, the others are kept (the first 24 free
// of control characters) as "key=value", each trimmed.
std::optional<Settings> ModelSettings(const std::vector<std::string>& lines) {
  if (lines.size() > 64) return std::nullopt;
  Settings settings;
  for (const std::string& whole : lines) {
    if (whole.size() > 200) return std::nullopt;
    const std::string_view line = Trimmed(whole);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string_view key = Trimmed(line.substr(0, equals));
    const std::string_view value = Trimmed(line.substr(equals + 1));
    if (key == "mute") {
      const auto flag = Within(value, 0, 1);
      if (!flag) return std::nullopt;
      settings.muted = *flag == 1;
    } else if (key == "volume") {
      const auto volume = Within(value, 0, trassa::sys::kMaxVolume);
      if (!volume) return std::nullopt;
      settings.volume = *volume;
    } else if (key == "window") {
      if (value == "fullscreen") {
        settings.windowMode = WindowMode::kFullScreen;
      } else if (value == "window") {
        settings.windowMode = WindowMode::kWindow;
      } else {
        return std::nullopt;
      }
    } else if (key == "launcher_scale") {
      const auto scale = Within(value, 0, trassa::sys::kMaxLauncherScale);
      if (!scale) return std::nullopt;
      settings.launcherScale = *scale;
    } else if (key == "last_name") {
      if (value.size() > trassa::sys::kMaxNameBytes || !trassa::sys::IsUtf8(value) || HasControl(value))
        return std::nullopt;
      settings.lastName = std::string(value);
    } else if (key == "ghost") {
      if (value == "on") {
        settings.ghost = true;
      } else if (value == "off") {
        settings.ghost = false;
      } else {
        return std::nullopt;
      }
    } else if (key == "language") {
      // "auto" or a code of letters, digits, '_' and '@', at most 32 bytes.
      if (value.empty() || value.size() > 32) return std::nullopt;
      for (const char c : value)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '@') return std::nullopt;
      settings.language = std::string(value);
    } else if (const std::string kept = std::string(key) + "=" + std::string(value);
               settings.otherKeys.size() < 24 && !HasControl(kept)) {
      settings.otherKeys.push_back(kept);
    }
  }
  return settings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace trassa;
  fuzz::FuzzFolder();
  static const std::string path = sys::WindowsDir() + "/settings.ini";
  std::string bytes = fuzz::AsString(data, size);

  if (const auto parsed = sys::ParseSettings(bytes)) {
    if (sys::ParseSettings(sys::FormatSettings(*parsed)) != parsed) fuzz::Fail("parsed settings survive a rewrite");
  }

  const fuzz::EntryKind kind = fuzz::TakeEntryKind(bytes);
  fuzz::PlantEntry(path, kind, bytes);
  const Settings loaded = sys::LoadSettings();
  if (kind != fuzz::EntryKind::Regular) {
    if (loaded != Settings{}) fuzz::Fail("anything but a regular file means the defaults");
    if (kind == fuzz::EntryKind::LinkToFile && fuzz::ReadBytes(fuzz::FuzzFolder() + "/link_targets/file") != bytes) {
      fuzz::Fail("a link is never written through");
    }
    return 0;
  }
  const std::optional<Settings> expected = ModelSettings(fuzz::ModelLines(bytes));
  if (loaded != expected.value_or(Settings{})) fuzz::Fail("loading gives what the lines spell, or the defaults");
  const std::string want = expected ? bytes : sys::FormatSettings(Settings{});
  if (fuzz::ReadBytes(path) != want) fuzz::Fail("a good file stays as it is, a broken one holds the defaults");
  return 0;
}
