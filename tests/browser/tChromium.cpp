/*
 * Starts a headless Chromium as a child process and talks to it over two pipes in its debugging
 * protocol, where each message is one JSON text ended by a NUL byte. Call sends a numbered request
 * and reads until the answer with that number arrives. Event messages read along the way are
 * stored in m_Events. WaitForEvent searches that store before reading more, and TakeEvents removes
 * one session's events from it. The destructor asks the browser to close, kills it after ten
 * seconds, and deletes its temporary profile folder.
 */
#include "tests/browser/tChromium.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

// The browser's ends of the pipes are fixed: it reads commands from descriptor 3 and writes
// answers to 4, as --remote-debugging-pipe expects.
constexpr int kBrowserReads = 3;
constexpr int kBrowserWrites = 4;
constexpr std::chrono::seconds kAnswerPatience{30};
constexpr std::chrono::seconds kClosePatience{10};

using tClock = std::chrono::steady_clock;

std::vector<std::string> Arguments(const std::string& profile) {
  return {tChromium::Program(),
          "--headless",
          "--no-sandbox",
          "--disable-gpu",
          "--disable-quic",
          "--no-first-run",
          "--disable-background-networking",
          "--disable-component-update",
          "--disable-sync",
          "--disable-dev-shm-usage",
          "--hide-scrollbars",
          "--force-color-profile=srgb",
          "--autoplay-policy=no-user-gesture-required",
          "--user-data-dir=" + profile,
          "--remote-debugging-pipe",
          "about:blank"};
}

// Above the descriptors the browser's end of the pipes goes to, so none is in another's way.
constexpr int kAside = 10;

// Copying each end to 10 or above first keeps one dup2 from closing the other end, for example
// when writes is itself 3. The copies made by F_DUPFD and dup2 have no close-on-exec flag, so 3
// and 4 survive execv while the original ends close.
[[noreturn]] void RunBrowser(const std::vector<std::string>& arguments, int reads, int writes) {
  ::dup2(::fcntl(reads, F_DUPFD, kAside), kBrowserReads);
  ::dup2(::fcntl(writes, F_DUPFD, kAside), kBrowserWrites);
  int quiet = ::open("/dev/null", O_WRONLY);
  ::dup2(quiet, STDOUT_FILENO);
  ::dup2(quiet, STDERR_FILENO);
  // Also closes the aside copies at 10 and above, so the browser holds only descriptors 0 to 4.
  for (int fd = kBrowserWrites + 1; fd < 1024; ++fd) {
    ::close(fd);
  }
  std::vector<char*> argv;
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

}  // namespace

// A non-empty KD_CHROMIUM names the program; an unset or empty one falls back to
// /usr/bin/chromium.
std::string tChromium::Program() {
  const char* program = std::getenv("KD_CHROMIUM");
  return program != nullptr && *program != '\0' ? program : "/usr/bin/chromium";
}

tChromium::tChromium() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kdchromium-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    return;
  }
  m_Profile = pattern;
  int toBrowser[2];
  int fromBrowser[2];
  // O_CLOEXEC keeps the parent's ends of both pipes out of the browser after exec.
  if (::pipe2(toBrowser, O_CLOEXEC) != 0 || ::pipe2(fromBrowser, O_CLOEXEC) != 0) {
    return;
  }
  std::vector<std::string> arguments = Arguments(m_Profile);
  m_Pid = ::fork();
  if (m_Pid == 0) {
    RunBrowser(arguments, toBrowser[0], fromBrowser[1]);
  }
  ::close(toBrowser[0]);
  ::close(fromBrowser[1]);
  m_ToBrowser = toBrowser[1];
  m_FromBrowser = fromBrowser[0];
  // A browser that is gone must not end the test with a broken pipe.
  ::signal(SIGPIPE, SIG_IGN);
}

