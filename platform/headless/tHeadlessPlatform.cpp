/*
 * Runs the headless machine. Each script command is played into the window and then followed by
 * FinishStep, which delivers the waiting messages and then the idle pass. Password questions take
 * the next queued scripted reply, or are held open while the commands that follow act on them.
 * RunMessageLoop and HoldOpen share the one script position m_NextCommand, so each command is
 * played once, whichever of them reads it. Program starts are judged by what the script told of a
 * program, else by its file on the disc. Every effect is also reported to the journal.
 */
#include "platform/headless/tHeadlessPlatform.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "media/tWaveFile.h"
#include "platform/headless/tHeadlessWindow.h"
#include "platform/headless/tVirtualSoundDevice.h"
#include "platform/posix/tProgramStarter.h"
#include "platform/tCodePage.h"
#include "platform/tCommandLine.h"
#include "platform/tLogFile.h"
#include "platform/tPasswordQuestion.h"

namespace {

constexpr tColorRef kWhite = MakeColorRef(255, 255, 255);
constexpr tColorRef kBlack = MakeColorRef(0, 0, 0);
// Eight bytes: the seven characters of "#RRGGBB" and the terminator.
constexpr size_t kHexColorSize = sizeof "#RRGGBB";

// A program's name as the machine's list compares it: without drive or leading backslash, with
// backslashes for separators, in lower case.
std::string ProgramKey(std::string_view name) {
  // Any character before a colon in the second place counts as a drive, so "C:\Games/Run.EXE"
  // loses "C:", then its backslash, and becomes "games\run.exe".
  if (name.size() >= 2 && name[1] == ':') {
    name.remove_prefix(2);
  }
  while (!name.empty() && (name.front() == '\\' || name.front() == '/')) {
    name.remove_prefix(1);
  }
  std::string key;
  for (char c : name) {
    // Only ASCII capitals are lowered; other bytes pass as they are.
    key += c == '/' ? '\\' : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return key;
}

const char* ReasonName(tStartCheck check) {
  switch (check) {
    case tStartCheck::Ready:
      break;
    case tStartCheck::Missing:
      return "missing";
    case tStartCheck::NotProgram:
      return "not-a-program";
    case tStartCheck::NeedsWine:
      return "needs-wine";
    case tStartCheck::NeedsDosbox:
      return "needs-dosbox";
  }
  // Ready, and any value outside the named ones, end here.
  return "ready";
}

// The program's path as it is found from the folder (a Windows path; empty: as it is).
std::string JoinedProgram(const std::string& program, const std::string& folder) {
  // Only a bare name is looked for in the folder: "run.exe" with folder "GAMES" gives
  // "GAMES\run.exe", while "bin\run.exe" and "C:run.exe" stay as they are.
  bool bare = program.find_first_of("\\/:") == std::string::npos;
  return folder.empty() || !bare ? program : folder + "\\" + program;
}

std::string HexColor(tColorRef color) {
  char text[kHexColorSize];
  // Upper-case hex in red, green, blue order: red 255, green 0, blue 16 gives "#FF0010".
  std::snprintf(text, sizeof text, "#%02X%02X%02X", RedOf(color), GreenOf(color), BlueOf(color));
  return text;
}

}  // namespace

// Members are built in their declaration order. That order lets m_Files read the moved-in options,
// and lets m_Journal and m_Settings take the clock, store and journal built before them.
// Reordering the fields in the class would hand them unbuilt members.
tHeadlessPlatform::tHeadlessPlatform(tOptions options)
    : m_Options(std::move(options)),
      m_Files(m_Options.m_DiscRoot),
      m_Journal(m_Clock, m_Options.m_pJournal),
      m_Store(m_Options.m_SettingsPath),
      m_Settings(m_Store, m_Journal) {}

tHeadlessPlatform::~tHeadlessPlatform() = default;

// Nothing waits for a reply: the box is recorded, reported with the dialog colours in force, and
// returns at once.
void tHeadlessPlatform::MessageBox(const std::string& caption, const std::string& text) {
  m_MessageBoxes.push_back({caption, text});
  Report(tEvent("message", {{"caption", caption}, {"text", text}, {"colors", DialogColorsName()}}));
  if (m_Options.m_EchoMessageBoxes) {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
  }
}

void tHeadlessPlatform::AskPassword(const tRect& screenRect, tPasswordQuestion& question) {
  std::optional<tScriptedAnswer> reply = TakeAnswer();
  // A hold with no live loop window has nothing to play its commands, so the question goes
  // straight on to Close.
  if (reply && reply->m_Hold) {
    if (m_pLoopWindow != nullptr && !m_pLoopWindow->IsDestroyed()) {
      HoldOpen(*m_pLoopWindow, screenRect, question);
    }
  } else if (reply && !reply->m_GiveUp) {
    // The script is written in UTF-8; the dialog's field holds the system's own code page.
    question.Reply(tCodePage::FromUtf8(reply->m_Text));
  }
  // No reply, or the script over while the question stood open: given up.
  question.Close();
  // Read after Close, so the record holds the dialog's end state. An unconfirmed question records
  // an empty answer even if text was typed.
  const bool confirmed = question.Confirmed();
  std::string answer = confirmed ? question.Typed() : std::string();
  m_PasswordQuestions.push_back({screenRect, question.Question(), confirmed, answer});
  Report(tEvent("dialog", {{"question", question.Question()}, {"answer", answer}}));
}

void tHeadlessPlatform::HoldOpen(tHeadlessWindow& window, const tRect& screenRect,
                                 tPasswordQuestion& question) {
  // The held question and its rect are swapped in and restored afterwards. A question asked while
  // another is held therefore takes the commands until it ends, and then the outer one is held
  // again.
  tPasswordQuestion* outer = std::exchange(m_pHeld, &question);
  tRect outerRect = std::exchange(m_HeldRect, screenRect);
  const std::vector<tScriptCommand>& commands = m_Options.m_Script.Commands();
  // This loop advances the same m_NextCommand as RunMessageLoop, so the loop resumes after the
  // commands the question used.
  while (!question.IsDone() && !window.IsDestroyed() && m_NextCommand < commands.size()) {
    Play(window, commands[m_NextCommand++]);
  }
  m_pHeld = outer;
  m_HeldRect = outerRect;
}

std::unique_ptr<tSoundDevice> tHeadlessPlatform::OpenSoundDevice() {
  if (m_Options.m_NoSoundDevice) {
    return nullptr;
  }
  // The device shares the virtual clock and m_SoundEvents, so its plays land in SoundEvents beside
  // the lines PlaySoundFile adds.
  return std::make_unique<tVirtualSoundDevice>(m_Clock, m_SoundEvents, &m_Journal);
}

void tHeadlessPlatform::PlaySoundFile(const std::string& windowsPath) {
  if (m_Options.m_NoSoundDevice) {
    return;
  }
  // Only a file the real machine would play is told as played.
  std::unique_ptr<tFile> file = m_Files.Open(windowsPath);
  tWaveFile wave;
  // A missing file, a wave that fails to read, or one CanHold refuses for its format and sample
  // count is dropped without a journal line.
  if (!file || wave.Read(*file) != tWaveFile::tResult::kOk ||
      !tSoundDevice::CanHold(wave.Format(), wave.Samples().size())) {
    return;
  }
  m_SoundEvents.push_back("sound file " + windowsPath);
  Report(tEvent("playsound", {{"file", windowsPath}}));
}

std::unique_ptr<tWindow> tHeadlessPlatform::CreateMainWindow(const std::string& title,
                                                             const tRect& rect,
                                                             tWindowHandler& handler) {
  return std::make_unique<tHeadlessWindow>(*this, title, rect, handler);
}

void tHeadlessPlatform::RunMessageLoop(tWindow& window) {
  auto* headless = dynamic_cast<tHeadlessWindow*>(&window);
  // A window of another kind gets no script played at all.
  if (headless == nullptr) {
    return;
  }
  tHeadlessWindow& live = *headless;
  // Saved and restored around the loop, so AskPassword can only hold a question open over a window
  // whose loop is running.
  tHeadlessWindow* outerLoop = std::exchange(m_pLoopWindow, &live);
  // What creation left waiting comes before the first command.
  FinishStep(live);
  const std::vector<tScriptCommand>& commands = m_Options.m_Script.Commands();
  // m_NextCommand is never reset, so a later loop continues where this one stopped.
  while (!live.IsDestroyed() && m_NextCommand < commands.size()) {
    Play(live, commands[m_NextCommand++]);
  }
  if (!live.IsDestroyed()) {
    // The script is over and the menu still runs: the desktop closes it. A menu that stays
    // after that is left as it is; nothing more would ever reach it.
    live.DeliverClose();
    // Delivers what the close left waiting, such as the window's destruction.
    FinishStep(live);
  }
  m_pLoopWindow = outerLoop;
}

bool tHeadlessPlatform::FindWindow(const std::string& title) {
  const std::vector<std::string>& others = m_Options.m_OtherWindows;
  if (std::find(others.begin(), others.end(), title) != others.end()) {
    return true;
  }
  return std::any_of(m_Windows.begin(), m_Windows.end(), [&](const tHeadlessWindow* window) {
    // Destroyed windows still in the list are skipped.
    return !window->IsDestroyed() && window->Title() == title;
  });
}

void tHeadlessPlatform::SetDialogColors(tColorRef background, tColorRef text) {
  m_DialogColors = tDialogColors{background, text};
}

bool tHeadlessPlatform::WinExec(const std::string& commandLine) {
  // Reported before any judgement, so every attempted start appears in the journal.
  Report(tEvent("exec", {{"command", commandLine}}));
  std::string program = tCommandLine(commandLine).Program();
  std::optional<tProgramKind> kind =
      KindOfProgram(program, JoinedProgram(program, m_CurrentFolder));
  // Native programs, unknown ones and ones told as missing give no kind and always count as
  // started. False comes only when wine is present but set to fail.
  bool throughWine = kind == tProgramKind::Windows || kind == tProgramKind::Dos;
  if (throughWine && m_Options.m_HasWine && m_Options.m_WineFails) {
    Report(tEvent("nostart", {{"command", commandLine}, {"reason", "wine-failed"}}));
    return false;
  }
  return true;
}

tStartCheck tHeadlessPlatform::CheckStart(const std::string& commandLine,
                                          const std::string& folder) {
  std::string program = tCommandLine(commandLine).Program();
  tStartCheck check = CheckProgram(program, JoinedProgram(program, folder));
  if (check != tStartCheck::Ready) {
    // A ready program adds no journal line.
    Report(tEvent("nostart", {{"command", commandLine}, {"reason", ReasonName(check)}}));
  }
  return check;
}

tStartCheck tHeadlessPlatform::CheckProgram(const std::string& program,
                                            const std::string& joined) const {
  const tToldProgram* told = TellsOf(program, joined);
  // A program told as missing counts as missing even when its file is on the disc.
  if (told != nullptr && told->second == tScriptCommand::kMissing) {
    return tStartCheck::Missing;
  }
  std::optional<tProgramKind> kind = KindOfProgram(program, joined);
  if (!kind) {
    // No kind: one of the machine's own programs, which starts.
    return tStartCheck::Ready;
  }
  return CheckProgramKind(*kind, m_Options.m_HasWine, m_Options.m_HasDosbox);
}

const tHeadlessPlatform::tToldProgram* tHeadlessPlatform::TellsOf(const std::string& program,
                                                                  const std::string& joined) const {
  const auto& programs = m_Options.m_Programs;
  // Searching from the back makes the last told entry win. A told "C:\GAMES\RUN.EXE" matches the
  // program "games\run.exe" by key.
  for (auto told = programs.rbegin(); told != programs.rend(); ++told) {
    std::string key = ProgramKey(told->first);
    if (key == ProgramKey(program) || key == ProgramKey(joined)) {
      return &*told;
    }
  }
  return nullptr;
}

std::optional<tProgramKind> tHeadlessPlatform::KindOfProgram(const std::string& program,
                                                             const std::string& joined) const {
  if (const tToldProgram* told = TellsOf(program, joined)) {
    static constexpr tProgramKind kKinds[] = {tProgramKind::Native, tProgramKind::Windows,
                                              tProgramKind::Dos, tProgramKind::Other};
    // The table is indexed by the told value in tVirtualProgram's order; kMissing is turned away
    // before the lookup.
    if (told->second == tScriptCommand::kMissing) {
      return std::nullopt;
    }
    return kKinds[told->second];
  }
  std::optional<std::string> file = m_Files.Resolve(joined);
  // A filesystem error gives no kind instead of throwing, as does a folder or any other file that
  // is not regular.
  std::error_code ignored;
  if (file && std::filesystem::is_regular_file(*file, ignored)) {
    return tProgramStarter::KindOfFile(*file);
  }
  return std::nullopt;
}

int32_t tHeadlessPlatform::ShellOpen(const std::string& path) {
  // The result is the one the last Shell command set, 42 until then.
  Report(tEvent("shell", {{"path", path}, {"result", int64_t{m_ShellResult}}}));
  return m_ShellResult;
}

bool tHeadlessPlatform::SetCurrentDirectory(const std::string& windowsPath) {
  bool ok = m_Files.IsFolder(windowsPath);
  Report(tEvent("chdir", {{"path", windowsPath}, {"ok", ok}}));
  if (ok) {
    // "." and "\" both mean the disc's root, stored as empty so that JoinedProgram leaves bare
    // names as they are. A failed change keeps the old folder.
    bool root = windowsPath == "." || windowsPath == "\\";
    m_CurrentFolder = root ? std::string() : windowsPath;
  }
  return ok;
}

void tHeadlessPlatform::WriteErrorLog(const char* path, const char* text) {
  // Reported before the write, so the journal holds the text whatever the file write does.
  Report(tEvent("log", {{"text", std::string(text)}}));
  tLogFile::Write(path, text);
}

std::optional<tHeadlessPlatform::tScriptedAnswer> tHeadlessPlatform::TakeAnswer() {
  if (m_Answers.empty()) {
    return std::nullopt;
  }
  tScriptedAnswer answer = std::move(m_Answers.front());
  m_Answers.pop_front();
  return answer;
}

void tHeadlessPlatform::AddWindow(tHeadlessWindow& window) {
  m_Windows.push_back(&window);
}

void tHeadlessPlatform::RemoveWindow(tHeadlessWindow& window) {
  // Removes every copy of the pointer from the list.
  std::erase(m_Windows, &window);
}

void tHeadlessPlatform::Play(tHeadlessWindow& window, const tScriptCommand& command) {
  using tKind = tScriptCommand::tKind;
  // While a question is held, it takes the commands it acts on. The rest, such as Tick, Wait,
  // Shell or Screenshot, go on below as usual.
  if (m_pHeld != nullptr && PlayOnQuestion(window, command)) {
    return;
  }
  switch (command.m_Kind) {
    case tKind::Tick:
      // Tick 4 is four 25 ms steps, each with its own FinishStep, for 100 ms in all. Wait 100 is
      // one jump with one FinishStep. Ticks stop early once the window is destroyed.
      for (int64_t tick = 0; tick < command.m_Number && !window.IsDestroyed(); ++tick) {
        Advance(window, kTickMs);
      }
      return;
    case tKind::Wait:
      Advance(window, static_cast<uint64_t>(command.m_Number));
      return;
    case tKind::Move:
      MovePointer(window, command.m_Point);
      window.DeliverMouseMove(command.m_Point);
      break;
    case tKind::Press:
      MovePointer(window, command.m_Point);
      window.DeliverButtonDown(command.m_Point);
      break;
    case tKind::Release:
      MovePointer(window, command.m_Point);
      window.DeliverButtonUp(command.m_Point);
      break;
    case tKind::Click:
      MovePointer(window, command.m_Point);
      window.DeliverButtonDown(command.m_Point);
      // Handles what the press posted before the release comes.
      FinishStep(window);
      window.DeliverButtonUp(command.m_Point);
      break;
    case tKind::Wheel:
      // The wheel is sent at the last pointer position, in the window's client coordinates.
      window.DeliverWheel(static_cast<int32_t>(command.m_Number), ClientPointer(window));
      break;
    case tKind::Key:
      window.DeliverKey(static_cast<uint32_t>(command.m_Number));
      break;
    case tKind::Type:
      // The menu's window takes keys, never characters.
      break;
    // Replies queue for the next AskPassword. Commands that return here skip FinishStep, so they
    // cost no idle pass.
    case tKind::Answer:
      m_Answers.push_back({false, command.m_Text});
      return;
    case tKind::GiveUp:
      m_Answers.push_back({true, {}});
      return;
    case tKind::Hold:
      m_Answers.push_back({false, {}, true});
      return;
    case tKind::Shell:
      m_ShellResult = static_cast<int32_t>(command.m_Number);
      return;
    case tKind::Screenshot:
      Screenshot(window, command.m_Text);
      return;
    case tKind::Close:
      window.DeliverClose();
      break;
    case tKind::Wine:
      // The number 0 means no wine, 1 means wine that works, and 2 means wine that is there but
      // fails.
      m_Options.m_HasWine = command.m_Number != 0;
      m_Options.m_WineFails = command.m_Number == 2;
      return;
    case tKind::Dosbox:
      m_Options.m_HasDosbox = command.m_Number != 0;
      return;
    case tKind::Program:
      // Appended, so it is the last told and wins in TellsOf.
      m_Options.m_Programs.emplace_back(
          command.m_Text, static_cast<tScriptCommand::tVirtualProgram>(command.m_Number));
      return;
  }
  // Reached only by the input commands, after their delivery.
  FinishStep(window);
}

bool tHeadlessPlatform::PlayOnQuestion(tHeadlessWindow& window, const tScriptCommand& command) {
  using tKind = tScriptCommand::tKind;
  // Called only while m_pHeld is set.
  tPasswordQuestion& question = *m_pHeld;
  switch (command.m_Kind) {
    case tKind::Move:
      // The window under the question takes no input while it stands.
      MovePointer(window, command.m_Point);
      break;
    case tKind::Wheel:
      break;
    case tKind::Press:
    case tKind::Release:
    case tKind::Click:
      PointerOnQuestion(window, command);
      break;
    case tKind::Key:
      question.KeyDown(static_cast<uint32_t>(command.m_Number), false);
      break;
    case tKind::Type:
      // Each byte of the text in the system code page goes in as one character.
      for (char character : tCodePage::FromUtf8(command.m_Text)) {
        question.Char(character);
      }
      break;
    case tKind::Answer:
      question.Reply(tCodePage::FromUtf8(command.m_Text));
      break;
    case tKind::GiveUp:
    case tKind::Close:
      question.Close();
      break;
    // False: the command is played as if no question stood.
    default:
      return false;
  }
  // The menu's window goes on with its posted messages, its painting and its timer meanwhile.
  FinishStep(window);
  return true;
}

void tHeadlessPlatform::PointerOnQuestion(const tHeadlessWindow& window,
                                          const tScriptCommand& command) {
  using tKind = tScriptCommand::tKind;
  MovePointer(window, command.m_Point);
  // The point relative to the dialog. For a window at (100, 50) and client point (20, 30), the
  // cursor is at (120, 80); with the held rect's corner at (110, 70), the question gets (10, 10).
  tPoint point{m_CursorPos.x - m_HeldRect.left, m_CursorPos.y - m_HeldRect.top};
  bool down = command.m_Kind == tKind::Press || command.m_Kind == tKind::Click;
  // Only a press on the question reaches it; a release goes to it wherever it is, as the button
  // it went down on holds the pointer until it comes up.
  if (down && m_HeldRect.Contains(m_CursorPos)) {
    m_pHeld->ButtonDown(point);
  }
  if (command.m_Kind != tKind::Press) {
    // Click sends down then up; Release sends only up.
    m_pHeld->ButtonUp(point);
  }
}

void tHeadlessPlatform::FinishStep(tHeadlessWindow& window) {
  // Posted messages go first, then the idle pass.
  window.DeliverWaiting();
  window.DeliverIdle();
}

void tHeadlessPlatform::Advance(tHeadlessWindow& window, uint64_t ms) {
  // The clock moves before delivery, so timers due by the new time fire in this step.
  m_Clock.Advance(ms);
  FinishStep(window);
}

void tHeadlessPlatform::MovePointer(const tHeadlessWindow& window, tPoint client) {
  tRect rect = window.WindowRect();
  m_CursorPos = {rect.left + client.x, rect.top + client.y};
}

tPoint tHeadlessPlatform::ClientPointer(const tHeadlessWindow& window) const {
  tRect rect = window.WindowRect();
  // The inverse of MovePointer: screen back to client by the window rect's corner.
  return {m_CursorPos.x - rect.left, m_CursorPos.y - rect.top};
}

void tHeadlessPlatform::Screenshot(const tHeadlessWindow& window, const std::string& path) {
  tSurface shot = window.Screenshot();
  // The question's dialog is painted in the colours in force and copied in at its screen rect,
  // moved by the window's corner.
  if (m_pHeld != nullptr) {
    // The question's window stands over the menu's on the screen.
    tPoint size = m_pHeld->Size();
    tSurface dialog(size.x, size.y);
    m_pHeld->Paint(dialog, m_DialogColors);
    tRect rect = window.WindowRect();
    tPoint at{m_HeldRect.left - rect.left, m_HeldRect.top - rect.top};
    shot.Copy({at.x, at.y, at.x + size.x, at.y + size.y}, dialog, 0, 0);
  }
  if (shot.WritePng(path)) {
    return;
  }
  // A failed write is kept for ScriptFailures and printed, and the script goes on.
  m_ScriptFailures.push_back("can't write the screenshot " + path);
  std::fprintf(stderr, "kaderon: %s\n", m_ScriptFailures.back().c_str());
  std::fflush(stderr);
}

std::string tHeadlessPlatform::DialogColorsName() const {
  if (!m_DialogColors) {
    return "default";
  }
  auto [background, text] = *m_DialogColors;
  if (background == kBlack && text == kWhite) {
    return "white-on-black";
  }
  // Text first, then background: a black background with white text is named "white-on-black",
  // while white text on black is "#FFFFFF-on-#000000" only when the order differs, e.g. black text
  // on white gives "#000000-on-#FFFFFF".
  return HexColor(text) + "-on-" + HexColor(background);
}
