#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "dialogs/tDialogUnits.h"
#include "platform/tPasswordQuestion.h"
#include "platform/tRect.h"
#include "render/tSurface.h"

class tFont;
class tPlatform;

// The small modal dialog that asks a protected item's question over the menu's window. The
// caller sets m_Question (the whole shown text) and reads m_Answer afterwards.
//
// Its controls are laid out from the dialog units of its template for an 8-point Arial: the
// question centred above an answer field that shows a star for each typed character, the
// picture beside them, and the two buttons "... denk ik" (the default, Enter) and "geen idee"
// (Escape, or closing the dialog). The platform shows it and hands it the keys, the typed
// characters and the pointer; it draws itself into the surface it is given. Texts are
// Windows-1252.
class tPasswordDialog : public tPasswordQuestion {
 public:
  // Dialog template 135 and its controls.
  static constexpr int kTemplateId = 135;
  static constexpr int kIdOk = 1;
  static constexpr int kIdCancel = 2;
  static constexpr int kIdAnswerEdit = 1000;
  static constexpr int kIdQuestionText = 1001;
  static constexpr int kPictureBitmapId = 137;
  // The template's size in dialog units (Arial, 8 points).
  static constexpr int kTemplateWidthUnits = 214;
  static constexpr int kTemplateHeightUnits = 105;
  // The dialog stands where the row of page buttons begins in the menu's window, whatever size
  // the template asks for.
  static constexpr int32_t kOffsetX = 107;
  static constexpr int32_t kOffsetY = 168;
  static constexpr int32_t kWidth = 320;
  static constexpr int32_t kHeight = 182;

  // What DoModal returns.
  static constexpr int kResultOk = kIdOk;
  static constexpr int kResultCancel = kIdCancel;

  // The controls that take the focus, in the template's tab order.
  enum class tFocus { kOk, kCancel, kAnswer };

  // Where the controls stand, in pixels of the dialog.
  struct tLayout {
    tRect m_Ok;
    tRect m_Cancel;
    tRect m_Answer;
    tRect m_Question;
    tRect m_Picture;
  };

  // The dialog's font, 8-point Arial; null when no such face can be found.
  static std::shared_ptr<tFont> DialogFont();
  static tLayout Layout(const tDialogUnits& units);

  tPasswordDialog();

  // Shows the dialog over the main window (its rectangle on the screen) and returns once it ends:
  // kResultOk with the typed text in m_Answer exactly as typed, or kResultCancel with m_Answer
  // empty whatever had been typed.
  int DoModal(tPlatform& platform, const tRect& mainWindowRect);

  // Where the dialog stands on the screen for a main window at mainWindowRect.
  static tRect DialogRect(const tRect& mainWindowRect);

  // Readies the dialog to be shown: the field holds m_Answer, the focus is in it, no button is
  // pressed.
  void Open();

  tPoint Size() const override { return {kWidth, kHeight}; }
  void Paint(tSurface& surface, const std::optional<tDialogColors>& colors) const override;
  // Enter presses the focused button, else the default one; Escape gives up; the space bar
  // presses a focused button; Tab (with Shift: backwards) moves the focus; Backspace takes the
  // field's last character.
  void KeyDown(uint32_t virtualKey, bool shift) override;
  // Only the field takes characters, and no control characters.
  void Char(char character) override;
  void ButtonDown(tPoint point) override;
  // A button is clicked only when the pointer comes up on the button it went down on.
  void ButtonUp(tPoint point) override;
  void Close() override;
  bool IsDone() const override { return m_End != tEnd::kOpen; }

  const std::string& Question() const override { return m_Question; }
  const std::string& Typed() const override { return m_Typed; }
  bool Confirmed() const override { return m_End == tEnd::kOk; }
  void Reply(const std::string& text) override;

  tFocus Focus() const { return m_Focus; }
  const tLayout& Controls() const { return m_Layout; }

  std::string m_Answer;
  std::string m_Question;

 private:
  enum class tButton { kNone, kOk, kCancel };
  enum class tEnd { kOpen, kOk, kCancel };

  tButton ButtonAt(tPoint point) const;
  // The button Enter presses: a focused button, else the default one.
  tButton DefaultButton() const;
  void Press(tButton button);
  void PaintButton(tSurface& surface, tButton button, const tRect& rect,
                   const std::string& text) const;
  void PaintAnswer(tSurface& surface, const tDialogColors& colors) const;

  std::shared_ptr<tFont> m_pFont;
  tLayout m_Layout;
  tSurface m_Picture;
  // What the field holds while the dialog is open.
  std::string m_Typed;
  tFocus m_Focus = tFocus::kAnswer;
  // The button the pointer went down on, until it comes up.
  tButton m_Pressed = tButton::kNone;
  tEnd m_End = tEnd::kOpen;
};
