// The level start's reading of "buft.dat" on arbitrary bytes: it either
// yields the name and three clock numbers the file spells, or fails with the
// runtime's conversion error; the file itself is never changed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/system/folders.h"
#include "platform/system/run_error.h"
#include "shared/hand_over.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace trassa;
  fuzz::FuzzFolder();
  static const std::string windowsDir = sys::WindowsDir();
  const std::string path = windowsDir + "/Temp/buft.dat";
  const std::string bytes = fuzz::AsString(data, size);
  fuzz::WriteBytes(path, bytes);

  std::vector<std::string> lines = fuzz::ModelLines(bytes);
  lines.resize(std::max<std::size_t>(lines.size(), 4));
  const auto minutes = fuzz::ModelDecimal(lines[1]);
  const auto seconds = fuzz::ModelDecimal(lines[2]);
  const auto ticks = fuzz::ModelDecimal(lines[3]);
  const bool readable = minutes && seconds && ticks;

  std::string name = "unset";
  int readMinutes = -1;
  int readSeconds = -1;
  int readTicks = -1;
  try {
    shared::ReadHandOver(windowsDir, name, readMinutes, readSeconds, readTicks);
    if (!readable) fuzz::Fail("a malformed clock line raises");
    if (name != lines[0] || readMinutes != *minutes || readSeconds != *seconds ||
        readTicks != *ticks) {
      fuzz::Fail("the four lines arrive as the file spells them");
    }
  } catch (const sys::RunError& error) {
    if (readable) fuzz::Fail("a well-formed hand-over file reads without error");
    // what() ends at a zero byte, which a clock line may hold.
    const bool zeroByte = (lines[1] + lines[2] + lines[3]).find('\0') != std::string::npos;
    if (!zeroByte &&
        std::string(error.what()).find("is not a valid integer value") == std::string::npos) {
      fuzz::Fail("a malformed clock line gives the conversion's message");
    }
    if (name != lines[0]) fuzz::Fail("the name is set before the clock lines fail");
  }
  if (fuzz::ReadBytes(path) != bytes) fuzz::Fail("reading leaves the file as it was");
  return 0;
}
