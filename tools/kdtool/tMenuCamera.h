#pragma once

#include <string>
#include <vector>

#include "platform/tRect.h"

// What the menu showed on one page, and where on it the places that lead somewhere lay.
struct tMenuShot {
  // The picture was written.
  bool m_Written = false;
  // The page buttons' areas while they answer a click; empty while greyed out.
  tRect m_Navigate;
  tRect m_Install;
  tRect m_Run;
  tRect m_MagazineLogo;
  tRect m_PublisherLogo;
  // The message boxes the menu showed meanwhile, in order.
  std::vector<std::string> m_Messages;
};

// Runs the menu headless on a disc, with the same engine and main window as kaderon, and keeps
// the window's picture once the page stands still: any video has ended (or been cut short by a
// press beside the window) and the animations have moved on two ticks. Nothing is played or
// started; the machine has no sound output. Each run is a process of its own, as each start of
// kaderon is.
class tMenuCamera {
 public:
  explicit tMenuCamera(std::string discRoot);

  // The menu started on the page of that id (without the intro), or, for an empty id, with
  // the intro and then the page "main"; the picture goes to png, 800 by 600.
  tMenuShot Shoot(const std::string& startPage, const std::string& png) const;

 private:
  // The run itself, in this process.
  tMenuShot ShootHere(const std::string& startPage, const std::string& png) const;

  std::string m_DiscRoot;
};
