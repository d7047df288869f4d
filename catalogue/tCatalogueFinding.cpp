/*
 * Maps each catalogue key to the lower-case name the catalogue spells it with, and tells page keys
 * from item keys by their place in the enum. The static_assert ties the table's length to kNone.
 */
#include "catalogue/tCatalogueFinding.h"

#include <cstddef>

namespace {

// In the order of tCatalogueKey.
constexpr std::string_view kKeyNames[] = {
    "page_id",
    "page_image",
    "page_info",
    "page_big_font",
    "page_intro_avi",
    "page_button_navigate",
    "page_button_install",
    "page_button_run",
    "page_navigation_target",
    "item_name",
    "item_info",
    "item_image",
    "item_run",
    "item_install",
    "item_target",
    "item_password",
    "item_menu_r",
    "item_menu_i",
};
static_assert(std::size(kKeyNames) == static_cast<size_t>(tCatalogueKey::kNone));

}  // namespace

std::string_view KeyName(tCatalogueKey key) {
  size_t index = static_cast<size_t>(key);
  // kNone, or any value past the table, gives an empty name.
  return index < std::size(kKeyNames) ? kKeyNames[index] : std::string_view();
}

bool IsPageKey(tCatalogueKey key) {
  return key < tCatalogueKey::kItemName;
}
