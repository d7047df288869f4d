#pragma once

#include <string_view>

// What a name's ending makes of an item, looked at in this order; the first that fits wins.
// Only lower-case endings count: "setup.PDF" is started as a program. The menu acts by it, and
// the disc's authors' tools tell by it what a button will do.
enum class tItemKind { WebPage, ScreenCam, Spreadsheet, Pdf, Installer, Video, Program };

struct tItemEnding {
  std::string_view m_Text;
  tItemKind m_Kind;
};

inline constexpr tItemEnding kItemEndings[] = {
    {"htm", tItemKind::WebPage},     {"html", tItemKind::WebPage}, {"scm", tItemKind::ScreenCam},
    {"xls", tItemKind::Spreadsheet}, {"pdf", tItemKind::Pdf},      {"msi", tItemKind::Installer},
    {"avi", tItemKind::Video},
};

constexpr tItemKind KindOfItem(std::string_view name) {
  for (const tItemEnding& ending : kItemEndings) {
    if (name.ends_with(ending.m_Text)) {
      return ending.m_Kind;
    }
  }
  return tItemKind::Program;
}
