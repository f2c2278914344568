// SPDX-License-Identifier: GPL-3.0-or-later
// The player's settings: one small file in the per-user folder,
// WindowsDir() + "/settings.ini", shared by every program of the game.
//
// The file is ours alone (no program of the race chain reads it):
// "key=value" lines, '#' starts a comment; ASCII but for the text of a
// name, which is UTF-8.  It is written from a template: every key, each
// after a one-line comment that says what it does and which values it
// takes, with its value (the first start writes the defaults so, see
// WriteSettingsIfMissing); comments of the player's are not kept.  A
// missing key takes its default; an unknown key is kept as it was, after
// ours.  A file that is not ours (a line without '=', a value out of range,
// too long) is broken: it means the defaults, and it is rewritten with
// them.  Every write is atomic.
//
// Every change is one read-change-write under the settings lock (the lock
// file "settings.lock" beside the file), which holds between the threads of
// a program and between programs: a change never undoes one that another
// thread or program made meanwhile.  In a running program the changes are
// made by its one settings writer (SettingsWriter), so the thread that asks
// for a change never waits for the disk.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trassa::sys {

enum class WindowMode { kFullScreen, kWindow };

// A new setting is a field here, with its default, and one line of the
// table of keys in settings.cpp, which reads and writes it.
struct Settings {
  bool muted = false;
  int volume = 80;  // per cent of full scale, 0..100
  WindowMode windowMode = WindowMode::kFullScreen;
  // The launcher's whole scale factor, 1..kMaxLauncherScale; 0: the one for
  // the desktop (ui::Form::ScaleForDesktop).
  int launcherScale = 0;
  // The name the last race was started with, UTF-8 (the name card opens
  // with it); the file keeps at most kMaxNameBytes of it, whole characters.
  std::string lastName = {};
  // Racing the best run: its ghost motorcycle and the split times (G
  // switches them during a race).
  bool ghost = true;
  // Lines of keys this version does not know, "key=value" as they were.
  std::vector<std::string> otherKeys = {};
  // "auto" (the desktop's language), or a language code ("en", "ru"):
  // platform/system/translation.h.
  std::string language = "auto";

  bool operator==(const Settings&) const = default;
};

inline constexpr int kMaxVolume = 100;
inline constexpr int kMaxLauncherScale = 8;
inline constexpr std::size_t kMaxNameBytes = 160;

// The text of the file for `settings`, lines ended with LF.
std::string FormatSettings(const Settings& settings);
// The settings the text holds, or nothing when the text is broken.
std::optional<Settings> ParseSettings(std::string_view text);

// The path of the settings file.  Raises RunError as WindowsDir() does.
std::string SettingsPath();

// The player's settings; the defaults when the file is missing, broken or
// cannot be read.  A broken file has been rewritten with the defaults when
// this returns.  Reads at most a fixed number of bytes, however large the
// file.  Never raises: a setting is never worth an error box.
Settings LoadSettings();

using SettingsChange = std::function<void(Settings&)>;

// Hands the change to the program's settings writer and returns at once:
// the writer reads the file anew, lets `change` edit the settings and saves
// them when they changed.  With no writer running the change is made here
// and now.  A failure is one line on standard error.  Never raises.
void ChangeSettings(SettingsChange change);
// The same, returning once the change is made: the settings as they now
// are (or, when the file could not be changed, as they would have been).
Settings UpdateSettings(SettingsChange change);
// Rewrites the file with these settings, whatever it holds, and returns
// once that is done.  On failure the old file stays, one line goes to
// standard error and the result is false.  Never raises.
bool SaveSettings(const Settings& settings);
// At a program's start: writes the file with the defaults, from the
// template, when there is none yet (handed to the writer like a change).
void WriteSettingsIfMissing();
// Returns once every change handed over so far is made (or has failed).
// StartProgram waits so, and the program it starts reads the changes.
void WaitForSettings();

// The program's one settings writer: a thread that makes the changes handed
// to ChangeSettings in the order they came, those waiting together in one
// read-change-write.  A program makes it before anything can change a
// setting and keeps it to its end; its end makes what is still waiting.
// Only one exists at a time (std::logic_error otherwise).
class SettingsWriter {
 public:
  SettingsWriter();
  ~SettingsWriter();
  SettingsWriter(const SettingsWriter&) = delete;
  SettingsWriter& operator=(const SettingsWriter&) = delete;

  struct Queue;

 private:
  std::unique_ptr<Queue> queue_;
};

}  // namespace trassa::sys
