// What each level's close handler does with the files once the race is
// finished: the hand-over to the next level, or, after level_3, the records
// update.  Each raises seconds and ticks below 10 to 10 first and writes the
// raised values back into the caller's clock, as the carried time itself
// changes.  The first failing file operation raises sys::RunError; the caller
// then starts nothing.  Starting the next program is the caller's business.
#pragma once

#include <string>

namespace trassa::shared {

// Raises seconds, then ticks, to 10 where below.
void RaiseClock(int& clockSeconds, int& clockTicks);

// level_1: appends the clock to the hand-over file.
void FinishLevel1(const std::string& windowsDir, int clockMinutes, int& clockSeconds,
                  int& clockTicks);

// level_2: rewrites the hand-over file with the name and the clock.
void FinishLevel2(const std::string& windowsDir, const std::string& playerName, int clockMinutes,
                  int& clockSeconds, int& clockTicks);

// level_3: appends the score line to windowsDir + "\Temp\ressc.dat" and the
// name to "\Temp\resna.dat", sorts that pair, reads the launcher's folder from
// "\Temp\curd.dat" and replaces the scrambled pair there as one unit.
void FinishLevel3(const std::string& windowsDir, const std::string& playerName, int clockMinutes,
                  int& clockSeconds, int& clockTicks);

}  // namespace trassa::shared
