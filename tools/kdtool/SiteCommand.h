#pragma once

#include <string>

// What "kdtool site" is asked for.
struct tSiteRequest {
  std::string m_Disc;
  std::string m_Out;
  // Where the disc's files are published; empty when they are not.
  std::string m_FilesUrl;
  bool m_Force = false;
  bool m_Quiet = false;
};

// Writes the disc's menu as a static web site; the exit status.
int WriteSite(const tSiteRequest& request);
