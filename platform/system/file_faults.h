// SPDX-License-Identifier: GPL-3.0-or-later
// Fault injection for the file layer. Every step of text_file.h and
// file_ops.h that touches the file system asks the hook first.
#pragma once

#include <functional>
#include <string>

namespace trassa::sys {

enum class FileStep {
  OpenRead,   // open an existing file for reading
  Read,       // one read from a file
  OpenWrite,  // create, truncate or open for appending
  Write,      // one write of buffered bytes (also the truncation of Append)
  Flush,      // fsync of a written file
  FlushFolder,  // fsync of the folder after a rename (path: the folder);
                // a failure here comes after the new content is in place
  Close,      // close of a file that was written
  Rename,     // the rename that commits an atomic rewrite or copy
  Delete,     // removal of a file
  SetMode,    // chmod of a program copy
};

// True for the steps that change the file system (all but OpenRead, Read).
bool IsChangingStep(FileStep step);

// Called before the step with the path it works on (for atomic writes, the
// scratch path while writing, the final path for Rename). Return 0 to let
// the step run, or an errno value: the step then fails exactly as if the
// system had returned that error. The hook may also do anything else, e.g.
// raise(SIGKILL) in a forked child.
using FaultHook = std::function<int(FileStep step, const std::string& path)>;

// An empty hook removes it.  Any thread may set it and any thread's file
// steps ask it (a program's settings writer works beside its main thread);
// the hook itself is called on the thread of the step.
void SetFaultHook(FaultHook hook);

// Used by the file layer: 0 when no hook is set.
int AskFaultHook(FileStep step, const std::string& path);

}  // namespace trassa::sys
