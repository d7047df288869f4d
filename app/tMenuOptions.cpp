#include "app/tMenuOptions.h"

#include <cstdio>

#include "platform/tDisplayMode.h"

namespace {

constexpr char kEndOfOptions[] = "--";
constexpr int32_t kLargestScreenSide = 65535;

using tOutcome = tMenuOptions::tOutcome;

bool ParseScreen(const std::string& text, tPoint& screen) {
  int width = 0;
  int height = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &tail) != 2 || width <= 0 ||
      height <= 0 || width > kLargestScreenSide || height > kLargestScreenSide) {
    return false;
  }
  screen = {width, height};
  return true;
}

bool ParseScale(const std::string& text, int32_t& scale) {
  if (text == "auto") {
    scale = tDisplayMode::kAutoScale;
    return true;
  }
  if (text.size() != 1 || text[0] < '1' || text[0] > '0' + tDisplayMode::kLargestScale) {
    return false;
  }
  scale = text[0] - '0';
  return true;
}

// A word that is no option: the page to start on. "-" alone and the empty word are pages too.
bool IsPageWord(const std::string& word) {
  return word.size() < 2 || word[0] != '-';
}

// An option that takes the word after it as its value.
bool TakesValue(const std::string& option) {
  return option == "-C" || option == "--disc" || option == "--settings" || option == "--scale" ||
         option == "--script" || option == "--journal" || option == "--screen" ||
         option == "--window" || option == "--log";
}

// Applies an option with its value; false, with why in error, when the value is bad.
bool ApplyValue(const std::string& option, const std::string& value, tMenuOptions& options,
                std::string& error) {
  if (option == "-C" || option == "--disc") {
    options.m_Disc = value;
  } else if (option == "--settings") {
    options.m_Settings = value;
  } else if (option == "--scale") {
    int32_t scale = 1;
    if (!ParseScale(value, scale)) {
      error = "--scale wants 1, 2, 3, 4 or auto, not '" + value + "'";
      return false;
    }
    options.m_Display.m_Scale = scale;
  } else {
    options.m_HeadlessOnly = option;
    if (option == "--script") {
      options.m_Script = value;
    } else if (option == "--journal") {
      options.m_Journal = value;
    } else if (option == "--window") {
      options.m_Windows.push_back(value);
    } else if (option == "--log") {
      options.m_Log = value;
    } else if (!ParseScreen(value, options.m_Screen)) {
      error = "--screen wants WIDTHxHEIGHT, such as 1024x768, not '" + value + "'";
      return false;
    }
  }
  return true;
}

// Applies an option without a value; false, with why in error, when there is no such option.
bool ApplyFlag(const std::string& option, tMenuOptions& options, std::string& error) {
  if (option == "--fullscreen") {
    options.m_Display.m_FullScreen = true;
  } else if (option == "--headless") {
    options.m_Headless = true;
  } else if (option == "--no-audio") {
    options.m_NoAudio = true;
    options.m_HeadlessOnly = option;
  } else {
    error = "unknown option " + option;
    return false;
  }
  return true;
}

}  // namespace

tOutcome tMenuOptions::Parse(const std::vector<std::string>& arguments, tMenuOptions& options,
                             std::string& error) {
  size_t i = 0;
  for (; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    if (IsPageWord(word)) {
      break;
    }
    if (word == kEndOfOptions) {
      ++i;
      break;
    }
    if (word == "--help") {
      return tOutcome::Help;
    }
    if (word == "--version") {
      return tOutcome::Version;
    }
    if (TakesValue(word)) {
      if (i + 1 >= arguments.size()) {
        error = "option " + word + " needs a value";
        return tOutcome::Bad;
      }
      if (!ApplyValue(word, arguments[++i], options, error)) {
        return tOutcome::Bad;
      }
    } else if (!ApplyFlag(word, options, error)) {
      return tOutcome::Bad;
    }
  }
  // The first word left names the page; the rest are ignored, unread.
  if (i < arguments.size()) {
    options.m_StartPage = arguments[i];
  }
  if (!options.m_HeadlessOnly.empty() && !options.m_Headless) {
    error = options.m_HeadlessOnly + " is for headless runs: add --headless";
    return tOutcome::Bad;
  }
  return tOutcome::Run;
}
