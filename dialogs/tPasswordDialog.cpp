/*
 * Holds the password dialog's state and draws it. The layout is worked out once, from the font's
 * dialog units. DoModal resets the state with Open and hands the dialog to the platform, which
 * feeds it keys, characters, clicks, Close or Reply until Press moves m_End out of kOpen. No
 * handler presses a button once the dialog is done, so the first ending stands. Paint reads
 * m_Typed, m_Focus and m_Pressed to draw the stars, the caret and each button's look.
 */
#include "dialogs/tPasswordDialog.h"

#include <algorithm>
#include <utility>

#include "dialogs/PasswordPicture.h"
#include "platform/VirtualKeys.h"
#include "platform/tPlatform.h"
#include "render/tFont.h"
#include "render/tLogFont.h"
#include "render/tTextDraw.h"

namespace {

// The template's controls in dialog units: left, top, right, bottom.
constexpr tRect kOkUnits{169, 84, 169 + 38, 84 + 14};
constexpr tRect kCancelUnits{62, 84, 62 + 37, 84 + 14};
constexpr tRect kAnswerUnits{62, 68, 62 + 145, 68 + 12};
constexpr tRect kQuestionUnits{62, 7, 62 + 145, 7 + 56};
constexpr tPoint kPictureUnits{7, 20};

constexpr char kOkText[] = "... denk ik";
constexpr char kCancelText[] = "geen idee";
constexpr char kPasswordChar = '*';

// 8 points on a screen of 96 pixels an inch, as a character height.
constexpr int32_t kFontHeight = -11;
constexpr char kFontFace[] = "Arial";

// The desktop's own dialog colours, while start-up has set none; the buttons always wear them.
constexpr tColorRef kFace = MakeColorRef(192, 192, 192);
constexpr tColorRef kHighlight = MakeColorRef(255, 255, 255);
constexpr tColorRef kShadow = MakeColorRef(128, 128, 128);
constexpr tColorRef kDarkShadow = MakeColorRef(0, 0, 0);
constexpr tColorRef kButtonText = MakeColorRef(0, 0, 0);
constexpr tDialogColors kDesktopColors{kFace, kButtonText};

// The focus rectangle lies this far inside a button.
constexpr int32_t kFocusInset = 3;
// The answer's text starts this far right of the field's edge.
constexpr int32_t kAnswerMargin = 1;
constexpr int32_t kCaretWidth = 1;
// The controls the Tab key goes round.
constexpr int kFocusStops = 3;
// DEL lies above the blank but is still a control character, so Char has to reject it by its
// value.
constexpr char kDelete = '\x7F';

// Draws one-pixel lines just inside the edges, whose right and bottom are exclusive. The bottom
// and right lines are drawn last, so the top-right and bottom-left corner pixels take bottomRight.
void FrameRect(tSurface& surface, const tRect& rect, tColorRef topLeft, tColorRef bottomRight) {
  surface.Fill({rect.left, rect.top, rect.right, rect.top + 1}, topLeft);
  surface.Fill({rect.left, rect.top, rect.left + 1, rect.bottom}, topLeft);
  surface.Fill({rect.left, rect.bottom - 1, rect.right, rect.bottom}, bottomRight);
  surface.Fill({rect.right - 1, rect.top, rect.right, rect.bottom}, bottomRight);
}

tRect Inset(const tRect& rect, int32_t by) {
  return {rect.left + by, rect.top + by, rect.right - by, rect.bottom - by};
}

// Every other pixel of the rectangle's edge, as the focus is marked.
void DottedFrame(tSurface& surface, const tRect& rect, tColorRef color) {
  // The dots start at the corners, so a rectangle 5 wide marks columns 0, 2 and 4 of its top and
  // bottom rows.
  for (int32_t x = rect.left; x < rect.right; x += 2) {
    surface.SetPixel(x, rect.top, color);
    surface.SetPixel(x, rect.bottom - 1, color);
  }
  for (int32_t y = rect.top; y < rect.bottom; y += 2) {
    surface.SetPixel(rect.left, y, color);
    surface.SetPixel(rect.right - 1, y, color);
  }
}

}  // namespace

std::shared_ptr<tFont> tPasswordDialog::DialogFont() {
  return tFont::Create(MenuFontRequest(kFontHeight, kFwNormal, kFontFace));
}

