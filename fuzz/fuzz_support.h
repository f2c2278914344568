// SPDX-License-Identifier: GPL-3.0-or-later
// What the fuzz targets share: a private folder on a RAM disk where there is
// one (every rewrite is flushed to disk, which would otherwise dominate), raw
// byte access, and small reference models of the file conventions to check
// the game's readers against.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace trassa::fuzz {

// A fresh folder for this process, created on first use; XDG_DATA_HOME points
// into it, so the game's system folder lies there too.
const std::string& FuzzFolder();

void WriteBytes(const std::string& path, const std::string& bytes);
std::optional<std::string> ReadBytes(const std::string& path);

// The lines a reader takes from a file: byte 26 ends the data; a line's text
// ends at its first CR or LF, the next line begins after the following LF.
std::vector<std::string> ModelLines(const std::string& bytes);

// A decimal whole number that fits an int, leading zeros allowed.
std::optional<int> ModelDecimal(const std::string& text);

// A line read as a number of at most `max`: nothing when the game must
// refuse it (not a decimal whole number, above `max`, or longer than
// `lineLimit` bytes).
std::optional<int> ModelNumber(const std::string& line, int max, std::size_t lineLimit);

// A value as the game's error messages quote it: the first 40 bytes, each
// control byte shown as '?', then "\x85" (…) when the value was longer.
std::string ModelQuoted(const std::string& text);

// What stands at a path the game is to read: the inputs of the targets that
// read the chain's files may ask for something other than a regular file.
enum class EntryKind { Regular, Fifo, Folder, LinkToFile, LinkToFifo, DanglingLink };

// An input that starts with the byte 0xFE asks for the kind its second byte
// names (modulo the number of kinds); the rest is the content.  Any other
// input is a regular file's content, so plain seeds stay what they are.
EntryKind TakeEntryKind(std::string& input);

// Puts the kind of entry at `path` (removing what was there), holding
// `bytes` where it is or points at a regular file.  Links point into a
// folder of their own beside the fuzz folder's files.
void PlantEntry(const std::string& path, EntryKind kind, const std::string& bytes);

// A records pair in one input: the score file, a zero byte, the name file
// (empty when there is no zero byte).
struct PairInput {
  std::string scores;
  std::string names;
};
PairInput SplitPair(const std::string& input);

// The names in a folder, "." and ".." left out.
std::vector<std::string> EntryNames(const std::string& folder);

// Stops the run with a crash report naming the broken property.
[[noreturn]] void Fail(const char* property);

inline std::string AsString(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace trassa::fuzz
