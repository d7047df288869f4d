#include "tests/e2e/tXdotool.h"

#include <vector>

#include "tests/e2e/tE2eProcess.h"

namespace {

bool Run(const std::vector<std::string>& words) {
  return RunToEnd("xdotool", words) == 0;
}

}  // namespace

namespace xdotool {

bool MoveTo(int32_t x, int32_t y) {
  // No --sync: it waits for a motion that never comes when the pointer is there already. The
  // server handles the test's input in order, so what follows happens at the new place.
  return Run({"mousemove", std::to_string(x), std::to_string(y)});
}

bool Click(int32_t x, int32_t y) {
  return MoveTo(x, y) && Run({"click", "1"});
}

bool Press(int32_t x, int32_t y) {
  return MoveTo(x, y) && Run({"mousedown", "1"});
}

bool Release(int32_t x, int32_t y) {
  return MoveTo(x, y) && Run({"mouseup", "1"});
}

bool Focus(unsigned long window) {
  return Run({"windowfocus", "--sync", std::to_string(window)});
}

bool FocusAndClick(unsigned long window, int32_t x, int32_t y) {
  return Run({"mousemove", std::to_string(x), std::to_string(y), "windowfocus",
              std::to_string(window), "click", "1"});
}

bool Key(const std::string& name) {
  return Run({"key", "--clearmodifiers", name});
}

bool Type(const std::string& text) {
  return Run({"type", "--delay", "20", text});
}

}  // namespace xdotool
