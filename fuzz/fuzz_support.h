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

// Stops the run with a crash report naming the broken property.
[[noreturn]] void Fail(const char* property);

inline std::string AsString(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace trassa::fuzz
