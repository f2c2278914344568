// SPDX-License-Identifier: GPL-3.0-or-later
// Byte-level file helpers for tests: they bypass the game's own file layer,
// so a test sees exactly what that layer wrote or will read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace trassa::testing {

// Replaces the file with these bytes; a failed write fails the test.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
// The file's bytes, or nothing when it cannot be opened.
std::optional<std::string> ReadBytes(const std::filesystem::path& path);
// The permission bits of what the path names (links followed), 0xFFFF when
// nothing is there.
unsigned ModeOf(const std::string& path);
// The names of the entries directly in the folder.
std::set<std::string> FolderNames(const std::filesystem::path& folder);
// The lines, each followed by CR LF, as the game's text files hold them.
std::string Lines(const std::vector<std::string>& lines);

// Writes `start` and then makes the file `size` bytes long with a hole: the
// rest reads as zero bytes and costs no disk.
void WriteSparse(const std::filesystem::path& path, const std::string& start, std::uintmax_t size);
// How many bytes this process has read from files so far (all its threads),
// as the kernel counts them.  A test takes the difference over one step.
std::uint64_t BytesReadSoFar();

}  // namespace trassa::testing
