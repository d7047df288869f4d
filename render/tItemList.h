#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/tRect.h"
#include "render/ScreenTable.h"
#include "render/tBitmapPressButton.h"
#include "render/tSurface.h"

class tClickSound;
class tDib;
class tDibPalette;
class tFont;
class tPage;
class tPlatform;

// The names of a page's items in 16 rows, with an up and a down arrow above them. A scroll
// command only sets the item that is to come to the top; the drawn list glides there a quarter
// of the remaining distance per timer tick. The list is composed in a surface of its own over
// the background under it and reaches the target surface in one copy, so it never flickers.
//
// Every call that may draw is handed the surface to draw into: the off-screen frame while the
// window paints, the window's client surface while a pointer event or a tick is handled.
class tItemList {
 public:
  // The visible rows; the pixels left over at the bottom show the top of one row more.
  static constexpr int32_t kVisibleRows = 16;
  // The list's area on the menu's screen.
  static constexpr tRect kScreenArea = kItemListArea;
  static constexpr int32_t kCurrentOffset = -1;
  static constexpr int32_t kNoItem = -1;
  static constexpr int32_t kNoRow = -1;

  tItemList();
  virtual ~tItemList();
  tItemList(const tItemList&) = delete;
  tItemList& operator=(const tItemList&) = delete;

  // Sizes the list's own surface to the area, keeps the background, the palette and the click
  // sound (none of them owned), and loads and places the two arrows above the list. Every
  // surface is true colour, so the list's own surface suits the frame whatever the frame is.
  void Create(tPlatform& platform, const tSurface& frame, tDib* pBackground,
              const tDibPalette* pPalette, tClickSound* pClickSound, const tRect& area);
  // Shows a page from its first item, at once and with no selection. Draws nothing.
  void SetPage(tPage* pPage);
  int32_t GetCount() const;

  // Sets the item to come to the top, kept within the list, and greys out an arrow that can't
  // scroll any further. Draws nothing: the glide follows on the timer ticks.
  void ScrollTo(int32_t index);
  void LineUp() { ScrollTo(m_TopIndex - 1); }
  void LineDown() { ScrollTo(m_TopIndex + 1); }
  void PageUp() { ScrollTo(m_TopIndex - kVisibleRows); }
  void PageDown() { ScrollTo(m_TopIndex + kVisibleRows); }
  void Home() { ScrollTo(0); }
  void End() { ScrollTo(GetCount() - kVisibleRows); }
  // The scrolling keys (by Windows virtual-key code); every other key does nothing.
  void OnKey(uint32_t virtualKey);
  // One wheel message moves one row whatever its distance: toward the user down, away up. The
  // list is drawn afterwards, moved or not.
  void OnWheel(int32_t delta, tSurface& surface);
  // One timer tick: a step of the glide, and a row more while an arrow is held.
  void OnTimer(tSurface& surface);
  // One step of the glide; the list at rest draws nothing.
  void ScrollStep(tSurface& surface);
  // Draws the list at a scroll offset in pixels (kCurrentOffset: where it was last drawn) and its
  // arrows. Without a page nothing is drawn.
  void Draw(tSurface& surface, int32_t offset = kCurrentOffset);

  // What a press did: the item pressed (kNoItem when the press hit none) and the item selected
  // after it (kNoItem when none is). A press on the selected item drops the selection.
  struct tPress {
    int32_t m_Item = kNoItem;
    int32_t m_Selected = kNoItem;
  };
  tPress OnPress(tPoint point, tSurface& surface);
  // Ends the scrolling of a held arrow, wherever the pointer is released.
  void OnRelease(tPoint point, tSurface& surface);
  // Lights the arrows and the row under the pointer.
  void OnMove(tPoint point, tSurface& surface);

  // The visible row (0 to 16) under a point of the window, or -1 outside the list.
  int32_t RowAt(tPoint point) const;
  // The item under a point once the list is at rest: during a glide it names the item that will
  // stand there when the glide ends. -1 when there is none.
  int32_t ItemAt(tPoint point) const;
  // The height of one row: a sixteenth of the area's height.
  int32_t RowHeight() const { return m_Area.Height() / kVisibleRows; }

  // Colours of the names: an item, the row under the pointer while the list is at rest, the
  // selected item.
  static constexpr tColorRef kItemColor = MakeColorRef(60, 60, 60);
  static constexpr tColorRef kHoverColor = MakeColorRef(59, 140, 255);
  static constexpr tColorRef kSelectedColor = MakeColorRef(0, 16, 192);

  // Not owned; null until SetPage.
  tPage* m_pPage = nullptr;
  // Not owned; null until Create.
  tDib* m_pBackground = nullptr;
  const tDibPalette* m_pPalette = nullptr;
  // The list's own surface, of the area's size; it holds its pixels itself.
  tSurface m_MemDC;
  tRect m_Area;
  std::shared_ptr<tFont> m_SmallFont;
  std::shared_ptr<tFont> m_LargeFont;
  // The item scrolled to the top, and the offset in pixels the list was last drawn at.
  int32_t m_TopIndex = 0;
  int32_t m_ScrollPos = 0;
  int32_t m_HoverRow = kNoRow;
  int32_t m_Selected = kNoItem;
  // -1 while the up arrow is held, +1 while the down arrow is held, else 0.
  int32_t m_AutoScroll = 0;
  tBitmapPressButton m_UpArrow;
  tBitmapPressButton m_DownArrow;
  // Not owned; null keeps a press silent.
  tClickSound* m_pClickSound = nullptr;

 private:
  // Rows into the list's own surface at a scroll offset; the offset is then the one drawn.
  void DrawRows(int32_t offset);
  // What the list's own surface would show drawn now at the offset, told apart by everything
  // that goes into it: the page, the offset, the pointer's row, the selection, the font, the
  // names in view and the background under the list.
  struct tDrawn {
    const tPage* m_pPage = nullptr;
    int32_t m_Offset = 0;
    int32_t m_HoverRow = kNoRow;
    int32_t m_Selected = kNoItem;
    int32_t m_Count = 0;
    bool m_BigFont = false;
    const uint8_t* m_pBackgroundBlock = nullptr;
    int32_t m_BackgroundWidth = 0;
    int32_t m_BackgroundHeight = 0;
    std::vector<std::string> m_Names;
    bool operator==(const tDrawn&) const = default;
  };
  // The key of a drawing at the offset; none when a drawing is not the same every time (a
  // background that doesn't cover the list leaves earlier text under the new).
  std::optional<tDrawn> DrawnKey(int32_t offset) const;
  void DrawRow(int32_t row, int32_t item, int32_t top, bool atRest);

  // What the list's own surface holds, when a drawing of the same key would give it again.
  std::optional<tDrawn> m_Drawn;
};