tChromium::~tChromium() {
  if (m_Pid > 0) {
    // Polls every 20 ms for the browser to exit; after kClosePatience it is killed with SIGKILL
    // and reaped.
    Send({{"id", m_NextId++}, {"method", "Browser.close"}});
    tClock::time_point deadline = tClock::now() + kClosePatience;
    int status = 0;
    while (::waitpid(m_Pid, &status, WNOHANG) == 0) {
      if (tClock::now() > deadline) {
        ::kill(m_Pid, SIGKILL);
        ::waitpid(m_Pid, &status, 0);
        break;
      }
      ::usleep(20000);
    }
  }
  if (m_ToBrowser >= 0) {
    ::close(m_ToBrowser);
  }
  if (m_FromBrowser >= 0) {
    ::close(m_FromBrowser);
  }
  if (!m_Profile.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(m_Profile, ignored);
  }
}

bool tChromium::Send(const nlohmann::json& message) {
  // The loop resends what a partial write left over; any failed write gives false.
  std::string text = message.dump() + '\0';
  std::string_view rest = text;
  while (!rest.empty()) {
    ssize_t written = ::write(m_ToBrowser, rest.data(), rest.size());
    if (written <= 0) {
      return false;
    }
    rest.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

std::optional<nlohmann::json> tChromium::Receive(tClock::time_point deadline) {
  while (true) {
    // m_Pending holds bytes read past one message. For example, after reading "A\0B", A is
    // returned and B waits for its NUL. A malformed text parses to a discarded value instead of
    // throwing.
    size_t end = m_Pending.find('\0');
    if (end != std::string::npos) {
      std::string text = m_Pending.substr(0, end);
      m_Pending.erase(0, end + 1);
      return nlohmann::json::parse(text, nullptr, false);
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - tClock::now());
    pollfd ready{m_FromBrowser, POLLIN, 0};
    // Gives nullopt once the deadline has passed, or on a poll timeout or error; a read of zero or
    // less below does the same.
    if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
      return std::nullopt;
    }
    char buffer[65536];
    ssize_t count = ::read(m_FromBrowser, buffer, sizeof buffer);
    if (count <= 0) {
      return std::nullopt;
    }
    m_Pending.append(buffer, static_cast<size_t>(count));
  }
}

std::optional<nlohmann::json> tChromium::Call(const std::string& method, nlohmann::json params,
                                              const std::string& session) {
  // Each request gets a new id, so only its own answer ends the wait. Other messages that carry a
  // method are kept as events, and the rest are dropped.
  int id = m_NextId++;
  nlohmann::json message = {{"id", id}, {"method", method}, {"params", std::move(params)}};
  if (!session.empty()) {
    message["sessionId"] = session;
  }
  if (!Started() || !Send(message)) {
    return std::nullopt;
  }
  tClock::time_point deadline = tClock::now() + kAnswerPatience;
  while (std::optional<nlohmann::json> answer = Receive(deadline)) {
    if (answer->contains("id") && (*answer)["id"] == id) {
      if (answer->contains("error")) {
        // A protocol error is still returned as a value, an object holding only "error".
        return nlohmann::json{{"error", (*answer)["error"]}};
      }
      return answer->value("result", nlohmann::json::object());
    }
    if (answer->contains("method")) {
      m_Events.push_back(std::move(*answer));
    }
  }
  return std::nullopt;
}

std::optional<nlohmann::json> tChromium::WaitForEvent(const std::string& method,
                                                      const std::string& session,
                                                      std::chrono::milliseconds patience) {
  auto matches = [&](const nlohmann::json& event) {
    return event.value("method", "") == method && event.value("sessionId", "") == session;
  };
  // A matching event stays in m_Events after it is returned, until TakeEvents removes it.
  for (const nlohmann::json& event : m_Events) {
    if (matches(event)) {
      return event;
    }
  }
  tClock::time_point deadline = tClock::now() + patience;
  while (std::optional<nlohmann::json> message = Receive(deadline)) {
    if (!message->contains("method")) {
      continue;
    }
    m_Events.push_back(*message);
    if (matches(*message)) {
      return message;
    }
  }
  return std::nullopt;
}

// Splits the store by session id, keeping the order within both parts.
std::deque<nlohmann::json> tChromium::TakeEvents(const std::string& session) {
  std::deque<nlohmann::json> taken;
  std::deque<nlohmann::json> kept;
  for (nlohmann::json& event : m_Events) {
    (event.value("sessionId", "") == session ? taken : kept).push_back(std::move(event));
  }
  m_Events = std::move(kept);
  return taken;
}
