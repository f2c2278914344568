// SPDX-License-Identifier: GPL-3.0-or-later
// What the records view shows of the scrambled pair beside the launcher.
//
// The view's rows are the lines of each file as they read once the file is
// unscrambled (UnscrambleFile, then the lines read back one by one).  This
// reads them straight from the scrambled file, unscrambling on the way, and
// stops as soon as it has the rows the view shows: no working copy is
// written, and a file of any size costs a bounded amount of memory and of
// reading.  The rows read are exactly those of the unscrambled copy, also
// for bytes that unscramble onto a line end or the end-of-file mark (which
// only a file changed by other means holds).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace trassa::shared {

// The first `rows` lines of the scrambled file at `path` as they read after
// unscrambling, each cut to its first `limit` bytes.  At most
// rows × (limit + 2 + sys::kLineRunOn) bytes are read: rows that lie
// beyond, behind lines that run on further, are not there.  Raises sys::RunError
// as opening the file does ("File not found", "File access denied").
std::vector<std::string> ReadShownLines(const std::string& path, std::size_t rows, std::size_t limit);

}  // namespace trassa::shared
