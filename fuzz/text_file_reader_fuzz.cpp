// SPDX-License-Identifier: GPL-3.0-or-later
// The file layer's line reader on arbitrary bytes: the lines it yields must
// be exactly those of the reference model, and nothing may crash or leak.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/system/run_error.h"
#include "platform/system/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace trassa;
  static const std::string path = fuzz::FuzzFolder() + "/lines.dat";
  const std::string bytes = fuzz::AsString(data, size);
  fuzz::WriteBytes(path, bytes);

  std::vector<std::string> lines;
  try {
    sys::TextFile file(path);
    file.Reset();
    while (!file.Eof()) {
      lines.push_back(file.ReadLn());
      if (lines.size() > bytes.size() + 1) {
        fuzz::Fail("every line read consumes input");
      }
    }
    if (!file.ReadLn().empty()) {
      fuzz::Fail("reading at the end gives an empty line");
    }
    file.Close();
  } catch (const sys::RunError&) {
    fuzz::Fail("a readable file reads without error");
  }
  if (lines != fuzz::ModelLines(bytes)) {
    fuzz::Fail("lines end at CR or LF, the next begins after LF, 26 ends the file");
  }
  return 0;
}