// With base units 6 by 12, the OK button's 169 to 207 units become 254 to 311 pixels, because
// 253.5 and 310.5 round away from zero.
tPasswordDialog::tLayout tPasswordDialog::Layout(const tDialogUnits& units) {
  tLayout layout;
  layout.m_Ok = units.ToPixels(kOkUnits);
  layout.m_Cancel = units.ToPixels(kCancelUnits);
  layout.m_Answer = units.ToPixels(kAnswerUnits);
  layout.m_Question = units.ToPixels(kQuestionUnits);
  // A picture control takes the size of its picture.
  tPoint picture = units.ToPixels(kPictureUnits);
  layout.m_Picture = {picture.x, picture.y, picture.x + kPasswordPictureWidth,
                      picture.y + kPasswordPictureHeight};
  return layout;
}

// Members are set in declaration order: m_pFont comes before m_Layout, which measures with it. A
// null font falls back to the default units.
tPasswordDialog::tPasswordDialog()
    : m_pFont(DialogFont()),
      m_Layout(Layout(tDialogUnits::OfFont(m_pFont.get()))),
      m_Picture(DrawPasswordPicture()) {}

// The offset and size are fixed and ignore the template. A main window at 100, 50 gives a dialog
// from 207, 218 to 527, 400.
tRect tPasswordDialog::DialogRect(const tRect& mainWindowRect) {
  tRect rect;
  rect.left = mainWindowRect.left + kOffsetX;
  rect.top = mainWindowRect.top + kOffsetY;
  rect.right = rect.left + kWidth;
  rect.bottom = rect.top + kHeight;
  return rect;
}

int tPasswordDialog::DoModal(tPlatform& platform, const tRect& mainWindowRect) {
  // Open copies the previous answer back into the field before the platform shows the dialog.
  Open();
  platform.AskPassword(DialogRect(mainWindowRect), *this);
  if (Confirmed()) {
    m_Answer = m_Typed;
    return kResultOk;
  }
  // Giving up never reads the field: whatever had been typed is dropped.
  m_Answer.clear();
  return kResultCancel;
}

void tPasswordDialog::Open() {
  m_Typed = m_Answer;
  m_Focus = tFocus::kAnswer;
  m_Pressed = tButton::kNone;
  m_End = tEnd::kOpen;
}

void tPasswordDialog::KeyDown(uint32_t virtualKey, bool shift) {
  if (IsDone()) {
    return;
  }
  switch (virtualKey) {
    case kVkReturn:
      Press(DefaultButton());
      return;
    case kVkEscape:
      Press(tButton::kCancel);
      return;
    case kVkSpace:
      // A focused button is pressed by the space bar; in the field it is a typed blank.
      if (m_Focus != tFocus::kAnswer) {
        Press(m_Focus == tFocus::kOk ? tButton::kOk : tButton::kCancel);
      }
      return;
    case kVkTab: {
      // Stepping back one of three stops is the same as stepping forward two. From the field (2),
      // Tab gives 0 (OK) and Shift+Tab gives 1 (Cancel).
      int step = shift ? kFocusStops - 1 : 1;
      m_Focus = static_cast<tFocus>((static_cast<int>(m_Focus) + step) % kFocusStops);
      return;
    }
    case kVkBack:
      if (m_Focus == tFocus::kAnswer && !m_Typed.empty()) {
        m_Typed.pop_back();
      }
      return;
    default:
      return;
  }
}

void tPasswordDialog::Char(char character) {
  // Control characters are keys, never text.
  bool text = static_cast<unsigned char>(character) >= ' ' && character != kDelete;
  if (!IsDone() && m_Focus == tFocus::kAnswer && text) {
    m_Typed += character;
  }
}

void tPasswordDialog::ButtonDown(tPoint point) {
  if (IsDone()) {
    return;
  }
  // A press outside both buttons records kNone. The focus moves only onto a button or the field; a
  // click anywhere else leaves it where it was.
  m_Pressed = ButtonAt(point);
  if (m_Pressed == tButton::kOk) {
    m_Focus = tFocus::kOk;
  } else if (m_Pressed == tButton::kCancel) {
    m_Focus = tFocus::kCancel;
  } else if (m_Layout.m_Answer.Contains(point)) {
    m_Focus = tFocus::kAnswer;
  }
}

void tPasswordDialog::ButtonUp(tPoint point) {
  // The pressed mark is cleared on every release, even after the dialog is done, so no button
  // stays drawn down.
  tButton pressed = std::exchange(m_Pressed, tButton::kNone);
  if (!IsDone() && pressed != tButton::kNone && ButtonAt(point) == pressed) {
    Press(pressed);
  }
}

void tPasswordDialog::Close() {
  // Closing the window counts as Cancel, unless an ending has already been chosen.
  if (!IsDone()) {
    Press(tButton::kCancel);
  }
}

// Puts the text in the field and confirms at once, the same as typing it and pressing OK.
void tPasswordDialog::Reply(const std::string& text) {
  if (!IsDone()) {
    m_Typed = text;
    Press(tButton::kOk);
  }
}

