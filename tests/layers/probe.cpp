// SPDX-License-Identifier: GPL-3.0-or-later
// Compiled by the layers check (check.cmake) with the flags of a library of
// game code: with TRASSA_PROBE_FORBIDDEN it includes that header, which must
// not compile; without it, only the library's own header, which must.
#ifdef TRASSA_PROBE_FORBIDDEN
#include TRASSA_PROBE_FORBIDDEN
#endif
#include TRASSA_PROBE_OWN_HEADER

int TrassaLayersProbe() { return 0; }
