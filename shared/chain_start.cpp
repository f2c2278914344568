// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/chain_start.h"

#include "platform/system/code_page.h"
#include "platform/system/folders.h"
#include "platform/system/program_start.h"
#include "shared/texts.h"

namespace trassa::shared {

void StartFromTemp(const std::string& windowsDir, std::string_view inTemp, std::string_view inGameFolder) {
  try {
    sys::StartProgram(windowsDir + std::string(inTemp));
  } catch (const sys::StartError& fromTemp) {
    // Only a refusal to run programs from Temp leads to the game folder; any other failure reaches
    // the caller unchanged, with its own message.
    if (fromTemp.Failure() != sys::StartFailure::kNoExec) throw;
    try {
      sys::StartProgram(sys::CurrentDir() + std::string(inGameFolder), sys::IfMissing::kIgnore);
    } catch (const sys::StartError& fromGameFolder) {
      // The messages are in the code page, the texts in UTF-8.
      const std::string text =
          NoRaceProgramText(sys::Cp1251ToUtf8(fromTemp.what()), sys::Cp1251ToUtf8(fromGameFolder.what()));
      // Failure, errno and program describe the second attempt, while the message tells of both.
      // If the combined text has no Windows-1251 form, the message of the attempt in Temp stands
      // in for it.
      throw sys::StartError(fromGameFolder.Failure(), sys::Utf8ToCp1251(text).value_or(fromTemp.what()),
                            fromGameFolder.Errno(), fromGameFolder.Program());
    }
  }
}

}  // namespace trassa::shared
