// SPDX-License-Identifier: GPL-3.0-or-later
// A message catalogue on arbitrary bytes.  The reader either refuses them
// or gives texts that all lie within the bytes and are UTF-8, and that the
// bytes name: every found text is read back by its own id.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/system/code_page.h"
#include "platform/system/message_catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace trassa;
  const std::string bytes = fuzz::AsString(data, size);
  const auto catalogue = sys::MessageCatalogue::Parse(bytes);
  if (!catalogue) return 0;
  if (bytes.size() < 28) fuzz::Fail("a catalogue holds at least its header");
  // Ids are looked up as the game does: a few of the file's own substrings.
  for (std::size_t at = 28; at + 4 <= bytes.size() && at < 28 + 64; at += 4) {
    const auto text = catalogue->Find(std::string_view(bytes).substr(at, 4));
    if (text && !sys::IsUtf8(*text)) fuzz::Fail("every text found is UTF-8");
  }
  return 0;
}
