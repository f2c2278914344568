/*
 * Turns a finished level's clock into file content. Levels 1 and 2 each make one hand-over write;
 * level 3 extends the plain pair in Temp, sorts it, then publishes it to the launcher's folder.
 * Nothing is caught here, so an error skips every step after it.
 */
#include "shared/level_finish.h"

#include "shared/hand_over.h"
#include "shared/line_files.h"
#include "shared/records.h"
#include "shared/records_pair.h"

namespace trassa::shared {

// Keeps two digits per field in the score: 26, 3 and 5 give 261010, where 2635 would sort ahead of
// far faster times.
void RaiseClock(int& clockSeconds, int& clockTicks) {
  if (clockSeconds < 10) {
    clockSeconds = 10;
  }
  if (clockTicks < 10) {
    clockTicks = 10;
  }
}

void FinishLevel1(const std::string& windowsDir, int clockMinutes, int& clockSeconds,
                  int& clockTicks) {
  RaiseClock(clockSeconds, clockTicks);
  AppendClockHandOver(windowsDir, clockMinutes, clockSeconds, clockTicks);
}

void FinishLevel2(const std::string& windowsDir, const std::string& playerName, int clockMinutes,
                  int& clockSeconds, int& clockTicks) {
  RaiseClock(clockSeconds, clockTicks);
  RewriteHandOver(windowsDir, playerName, clockMinutes, clockSeconds, clockTicks);
}

void FinishLevel3(const std::string& windowsDir, const std::string& playerName, int clockMinutes,
                  int& clockSeconds, int& clockTicks) {
  RaiseClock(clockSeconds, clockTicks);
  const std::string scorePath = windowsDir + "\\Temp\\ressc.dat";
  const std::string namePath = windowsDir + "\\Temp\\resna.dat";
  AppendText(scorePath, ScoreLine(clockMinutes, clockSeconds, clockTicks) + kLineEnd);
  // CleanName drops CR and LF, so this adds exactly one line and stays level with its score line.
  AppendText(namePath, CleanName(playerName) + kLineEnd);
  SortRecords(windowsDir);
  const std::string launcherFolder = ReadLauncherFolder(windowsDir);
  PublishRecordsPair(scorePath, namePath, launcherFolder);
}

}  // namespace trassa::shared
