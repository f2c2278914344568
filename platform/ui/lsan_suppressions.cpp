// SPDX-License-Identifier: GPL-3.0-or-later
// Leak checking in the sanitizer builds (platform/ui/CMakeLists.txt puts this
// file into every program and test that uses the toolkit): the desktop bus
// library, which SDL's video subsystem loads, keeps a buffer of its own to the
// end of the process, which no program can free.  The leak checker asks the
// program for this list when the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
