// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the records pair that lies scrambled in a folder, one entry a line:
// the score line, a tab, the name in UTF-8.  The pair itself is left alone:
// the routine that the launcher uses unscrambles copies of it.
// Usage: records_dump FOLDER WORK_FOLDER
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/system/code_page.h"
#include "platform/system/file_ops.h"
#include "platform/system/text_file.h"
#include "shared/scramble.h"

namespace {

std::vector<std::string> PlainLines(const std::string& scrambled, const std::string& copy) {
  if (!trassa::sys::CopyFile(scrambled, copy)) throw std::runtime_error("cannot copy " + scrambled);
  trassa::shared::UnscrambleFile(copy);
  trassa::sys::TextFile f(copy);
  f.Reset();
  std::vector<std::string> lines;
  while (!f.Eof()) lines.push_back(f.ReadLn());
  f.Close();
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: records_dump FOLDER WORK_FOLDER\n");
    return 2;
  }
  try {
    const std::string folder = argv[1], work = argv[2];
    const std::vector<std::string> scores = PlainLines(folder + "/ressc.dat", work + "/ressc.plain");
    const std::vector<std::string> names = PlainLines(folder + "/resna.dat", work + "/resna.plain");
    for (std::size_t i = 0; i < scores.size(); ++i) {
      const std::string name = i < names.size() ? trassa::sys::Cp1251ToUtf8(names[i]) : "";
      std::printf("%s\t%s\n", scores[i].c_str(), name.c_str());
    }
    if (names.size() > scores.size()) std::fprintf(stderr, "%zu name lines without a score\n", names.size() - scores.size());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "records_dump: %s\n", e.what());
    return 1;
  }
  return 0;
}
