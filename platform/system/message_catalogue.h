// SPDX-License-Identifier: GPL-3.0-or-later
// A compiled message catalogue, GNU gettext's .mo format, read from bytes
// that may come from anywhere: every count, length and offset is checked
// against the bytes, and nothing is read beyond them.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace trassa::sys {

// A catalogue is a few dozen kilobytes; a longer file is not one of ours.
inline constexpr std::size_t kMaxCatalogueBytes = 4u << 20;

class MessageCatalogue {
 public:
  // The catalogue in `bytes` (either byte order, revision 0 or 1), or
  // nothing when they are not one.  Translations that are not UTF-8 are
  // left out, as are the header entry and entries with plural forms.
  static std::optional<MessageCatalogue> Parse(std::string bytes);

  // The translation of `id` ("context\x04id" for a text with a context).
  std::optional<std::string_view> Find(std::string_view id) const;
  std::size_t Size() const { return entries_.size(); }

  MessageCatalogue(MessageCatalogue&&) noexcept;
  MessageCatalogue& operator=(MessageCatalogue&&) noexcept;
  MessageCatalogue(const MessageCatalogue&) = delete;
  MessageCatalogue& operator=(const MessageCatalogue&) = delete;
  ~MessageCatalogue();

 private:
  MessageCatalogue() = default;
  std::unique_ptr<const std::string> bytes_;  // the views below point into it
  std::unordered_map<std::string_view, std::string_view> entries_;
};

}  // namespace trassa::sys
