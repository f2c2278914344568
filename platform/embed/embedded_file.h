// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file compiled into the program by the build (cmake/embed.cmake).
#include <cstddef>
#include <span>
#include <string_view>

namespace trassa {

struct EmbeddedFile {
  const char* name;            // the name given to the build, e.g. "Moto.png"
  const unsigned char* data;   // the file's bytes; valid for the whole run
  std::size_t size;            // in bytes
};

// Finds a file by its exact name; nullptr when the table has none.
inline const EmbeddedFile* FindEmbedded(std::span<const EmbeddedFile> files,
                                        std::string_view name) {
  for (const EmbeddedFile& f : files)
    if (name == f.name) return &f;
  return nullptr;
}

// A picture with words is carried once per language: "en/Car.png" beside
// the Russian "Car.png".  Finds the file in `language` where the table has
// it, else the Russian one.
inline const EmbeddedFile* FindEmbedded(std::span<const EmbeddedFile> files, std::string_view name,
                                        std::string_view language) {
  for (const EmbeddedFile& f : files) {
    const std::string_view stored = f.name;
    if (stored.size() == language.size() + 1 + name.size() && stored.starts_with(language) &&
        stored[language.size()] == '/' && stored.ends_with(name))
      return &f;
  }
  return FindEmbedded(files, name);
}

}  // namespace trassa

// Declares the table function that trassa_embed(<library> ...) defines.
#define TRASSA_DECLARE_EMBEDDED(library) \
  std::span<const trassa::EmbeddedFile> library##_Files()
