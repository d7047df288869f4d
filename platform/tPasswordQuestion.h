#pragma once

#include <string>

#include "platform/tModalDialog.h"

// The password question as the machine runs it: a modal dialog showing a question and an
// answer field. Texts are Windows-1252.
class tPasswordQuestion : public tModalDialog {
 public:
  // The whole text shown.
  virtual const std::string& Question() const = 0;
  // What the field holds now.
  virtual const std::string& Typed() const = 0;
  // Whether it ended confirmed; false while it is open and when it was given up.
  virtual bool Confirmed() const = 0;
  // A reply made for the user: the field holds text instead of what it held, and the dialog ends
  // confirmed, as typing it over the field and clicking the confirming button does.
  virtual void Reply(const std::string& text) = 0;
};
