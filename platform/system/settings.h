// SPDX-License-Identifier: GPL-3.0-or-later
// The player's settings: one small file in the per-user folder,
// WindowsDir() + "/settings.ini", shared by every program of the game.
//
// The file is ours alone (no program of the race chain reads it): plain
// ASCII "key=value" lines, '#' starts a comment.  A missing key takes its
// default; an unknown key is ignored.  A file that is not ours (a line
// without '=', a value out of range, too long) is broken: it means the
// defaults, and it is rewritten with them.  Every write is atomic.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace trassa::sys {

enum class WindowMode { kFullScreen, kWindow };

struct Settings {
  bool muted = false;
  int volume = 80;  // per cent of full scale, 0..100
  WindowMode windowMode = WindowMode::kFullScreen;

  bool operator==(const Settings&) const = default;
};

inline constexpr int kMaxVolume = 100;

// The text of the file for `settings`, lines ended with LF.
std::string FormatSettings(const Settings& settings);
// The settings the text holds, or nothing when the text is broken.
std::optional<Settings> ParseSettings(std::string_view text);

// The path of the settings file.  Raises RunError as WindowsDir() does.
std::string SettingsPath();

// The player's settings; the defaults when the file is missing, broken or
// cannot be read (a broken file is then rewritten with the defaults).  Never
// raises: a setting is never worth an error box.
Settings LoadSettings();
// Rewrites the file atomically.  On failure the old file stays, one line
// goes to standard error and the result is false.  Never raises.
bool SaveSettings(const Settings& settings);
// Reads the file anew, lets `change` edit the settings and saves them when
// they changed; returns the settings as they now are.  Reading anew keeps
// what another program of the game saved meanwhile.
Settings UpdateSettings(const std::function<void(Settings&)>& change);

}  // namespace trassa::sys
