#include "shared/hand_over.h"

#include "shared/line_files.h"

namespace trassa::shared {

std::string CleanName(std::string_view name) {
  std::string clean;
  clean.reserve(name.size());
  for (char c : name) {
    if (static_cast<unsigned char>(c) >= 32) {
      clean.push_back(c);
    }
  }
  return clean;
}

void WriteNameHandOver(const std::string& windowsDir, std::string_view name) {
  const std::string path = windowsDir + "/Temp/buft.dat";
  CreateEmpty(path);
  AppendText(path, CleanName(name) + kLineEnd);
}

void WriteLauncherFolder(const std::string& windowsDir, std::string_view folder) {
  ReplaceText(windowsDir + "/Temp/curd.dat", std::string(folder) + kLineEnd);
}

void AppendClockHandOver(const std::string& windowsDir, int minutes, int seconds, int ticks) {
  AppendText(windowsDir + "/Temp/buft.dat", DecimalText(minutes) + kLineEnd +
                                                DecimalText(seconds) + kLineEnd +
                                                DecimalText(ticks));
}

void RewriteHandOver(const std::string& windowsDir, std::string_view name, int minutes,
                     int seconds, int ticks) {
  ReplaceText(windowsDir + "\\Temp\\buft.dat",
              CleanName(name) + kLineEnd + DecimalText(minutes) + kLineEnd +
                  DecimalText(seconds) + kLineEnd + DecimalText(ticks));
}

void ReadHandOver(const std::string& windowsDir, std::string& playerName, int& clockMinutes,
                  int& clockSeconds, int& clockTicks) {
  LineReader reader(windowsDir + "\\Temp\\buft.dat");
  playerName = reader.Next();
  clockMinutes = DecimalValue(reader.Next());
  clockSeconds = DecimalValue(reader.Next());
  clockTicks = DecimalValue(reader.Next());
  reader.Close();
}

std::string ReadLauncherFolder(const std::string& windowsDir) {
  LineReader reader(windowsDir + "\\Temp\\curd.dat");
  std::string folder = reader.Next();
  reader.Close();
  return folder;
}

}  // namespace trassa::shared
