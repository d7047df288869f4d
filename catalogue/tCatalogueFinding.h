#pragma once

#include <cstddef>
#include <string_view>

// The keys of the catalogue, page keys first.
enum class tCatalogueKey {
  kPageId,
  kPageImage,
  kPageInfo,
  kPageBigFont,
  kPageIntroAvi,
  kPageButtonNavigate,
  kPageButtonInstall,
  kPageButtonRun,
  kPageNavigationTarget,
  kItemName,
  kItemInfo,
  kItemImage,
  kItemRun,
  kItemInstall,
  kItemTarget,
  kItemPassword,
  kItemMenuRun,
  kItemMenuInstall,
  kNone,
};

// What the reader makes of a byte or a line of the catalogue.
enum class tFinding {
  // Bytes, told in file order before the lines and only to a listener that wants them. Columns
  // count bytes from 1 on each line.
  kEndOfFile,             // 0x1A ends the catalogue; only line ends follow it
  kEndOfFileBeforeText,   // 0x1A ends the catalogue; text after it is never read
  kCutsLine,              // the byte is read as a zero byte, which cuts its line short
  kLineFeedInLine,        // a stored byte whose plain form is a line feed, kept inside the line
  kCarriageReturnInLine,  // a stored byte whose plain form is a carriage return, kept inside it
  kUnstorable,            // a plain byte whose stored form would be read as something else
  // Lines, in file order.
  kPageMark,  // "##": a new page
  kItemMark,  // "#" on a page: a new item of it
  kKey,       // a key that sets a field of the page or item being read
  // Lines that change nothing, and why.
  kBlank,
  kComment,
  kNoKeyLine,          // no section mark, no "=" and no comment
  kUnknownKey,         // m_Name is none of the keys
  kItemWithoutPage,    // "#" before the first "##": the item is dropped with its keys
  kKeyBeforePage,      // a page key, or an item key outside any item, before the first "##"
  kItemKeyBeforeItem,  // an item key on a page before its first "#"
  kKeyOfDroppedItem,   // an item key of an item before the first "##"
  // Told before the key line's own finding: a menu mode that is none of the menu words leaves
  // the item's mode as it was.
  kNoMenuMode,
};

// One finding. The texts point into the bytes being read (the lowered key into the reader) and
// last only as long as the call that tells the finding.
struct tCatalogueFinding {
  tFinding m_Kind = tFinding::kBlank;
  size_t m_Line = 0;
  // Bytes: the column and the byte as it stands in the file.
  size_t m_Column = 0;
  unsigned char m_Byte = 0;
  // Key lines: the key (kNone when unknown), its name in lower case and its value, both without
  // the blanks around them. Other lines: the line, without its blanks, in m_Name.
  tCatalogueKey m_Key = tCatalogueKey::kNone;
  std::string_view m_Name;
  std::string_view m_Value;
};

// The key's name as the catalogue spells it, in lower case; empty for kNone.
std::string_view KeyName(tCatalogueKey key);
bool IsPageKey(tCatalogueKey key);
