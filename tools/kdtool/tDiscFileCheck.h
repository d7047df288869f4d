#pragma once

#include <string>

#include "platform/headless/tHeadlessPlatform.h"
#include "tools/kdtool/tPrivateLog.h"

class tLintReport;

// Loads the disc's files as the menu loads them, on a machine without a screen but with a sound
// device, and reports each that is missing or that the menu would refuse, with the message the
// menu shows or logs for it. The user's error log is left as it was.
class tDiscFileCheck {
 public:
  tDiscFileCheck(tLintReport& report, const std::string& discRoot);
  ~tDiscFileCheck();
  tDiscFileCheck(const tDiscFileCheck&) = delete;
  tDiscFileCheck& operator=(const tDiscFileCheck&) = delete;

  // Each takes where the file is named, what names it ("page_image", "background") and the
  // file's Windows path.
  void Picture(const std::string& where, const std::string& what, const std::string& path);
  void Sound(const std::string& where, const std::string& what, const std::string& path);
  // A video, and its sound track beside it (the same name ending in ".wav") when there is one.
  void Video(const std::string& where, const std::string& what, const std::string& path);
  // A file the shell opens or a program takes: it need only be there.
  void Document(const std::string& where, const std::string& what, const std::string& path);
  // A program: a name ending in ".exe" may also be there as its native twin without ".exe".
  void Program(const std::string& where, const std::string& what, const std::string& path);

  bool Exists(const std::string& path) const;
  const tDiscFiles& Files() const { return m_Platform.Files(); }

 private:
  // Reports the file as missing; true when it is.
  bool Missing(const std::string& where, const std::string& what, const std::string& path);
  void CheckInfoHeader(const std::string& where, const std::string& what, const std::string& path);
  std::string LastLoggedMessage() const;

  tLintReport& m_Report;
  // The sounds the menu refuses are logged; the log of this run is a file of its own.
  tPrivateLog m_Log;
  tHeadlessPlatform m_Platform;
  bool m_SoundDevice = false;
};
