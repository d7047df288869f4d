#pragma once

#include <cstdint>
#include <string>

#include "platform/tRect.h"

class tPlatform;

// The small modal dialog that asks a protected item's question over the menu's window. The
// caller sets m_Question (the whole shown text) and reads m_Answer afterwards.
class tPasswordDialog {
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

  // Shows the dialog over the main window (its rectangle on the screen) and returns once it ends:
  // kResultOk with the typed text in m_Answer exactly as typed, or kResultCancel with m_Answer
  // empty whatever had been typed.
  int DoModal(tPlatform& platform, const tRect& mainWindowRect);

  // Where the dialog stands on the screen for a main window at mainWindowRect.
  static tRect DialogRect(const tRect& mainWindowRect);

  std::string m_Answer;
  std::string m_Question;
};
