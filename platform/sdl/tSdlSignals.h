#pragma once

// The signals that end the menu (SIGTERM, SIGINT, SIGHUP), caught so that the menu ends through
// its own close sequence whatever is open: the window's message loop, the password question and
// the message boxes all look here, and a message box open when one arrives is closed.
class tSdlSignals {
 public:
  // Catches the signals from now on; before the first window, so that SDL keeps its own
  // handlers off them.
  static void Catch();
  // The number of the first signal that arrived; 0 while none has.
  static int Received();
  // The exit status of a run that a signal ended: 0 for SIGTERM, 128 plus its number otherwise.
  static int ExitStatus(int signal);

  // Marks a message box as open for its lifetime: a signal that arrives meanwhile closes it.
  class tBoxOpen {
   public:
    tBoxOpen();
    ~tBoxOpen();
    tBoxOpen(const tBoxOpen&) = delete;
    tBoxOpen& operator=(const tBoxOpen&) = delete;
  };
};
