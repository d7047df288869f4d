#pragma once

#include <cstdint>
#include <string>

// How the menu behaves when an item's action starts.
enum tMenuMode : int32_t {
  Launcher = 0,  // the launcher program starts it as the menu closes
  Close = 1,     // the item starts and the menu closes
  Open = 2,      // the item starts and the menu stays open
};

// One entry of a page's item list.
struct tPageItem {
  std::string m_Name;
  std::string m_Info;
  std::string m_Image;
  std::string m_Run;
  std::string m_Install;
  std::string m_Target;
  // "question:answer"; empty when the item is not guarded.
  std::string m_Password;
  tMenuMode m_MenuRun = Launcher;
  tMenuMode m_MenuInstall = Launcher;

  // The question of m_Password: what stands before its first colon, blanks around it dropped;
  // empty without a colon.
  std::string PasswordQuestion() const;
  // The answer of m_Password: what stands after its last colon (the whole value without one),
  // blanks around it dropped.
  std::string PasswordAnswer() const;
};
