#include "render/tItemList.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "catalogue/tPage.h"
#include "platform/VirtualKeys.h"
#include "render/tClickSound.h"
#include "render/tDib.h"
#include "render/tDibPalette.h"
#include "render/tFont.h"
#include "render/tLogFont.h"
#include "render/tTextDraw.h"

namespace {

const char kUpArrowStrip[] = "_KD_Data\\pijl_up.bmp";
const char kDownArrowStrip[] = "_KD_Data\\pijl_dwn.bmp";

const char kFontFace[] = "Arial";
constexpr int32_t kSmallFontHeight = -11;
constexpr int32_t kLargeFontHeight = -13;

// A name keeps this much space from the row's left and right edges, and from its top and bottom.
constexpr int32_t kRowMarginX = 4;
constexpr int32_t kRowMarginY = 2;
// The 16 rows and the top of the one below them.
constexpr int32_t kDrawnRows = tItemList::kVisibleRows + 1;

// Small names break at blanks from the row's top; large names stand on one line, centred.
constexpr uint32_t kSmallRowFormat = kDtWordBreak | kDtNoPrefix | kDtExternalLeading;
constexpr uint32_t kLargeRowFormat = kDtSingleLine | kDtVCenter | kDtNoPrefix | kDtExternalLeading;

// Each glide step covers a quarter of the distance left, and at least one pixel.
constexpr double kGlideFraction = 0.25;
constexpr double kSmallestGlideStep = 1.0;

// A click sound always starts from its first sample frame.
constexpr uint32_t kSoundStart = 0;

// The byte of a key message that names the key.
constexpr uint32_t kVirtualKeyMask = 0xFF;

std::shared_ptr<tFont> MakeRowFont(int32_t height) {
  return tFont::Create(MenuFontRequest(height, kFwSemibold, kFontFace));
}

// The next offset of a glide from pos toward target.
int32_t GlideStep(int32_t pos, int32_t target) {
  double d = std::abs(static_cast<double>(target) - pos) * kGlideFraction;
  if (static_cast<int64_t>(d) == 0) {
    d = kSmallestGlideStep;
  }
  return static_cast<int32_t>(pos < target ? pos + d : pos - d);
}

}  // namespace

tItemList::tItemList()
    : m_SmallFont(MakeRowFont(kSmallFontHeight)), m_LargeFont(MakeRowFont(kLargeFontHeight)) {}

tItemList::~tItemList() = default;

void tItemList::Create(tPlatform& platform, const tSurface& /*frame*/, tDib* pBackground,
                       const tDibPalette* pPalette, tClickSound* pClickSound, const tRect& area) {
  m_MemDC = tSurface(area.Width(), area.Height());
  m_Drawn.reset();
  m_Area = area;
  m_pPalette = pPalette;
  m_pBackground = pBackground;
  m_pClickSound = pClickSound;

  m_UpArrow.LoadStrip(platform, kUpArrowStrip);
  m_UpArrow.SetPosition(kUpArrowPosition.x, kUpArrowPosition.y);
  m_UpArrow.SetClickSound(pClickSound);
  m_DownArrow.LoadStrip(platform, kDownArrowStrip);
  m_DownArrow.SetPosition(kDownArrowPosition.x, kDownArrowPosition.y);
  m_DownArrow.SetClickSound(pClickSound);
}

void tItemList::SetPage(tPage* pPage) {
  m_Selected = kNoItem;
  m_pPage = pPage;
  m_TopIndex = 0;
  m_ScrollPos = 0;
  ScrollTo(0);
}

int32_t tItemList::GetCount() const {
  if (m_pPage == nullptr) {
    return 0;
  }
  size_t count = m_pPage->m_Items.size();
  return static_cast<int32_t>(
      std::min<size_t>(count, static_cast<size_t>(std::numeric_limits<int32_t>::max())));
}

void tItemList::ScrollTo(int32_t index) {
  const int32_t count = GetCount();
  index = std::max(std::min(index, count - kVisibleRows), 0);
  m_TopIndex = index;
  m_UpArrow.SetState(index > 0 ? Normal : Disabled);
  m_DownArrow.SetState(index < count - kVisibleRows ? Normal : Disabled);
}

void tItemList::OnKey(uint32_t virtualKey) {
  switch (virtualKey & kVirtualKeyMask) {
    case kVkPrior:
      PageUp();
      break;
    case kVkNext:
      PageDown();
      break;
    case kVkEnd:
      End();
      break;
    case kVkHome:
      Home();
      break;
    case kVkUp:
      LineUp();
      break;
    case kVkDown:
      LineDown();
      break;
    default:
      break;
  }
}

void tItemList::OnWheel(int32_t delta, tSurface& surface) {
  if (delta < 0) {
    LineDown();
  } else if (delta > 0) {
    LineUp();
  }
  Draw(surface, kCurrentOffset);
}

void tItemList::OnTimer(tSurface& surface) {
  ScrollStep(surface);
  if (m_AutoScroll != 0) {
    ScrollTo(m_TopIndex + m_AutoScroll);
  }
}

void tItemList::ScrollStep(tSurface& surface) {
  const int32_t target = m_TopIndex * RowHeight();
  if (m_ScrollPos == target) {
    return;
  }
  Draw(surface, GlideStep(m_ScrollPos, target));
}

