// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/message_catalogue.h"

#include <cstdint>

#include "platform/system/code_page.h"

namespace trassa::sys {
namespace {

constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::size_t kHeaderBytes = 28;

// Reads the 32-bit word at `offset`, in the file's byte order.
std::optional<std::uint32_t> Word(std::string_view bytes, std::size_t offset, bool swapped) {
  if (offset > bytes.size() || bytes.size() - offset < 4) return std::nullopt;
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) {
    const auto b = static_cast<std::uint8_t>(bytes[offset + (swapped ? i : 3 - i)]);
    v = (v << 8) | b;
  }
  return v;
}

// String `index` of the table at `table`: its length and offset, the
// bytes within the file and a NUL after them, as msgfmt writes.
std::optional<std::string_view> StringAt(std::string_view bytes, std::uint32_t table, std::uint32_t index,
                                         bool swapped) {
  const std::uint64_t entry = static_cast<std::uint64_t>(table) + 8ull * index;
  if (entry > bytes.size()) return std::nullopt;
  const auto length = Word(bytes, static_cast<std::size_t>(entry), swapped);
  const auto offset = Word(bytes, static_cast<std::size_t>(entry) + 4, swapped);
  if (!length || !offset) return std::nullopt;
  if (static_cast<std::uint64_t>(*offset) + *length >= bytes.size()) return std::nullopt;
  if (bytes[*offset + *length] != '\0') return std::nullopt;
  return bytes.substr(*offset, *length);
}

}  // namespace

MessageCatalogue::MessageCatalogue(MessageCatalogue&&) noexcept = default;
MessageCatalogue& MessageCatalogue::operator=(MessageCatalogue&&) noexcept = default;
MessageCatalogue::~MessageCatalogue() = default;

std::optional<MessageCatalogue> MessageCatalogue::Parse(std::string bytes) {
  if (bytes.size() < kHeaderBytes || bytes.size() > kMaxCatalogueBytes) return std::nullopt;
  MessageCatalogue catalogue;
  catalogue.bytes_ = std::make_unique<const std::string>(std::move(bytes));
  const std::string_view view(*catalogue.bytes_);
  bool swapped = false;
  if (Word(view, 0, false) != kMagic) {
    if (Word(view, 0, true) != kMagic) return std::nullopt;
    swapped = true;
  }
  const auto revision = Word(view, 4, swapped);
  const auto count = Word(view, 8, swapped);
  const auto ids = Word(view, 12, swapped);
  const auto translations = Word(view, 16, swapped);
  if (!revision || (*revision >> 16) > 1 || !count || !ids || !translations) return std::nullopt;
  // Every entry takes 8 bytes in each table: a count beyond the file is a lie.
  if (*count > view.size() / 16) return std::nullopt;

  catalogue.entries_.reserve(*count);
  for (std::uint32_t i = 0; i < *count; ++i) {
    const auto id = StringAt(view, *ids, i, swapped);
    const auto text = StringAt(view, *translations, i, swapped);
    if (!id || !text) return std::nullopt;
    // The header (the empty id) and plural entries (an id and its plural
    // joined by a NUL) are not texts of the game.
    if (id->empty() || id->find('\0') != std::string_view::npos) continue;
    if (text->find('\0') != std::string_view::npos || !IsUtf8(*text)) continue;
    catalogue.entries_.emplace(*id, *text);
  }
  return catalogue;
}

std::optional<std::string_view> MessageCatalogue::Find(std::string_view id) const {
  const auto it = entries_.find(id);
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

}  // namespace trassa::sys
