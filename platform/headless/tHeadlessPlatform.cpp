#include "platform/headless/tHeadlessPlatform.h"

#include <cstdio>

tHeadlessPlatform::tHeadlessPlatform(tOptions options)
    : m_Options(std::move(options)),
      m_Files(m_Options.m_DiscRoot),
      m_Settings(m_Options.m_SettingsPath) {}

void tHeadlessPlatform::MessageBox(const std::string& caption, const std::string& text) {
  m_MessageBoxes.push_back({caption, text});
  if (m_Options.m_EchoMessageBoxes) {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
  }
}
