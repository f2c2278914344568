// The hand-over files in the Temp folder that carry a race from the launcher
// through the three levels: "buft.dat" (player name and race clock) and
// "curd.dat" (the launcher's folder).  Each function forms its path from the
// Windows directory with the literal of the program that calls it; every
// failing file operation raises sys::RunError with the runtime's message.
#pragma once

#include <string>
#include <string_view>

namespace trassa::shared {

// A name as it may travel in the line files: every code below 32 is dropped.
// CR, LF and 26 would split or end the file, and the three codes that the
// records' scrambling shifts onto them would do the same beside the launcher;
// the launcher's edit never produces any of them.  Everything else is kept.
std::string CleanName(std::string_view name);

// Launcher, new game: creates windowsDir + "/Temp/buft.dat" empty and closes
// it, then appends the (cleaned) name with a line end.
void WriteNameHandOver(const std::string& windowsDir, std::string_view name);

// Launcher, new game: creates windowsDir + "/Temp/curd.dat" holding the
// launcher's folder with a line end.
void WriteLauncherFolder(const std::string& windowsDir, std::string_view folder);

// level_1 finish: appends minutes and seconds with line ends and ticks without
// one to windowsDir + "/Temp/buft.dat", which must exist (it holds the name).
void AppendClockHandOver(const std::string& windowsDir, int minutes, int seconds, int ticks);

// level_2 finish: replaces windowsDir + "\Temp\buft.dat" with exactly four
// lines, name, minutes, seconds and ticks, the last without a line end.
void RewriteHandOver(const std::string& windowsDir, std::string_view name, int minutes,
                     int seconds, int ticks);

// level_2 and level_3 start: reads windowsDir + "\Temp\buft.dat", line 1 into
// playerName and lines 2 to 4 as decimal whole numbers into the clock.  Each
// output is assigned as soon as its line has been read, so after a failure the
// fields before the failing line hold their values and the rest are untouched.
void ReadHandOver(const std::string& windowsDir, std::string& playerName, int& clockMinutes,
                  int& clockSeconds, int& clockTicks);

// level_3 finish: the first line of windowsDir + "\Temp\curd.dat".
std::string ReadLauncherFolder(const std::string& windowsDir);

}  // namespace trassa::shared