tPasswordDialog::tButton tPasswordDialog::ButtonAt(tPoint point) const {
  if (m_Layout.m_Ok.Contains(point)) {
    return tButton::kOk;
  }
  return m_Layout.m_Cancel.Contains(point) ? tButton::kCancel : tButton::kNone;
}

tPasswordDialog::tButton tPasswordDialog::DefaultButton() const {
  return m_Focus == tFocus::kCancel ? tButton::kCancel : tButton::kOk;
}

void tPasswordDialog::Press(tButton button) {
  if (button == tButton::kOk) {
    m_End = tEnd::kOk;
  } else if (button == tButton::kCancel) {
    m_End = tEnd::kCancel;
  }
}

void tPasswordDialog::Paint(tSurface& surface, const std::optional<tDialogColors>& colors) const {
  const tDialogColors& shown = colors ? *colors : kDesktopColors;
  tRect whole{0, 0, kWidth, kHeight};
  surface.Fill(whole, shown.m_Background);
  // The thin border of the window, in the text's colour so that it shows on any background.
  FrameRect(surface, whole, shown.m_Text, shown.m_Text);
  surface.Copy(m_Layout.m_Picture, m_Picture, 0, 0);
  // Without a font the question and the labels are skipped, but the frames, the field and the
  // picture are still drawn.
  if (m_pFont) {
    DrawText(surface, *m_pFont, m_Question, m_Layout.m_Question,
             kDtCenter | kDtWordBreak | kDtNoPrefix, shown.m_Text);
  }
  PaintAnswer(surface, shown);
  PaintButton(surface, tButton::kOk, m_Layout.m_Ok, kOkText);
  PaintButton(surface, tButton::kCancel, m_Layout.m_Cancel, kCancelText);
}

void tPasswordDialog::PaintAnswer(tSurface& surface, const tDialogColors& colors) const {
  const tRect& field = m_Layout.m_Answer;
  surface.Fill(field, colors.m_Background);
  std::string stars(m_Typed.size(), kPasswordChar);
  // The room left for the stars excludes a margin on each side and the caret's pixel, so a field
  // 218 wide leaves 215.
  int32_t room = field.Width() - 2 * kAnswerMargin - kCaretWidth;
  int32_t x = field.left + kAnswerMargin;
  int32_t height = field.Height();
  if (m_pFont) {
    // The field scrolls to keep the end of the answer in view.
    while (!stars.empty() && m_pFont->TextWidth(stars) > room) {
      stars.pop_back();
    }
    DrawText(surface, *m_pFont, stars, {x, field.top, field.right, field.bottom},
             kDtSingleLine | kDtNoPrefix, colors.m_Text);
    // The caret stands just after the last star shown. Its height is the font's height when that
    // is shorter than the field.
    x += m_pFont->TextWidth(stars);
    height = std::min(height, m_pFont->Height());
  }
  // Only a focused field shows the caret. Without a font it sits at the left margin and spans the
  // field's full height.
  if (m_Focus == tFocus::kAnswer) {
    surface.Fill({x, field.top, x + kCaretWidth, field.top + height}, colors.m_Text);
  }
}

void tPasswordDialog::PaintButton(tSurface& surface, tButton button, const tRect& rect,
                                  const std::string& text) const {
  tRect edge = rect;
  surface.Fill(rect, kFace);
  // The default button gets a black outer line, and its other frames move one pixel in.
  if (DefaultButton() == button) {
    FrameRect(surface, edge, kDarkShadow, kDarkShadow);
    edge = Inset(edge, 1);
  }
  bool down = m_Pressed == button;
  // A pressed button gets a flat grey line. A raised one gets white and black outside, with face
  // colour and grey inside.
  if (down) {
    FrameRect(surface, edge, kShadow, kShadow);
  } else {
    FrameRect(surface, edge, kHighlight, kDarkShadow);
    FrameRect(surface, Inset(edge, 1), kFace, kShadow);
  }
  tRect label = down ? tRect{rect.left + 1, rect.top + 1, rect.right + 1, rect.bottom + 1} : rect;
  if (m_pFont) {
    DrawText(surface, *m_pFont, text, label, kDtCenter | kDtSingleLine | kDtVCenter | kDtNoPrefix,
             kButtonText);
  }
  // The dotted focus mark is inset from the button's own rectangle, not from its frames, so it
  // stays in the same place whether the button is the default or pressed.
  bool focused = (button == tButton::kOk && m_Focus == tFocus::kOk) ||
                 (button == tButton::kCancel && m_Focus == tFocus::kCancel);
  if (focused) {
    DottedFrame(surface, Inset(rect, kFocusInset), kButtonText);
  }
}
