#pragma once

#include <cstdint>
#include <deque>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/tJournal.h"
#include "platform/headless/tJournalingSettings.h"
#include "platform/headless/tScript.h"
#include "platform/headless/tVirtualClock.h"
#include "platform/tDialogColors.h"
#include "platform/tDiscFiles.h"
#include "platform/tPlatform.h"
#include "platform/tRegStore.h"

class tHeadlessWindow;

// The machine without a screen: a virtual screen, clock, sound device and desktop. Message
// boxes are recorded and answered at once, the settings live in memory (or in a file when one
// is named), the disc is a real folder, and the window's messages come from a script. Every
// effect is written to the journal.
class tHeadlessPlatform : public tPlatform {
 public:
  // What the shell's open returns until the script says otherwise: a success.
  static constexpr int32_t kDefaultShellResult = 42;
  // The virtual time of one timer tick of the script.
  static constexpr uint64_t kTickMs = 25;

  struct tOptions {
    std::string m_DiscRoot = ".";
    // Empty: settings in memory for this run only.
    std::string m_SettingsPath;
    // Each message box's text is also printed on standard error.
    bool m_EchoMessageBoxes = false;
    // A machine without sound output: no sound device, no sound file played.
    bool m_NoSoundDevice = false;
    // The primary screen's size.
    tPoint m_ScreenSize{1024, 768};
    // The titles of other programs' top-level windows that exist.
    std::vector<std::string> m_OtherWindows;
    // The machine's programs as a start looks for them: whether wine and dosbox are installed,
    // and programs told by their Windows path from the disc's root or their bare name, each
    // with what it holds (a tScriptCommand::tVirtualProgram), the last told counting. A program
    // not told is judged by its file when the disc has one, and is otherwise one of the
    // machine's own programs, which start.
    bool m_HasWine = true;
    // Wine is there but ends in failure at once: a Windows or DOS program started fails.
    bool m_WineFails = false;
    bool m_HasDosbox = true;
    std::vector<std::pair<std::string, tScriptCommand::tVirtualProgram>> m_Programs;
    // What happens while the message loop runs.
    tScript m_Script;
    // Where the journal's lines go as they are written, besides JournalLines(); not owned.
    std::ostream* m_pJournal = nullptr;
  };

  struct tMessageBoxRecord {
    std::string m_Caption;
    std::string m_Text;
  };

  // The reply to one password question, in the order the script gave them.
  struct tScriptedAnswer {
    bool m_GiveUp = false;
    std::string m_Text;
    // Neither: the question stays open for the commands that follow.
    bool m_Hold = false;
    bool operator==(const tScriptedAnswer&) const = default;
  };

  explicit tHeadlessPlatform(tOptions options);
  ~tHeadlessPlatform() override;

  void MessageBox(const std::string& caption, const std::string& text) override;
  tSettingsStore& Settings() override { return m_Settings; }
  const tDiscFiles& Files() const override { return m_Files; }
  tVirtualClock& Clock() override { return m_Clock; }
  // A device playing by the virtual clock, telling its plays and stops to the journal.
  std::unique_ptr<tSoundDevice> OpenSoundDevice() override;
  // Tells the file as played and returns at once, when it could be played.
  void PlaySoundFile(const std::string& windowsPath) override;

  // Only the window event tells the mode: the window's client area and screenshots stay the
  // design's pixels.
  void SetDisplayMode(const tDisplayMode& mode) override { m_DisplayMode = mode; }
  const tDisplayMode& DisplayMode() const { return m_DisplayMode; }
  // A tHeadlessWindow.
  std::unique_ptr<tWindow> CreateMainWindow(const std::string& title, const tRect& rect,
                                            tWindowHandler& handler) override;
  // Plays the script's commands, each with what it causes, until the script ends or the window
  // is destroyed. A window that outlives the script is sent the desktop's close command.
  void RunMessageLoop(tWindow& window) override;
  // The other windows of the options, and the headless windows not yet destroyed.
  bool FindWindow(const std::string& title) override;
  tPoint ScreenSize() override { return m_Options.m_ScreenSize; }
  // Where the script's pointer last was, on the screen; (0, 0) before it was anywhere.
  tPoint GetCursorPos() override { return m_CursorPos; }
  void SetDialogColors(tColorRef background, tColorRef text) override;
  // Answered by the script's next reply (none queued: given up), or held open for the commands
  // that follow while the message loop runs, and told to the journal with the answer the dialog
  // leaves.
  void AskPassword(const tRect& screenRect, tPasswordQuestion& question) override;
  // Nothing to smooth without a screen.
  void SetFontSmoothing(bool) override {}
  void Report(const tEvent& event) override { m_Journal.Write(event); }
  // Nothing is started or entered: each is told to the journal. A folder counts as there when it
  // is found on the disc; the real current directory never changes.
  bool WinExec(const std::string& commandLine) override;
  // By the machine's programs of the options and the script; a program that can't start is told
  // to the journal with why.
  tStartCheck CheckStart(const std::string& commandLine, const std::string& folder) override;
  int32_t ShellOpen(const std::string& path) override;
  bool SetCurrentDirectory(const std::string& windowsPath) override;
  // Told to the journal; the file is written only when the run named one (its path is then not
  // empty).
  void WriteErrorLog(const char* path, const char* text) override;