void tItemList::Draw(tSurface& surface, int32_t offset) {
  if (m_pPage == nullptr) {
    return;
  }
  if (offset == kCurrentOffset) {
    offset = m_ScrollPos;
  }
  m_MemDC.SelectPalette(m_pPalette);
  m_MemDC.RealizePalette();
  // A list drawn again as it stands (every repaint, a hover that comes back) is copied again.
  std::optional<tDrawn> key = DrawnKey(offset);
  if (key && m_Drawn && *key == *m_Drawn) {
    m_ScrollPos = offset;
  } else {
    // The rows are drawn over the part of the picture that lies under the list.
    if (m_pBackground != nullptr) {
      m_pBackground->DrawPart(m_MemDC, m_Area, m_MemDC.Bounds());
    }
    DrawRows(offset);
    m_Drawn = std::move(key);
  }
  surface.Copy(m_Area, m_MemDC, 0, 0);

  m_UpArrow.Draw(surface);
  m_DownArrow.Draw(surface);
}

std::optional<tItemList::tDrawn> tItemList::DrawnKey(int32_t offset) const {
  if (m_pBackground == nullptr || m_pBackground->Block() == nullptr ||
      Intersect(m_Area, m_pBackground->GetRect()) != m_Area || m_MemDC.Width() != m_Area.Width() ||
      m_MemDC.Height() != m_Area.Height()) {
    return std::nullopt;
  }
  tDrawn key;
  key.m_pPage = m_pPage;
  key.m_Offset = offset;
  key.m_HoverRow = m_HoverRow;
  key.m_Selected = m_Selected;
  key.m_Count = GetCount();
  key.m_BigFont = m_pPage->m_BigFont;
  key.m_pBackgroundBlock = m_pBackground->Block();
  key.m_BackgroundWidth = m_pBackground->GetWidth();
  key.m_BackgroundHeight = m_pBackground->GetHeight();
  const int32_t h = RowHeight();
  if (h > 0) {
    const int32_t first = offset / h;
    for (int32_t i = 0; i < kDrawnRows; ++i) {
      const int32_t item = first + i;
      key.m_Names.push_back(item >= 0 && item < key.m_Count
                                ? m_pPage->m_Items[static_cast<size_t>(item)]->m_Name
                                : std::string());
    }
  }
  return key;
}

void tItemList::DrawRows(int32_t offset) {
  const int32_t h = RowHeight();
  // An area too low for 16 rows of a pixel has no rows to show.
  if (h > 0) {
    const int32_t first = offset / h;
    const int32_t sub = offset % h;
    for (int32_t i = 0; i < kDrawnRows; ++i) {
      DrawRow(i, first + i, i * h - sub, sub == 0);
    }
  }
  m_ScrollPos = offset;
}

void tItemList::DrawRow(int32_t row, int32_t item, int32_t top, bool atRest) {
  const tRect rect{kRowMarginX, top + kRowMarginY, m_Area.Width() - kRowMarginX,
                   top + RowHeight() - kRowMarginY};
  const bool exists = item >= 0 && item < GetCount();
  const std::string_view name =
      exists ? std::string_view(m_pPage->m_Items[static_cast<size_t>(item)]->m_Name) : "";

  // The hover colour shows only while the list rests on a row boundary; the selection always
  // wins.
  tColorRef color = row == m_HoverRow && atRest ? kHoverColor : kItemColor;
  if (item == m_Selected) {
    color = kSelectedColor;
  }
  const bool big = m_pPage->m_BigFont;
  const std::shared_ptr<tFont>& font = big ? m_LargeFont : m_SmallFont;
  if (font == nullptr || name.empty()) {
    return;
  }
  DrawText(m_MemDC, *font, name, rect, big ? kLargeRowFormat : kSmallRowFormat, color);
}

tItemList::tPress tItemList::OnPress(tPoint point, tSurface& surface) {
  // A page with one item keeps that item selected.
  if (GetCount() == 1) {
    return {kNoItem, m_Selected};
  }
  if (m_UpArrow.OnPress(point, surface)) {
    m_AutoScroll = -1;
  }
  if (m_DownArrow.OnPress(point, surface)) {
    m_AutoScroll = +1;
  }

  const int32_t index = ItemAt(point);
  if (index == kNoItem) {
    return {kNoItem, m_Selected};
  }
  // A press on the selected item drops the selection.
  m_Selected = index == m_Selected ? kNoItem : index;
  Draw(surface, kCurrentOffset);
  if (m_pClickSound != nullptr) {
    m_pClickSound->PlayFrom(kSoundStart);
  }
  return {index, m_Selected};
}

void tItemList::OnRelease(tPoint point, tSurface& surface) {
  m_UpArrow.OnRelease(point, surface);
  m_DownArrow.OnRelease(point, surface);
  m_AutoScroll = 0;
}

void tItemList::OnMove(tPoint point, tSurface& surface) {
  m_UpArrow.OnMove(point, surface);
  m_DownArrow.OnMove(point, surface);

  const int32_t row = RowAt(point);
  if (row != m_HoverRow) {
    m_HoverRow = row;
    Draw(surface, kCurrentOffset);
  }
}

int32_t tItemList::RowAt(tPoint point) const {
  const int32_t h = RowHeight();
  if (!m_Area.Contains(point) || h <= 0) {
    return kNoRow;
  }
  return (point.y - m_Area.top) / h;
}

int32_t tItemList::ItemAt(tPoint point) const {
  const int32_t row = RowAt(point);
  if (row == kNoRow) {
    return kNoItem;
  }
  const int32_t index = m_TopIndex + row;
  return index < GetCount() ? index : kNoItem;
}
