#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/tWindow.h"

// A window handler that writes down every message as a short line ("down 10,20", "timer 7")
// and can act on a message through a hook, called after the line is written.
class tRecordingHandler : public tWindowHandler {
 public:
  using tHook = std::function<void(const std::string& line)>;

  void OnPaint() override { Record("paint"); }
  void OnClose() override { Record("close"); }
  void OnKeyDown(uint32_t virtualKey) override { Record("key " + std::to_string(virtualKey)); }
  void OnLButtonDown(tPoint point) override { Record("down " + Text(point)); }
  void OnLButtonUp(tPoint point) override { Record("up " + Text(point)); }
  void OnMouseMove(tPoint point) override { Record("move " + Text(point)); }
  void OnMouseWheel(int32_t delta, tPoint point) override {
    Record("wheel " + std::to_string(delta) + " " + Text(point));
  }
  void OnTimer(uint32_t id) override { Record("timer " + std::to_string(id)); }
  void OnVideoNotify(uint32_t deviceId) override { Record("video " + std::to_string(deviceId)); }
  void OnIdle() override { ++m_Idles; }

  std::vector<std::string> m_Lines;
  int m_Idles = 0;
  tHook m_Hook;

 private:
  static std::string Text(tPoint point) {
    return std::to_string(point.x) + "," + std::to_string(point.y);
  }

  void Record(const std::string& line) {
    m_Lines.push_back(line);
    if (m_Hook) {
      m_Hook(line);
    }
  }
};