  const std::vector<tMessageBoxRecord>& MessageBoxes() const { return m_MessageBoxes; }
  // One password question asked: where its dialog stood, what it showed and what it left.
  struct tPasswordRecord {
    tRect m_ScreenRect;
    std::string m_Question;
    bool m_Confirmed = false;
    std::string m_Answer;
  };
  const std::vector<tPasswordRecord>& PasswordQuestions() const { return m_PasswordQuestions; }
  // What the sounds did, one line each, oldest first, with the byte each started from or
  // stopped at (which the journal leaves out).
  const std::vector<std::string>& SoundEvents() const { return m_SoundEvents; }
  const std::vector<std::string>& JournalLines() const { return m_Journal.Lines(); }
  // False once a journal line could not be written to its output.
  bool JournalOk() const { return m_Journal.Ok(); }
  // What the script asked for that could not be done (a screenshot that could not be written),
  // one text each; each is also printed on standard error.
  const std::vector<std::string>& ScriptFailures() const { return m_ScriptFailures; }

  // The replies to password questions the script has given so far and no question has taken.
  const std::deque<tScriptedAnswer>& Answers() const { return m_Answers; }
  // The reply to the question asked now; none when the script has given none.
  std::optional<tScriptedAnswer> TakeAnswer();
  // What the shell's open returns now.
  int32_t ShellResult() const { return m_ShellResult; }

 private:
  friend class tHeadlessWindow;

  void AddWindow(tHeadlessWindow& window);
  void RemoveWindow(tHeadlessWindow& window);

  void Play(tHeadlessWindow& window, const tScriptCommand& command);
  // What follows each command: the queued messages, the timers that came due, the pause.
  void FinishStep(tHeadlessWindow& window);
  void Advance(tHeadlessWindow& window, uint64_t ms);
  // Puts the pointer at a client point of the window.
  void MovePointer(const tHeadlessWindow& window, tPoint client);
  tPoint ClientPointer(const tHeadlessWindow& window) const;
  void Screenshot(const tHeadlessWindow& window, const std::string& path);
  // Plays the commands that come while the question stands over the window, until it ends.
  void HoldOpen(tHeadlessWindow& window, const tRect& screenRect, tPasswordQuestion& question);
  // A command played while a question is held open, when it acts on the question; false for
  // one that goes on as it would without it.
  bool PlayOnQuestion(tHeadlessWindow& window, const tScriptCommand& command);
  // A pointer command at a client point of the window, for the question held open.
  void PointerOnQuestion(const tHeadlessWindow& window, const tScriptCommand& command);
  std::string DialogColorsName() const;
  // What the machine knows of the program, by the names it may have been told by.
  using tToldProgram = std::pair<std::string, tScriptCommand::tVirtualProgram>;
  tStartCheck CheckProgram(const std::string& program, const std::string& joined) const;
  // The last that the script told of the program; none when it told nothing.
  const tToldProgram* TellsOf(const std::string& program, const std::string& joined) const;
  // What the program holds, as told by the script or by its file on the disc; none for one of
  // the machine's own programs or one that is not there.
  std::optional<tProgramKind> KindOfProgram(const std::string& program,
                                            const std::string& joined) const;

  tOptions m_Options;
  tDiscFiles m_Files;
  // The Windows path of the current directory as last set; empty: the disc's root.
  std::string m_CurrentFolder;
  tVirtualClock m_Clock;
  tJournal m_Journal;
  tRegStore m_Store;
  tJournalingSettings m_Settings;
  std::vector<tMessageBoxRecord> m_MessageBoxes;
  std::vector<tPasswordRecord> m_PasswordQuestions;
  std::vector<std::string> m_SoundEvents;
  std::vector<std::string> m_ScriptFailures;
  // The dialog colours, background then text; none while the machine's own are used.
  std::optional<tDialogColors> m_DialogColors;
  std::vector<tHeadlessWindow*> m_Windows;
  size_t m_NextCommand = 0;
  // The window whose message loop plays the script, while it does.
  tHeadlessWindow* m_pLoopWindow = nullptr;
  // The password question held open, and where it stands on the screen.
  tPasswordQuestion* m_pHeld = nullptr;
  tRect m_HeldRect;
  tPoint m_CursorPos;
  std::deque<tScriptedAnswer> m_Answers;
  int32_t m_ShellResult = kDefaultShellResult;
  tDisplayMode m_DisplayMode;
};
