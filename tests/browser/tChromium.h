#pragma once

// Headless Chromium driven through its DevTools protocol over a pipe: the browser reads
// commands on its descriptor 3 and writes answers and events on 4, each a JSON text ended by a
// zero byte. Each browser has a fresh profile folder of its own, removed when it ends.

#include <sys/types.h>

#include <chrono>
#include <deque>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

class tChromium {
 public:
  // The browser the tests use: $KD_CHROMIUM, else Debian's /usr/bin/chromium.
  static std::string Program();

  tChromium();
  // Closes the browser and waits for it (ending it when it doesn't go).
  ~tChromium();
  tChromium(const tChromium&) = delete;
  tChromium& operator=(const tChromium&) = delete;

  bool Started() const { return m_Pid > 0; }

  // Sends a command (to a tab when session is not empty) and waits for its answer: the result,
  // or the answer's "error" object under the key "error"; none when no answer came in time.
  std::optional<nlohmann::json> Call(const std::string& method, nlohmann::json params,
                                     const std::string& session = "");
  // Waits for the event of a tab; none when it didn't come in time. Events before it stay.
  std::optional<nlohmann::json> WaitForEvent(const std::string& method, const std::string& session,
                                             std::chrono::milliseconds patience);
  // The events of a tab that arrived so far, oldest first; they are forgotten.
  std::deque<nlohmann::json> TakeEvents(const std::string& session);

 private:
  bool Send(const nlohmann::json& message);
  // Reads what the browser has written until a whole message is there or the time is up.
  std::optional<nlohmann::json> Receive(std::chrono::steady_clock::time_point deadline);

  pid_t m_Pid = -1;
  int m_ToBrowser = -1;
  int m_FromBrowser = -1;
  int m_NextId = 1;
  std::string m_Pending;
  std::deque<nlohmann::json> m_Events;
  std::string m_Profile;
};
