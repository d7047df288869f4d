#pragma once

#include <string>

// A host file as the disc's path reader is handed it: the disc folder and the path below it.
struct tDiscPath {
  std::string m_DiscRoot;
  std::string m_Path;
};

// A host path is read from the root of the machine when it is absolute, else from the current
// folder. It is handed on as it was given, so the menu's messages show it as the user wrote it,
// unless the disc's reader would find another file by it; then it goes as an absolute path.
//
// IMAGE:PATH names the file at the Windows path PATH inside the disc image IMAGE (an ISO 9660
// image, a raw CD image or its cue sheet, told by its content).
tDiscPath DiscPathOf(const std::string& file);
