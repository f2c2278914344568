// Byte-level file helpers for tests: they bypass the game's own file layer,
// so a test sees exactly what that layer wrote or will read.
#pragma once

#include <optional>
#include <set>
#include <string>

namespace trassa::testing {

// Replaces the file with these bytes; a failed write fails the test.
void WriteBytes(const std::string& path, const std::string& bytes);
// The file's bytes, or nothing when it cannot be opened.
std::optional<std::string> ReadBytes(const std::string& path);
// The names of the entries directly in the folder.
std::set<std::string> FolderNames(const std::string& folder);

}  // namespace trassa::testing
