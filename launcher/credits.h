// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the about panel: the credits, the system requirements and the
// authorship notice with its mail link.  Returned in the game's code page
// (Windows-1251), as the labels take them.
#include <string>
#include <string_view>

namespace trassa::launcher {

// Where the authorship notice sends mail.
inline constexpr std::string_view kContactAddress = "trassa-team@example.org";

// Label1: one paragraph, wrapped by the label.
std::string CreditsText();
// Label2: its runs of spaces place the line breaks of the word wrap.
std::string RequirementsText();
// Label3: one line.
std::string AuthorNoticeText();
// "mailto:" followed by kContactAddress.
std::string ContactMailLink();

}  // namespace trassa::launcher
