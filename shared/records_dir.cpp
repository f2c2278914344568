// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/records_dir.h"

#include <string_view>

#include "platform/system/file_ops.h"
#include "platform/system/folders.h"
#include "shared/chain_files.h"

namespace trassa::shared {

std::string RecordsDir(const std::string& gameFolder) {
  // An installed game is a system one for every player, root included (who
  // may write anywhere): only a folder without the mark keeps its pair.
  const bool system = sys::FileExists(gameFolder + "/" + std::string(kSystemFolderMark));
  if (!system && sys::FolderWritable(gameFolder)) return gameFolder;
  const std::string dir = sys::WindowsDir() + "/records";
  sys::MakePrivateFolder(dir);
  for (const std::string_view name : kRecordsPairNames) {
    const std::string own = dir + "/" + std::string(name);
    if (!sys::FileExists(own)) sys::CopyFile(gameFolder + "/" + std::string(name), own);
  }
  return dir;
}

}  // namespace trassa::shared
