// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/settings.h"

#include <cstdio>

#include "platform/system/folders.h"
#include "platform/system/run_error.h"
#include "platform/system/text_file.h"

namespace trassa::sys {
namespace {

// Our own file is a few dozen bytes; anything far longer is not ours.
constexpr std::size_t kMaxLines = 64;
constexpr std::size_t kMaxLineLength = 200;

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<int> SmallNumber(std::string_view text, int max) {
  if (text.empty() || text.size() > 3) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > max) return std::nullopt;
  return value;
}

// Applies one "key=value" pair; false when a known key has a bad value.
bool Apply(std::string_view key, std::string_view value, Settings& settings) {
  if (key == "mute") {
    const auto flag = SmallNumber(value, 1);
    if (!flag) return false;
    settings.muted = *flag == 1;
  } else if (key == "volume") {
    const auto volume = SmallNumber(value, kMaxVolume);
    if (!volume) return false;
    settings.volume = *volume;
  } else if (key == "window") {
    if (value == "fullscreen") {
      settings.windowMode = WindowMode::kFullScreen;
    } else if (value == "window") {
      settings.windowMode = WindowMode::kWindow;
    } else {
      return false;
    }
  }
  return true;
}

void Warn(const char* what, const std::string& detail) {
  std::fprintf(stderr, "trassa: settings %s: %s\n", what, detail.c_str());
}

}  // namespace

std::string FormatSettings(const Settings& settings) {
  std::string text = "# Settings of the game; a broken file means the defaults.\n";
  text += "mute=";
  text += settings.muted ? "1" : "0";
  text += "\nvolume=" + std::to_string(settings.volume);
  text += "\nwindow=";
  text += settings.windowMode == WindowMode::kWindow ? "window" : "fullscreen";
  text += '\n';
  return text;
}

std::optional<Settings> ParseSettings(std::string_view text) {
  Settings settings;
  std::size_t lines = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (++lines > kMaxLines || line.size() > kMaxLineLength) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = Trim(line);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    if (!Apply(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)), settings)) return std::nullopt;
  }
  return settings;
}

std::string SettingsPath() { return WindowsDir() + "/settings.ini"; }

Settings LoadSettings() {
  std::string path;
  std::string text;
  try {
    path = SettingsPath();
    TextFile file(path);
    if (!file.TryReset()) return {};
    // Lines come back without their ends; a too long file is cut short
    // here and then refused by the parser's line count.
    for (std::size_t n = 0; !file.Eof() && n <= kMaxLines; ++n) {
      const std::string line = file.ReadLn(kMaxLineLength + 1);
      if (line.size() > kMaxLineLength) {
        text.clear();
        text.append(kMaxLineLength + 1, 'x');
        break;
      }
      text += line;
      text += '\n';
    }
    file.Close();
  } catch (const RunError& error) {
    Warn("not read", error.what());
    return {};
  }
  if (const auto settings = ParseSettings(text)) return *settings;
  SaveSettings(Settings{});
  return {};
}

bool SaveSettings(const Settings& settings) {
  try {
    TextFile file(SettingsPath());
    file.Rewrite();
    file.Write(FormatSettings(settings));
    file.Close();
    return true;
  } catch (const RunError& error) {
    Warn("not saved", error.what());
    return false;
  }
}

Settings UpdateSettings(const std::function<void(Settings&)>& change) {
  const Settings before = LoadSettings();
  Settings after = before;
  change(after);
  if (after != before) SaveSettings(after);
  return after;
}

}  // namespace trassa::sys
