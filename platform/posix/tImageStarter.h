#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tDiscFiles.h"

// What starting programs and opening documents needs on a disc kept as an image: real files.
// The folder that holds a program or a document is copied, with everything below it, into the
// image's cache folder (tDiscExtractor::CacheFolder), disc paths kept, and the program starts
// there exactly as it starts on a disc folder. The disc's current directory is the matching
// folder of the cache.
class tImageStarter {
 public:
  // Told true before an extraction that takes a while and false after it.
  using tBusy = std::function<void(bool busy)>;
  // An extraction that takes longer than this shows that the menu is busy.
  static constexpr int kBusyAfterMs = 500;

  // disc: the image's disc; ownFolder: the running program's folder, whose programs are never
  // taken from the disc.
  tImageStarter(tDiscFiles disc, std::string ownFolder);

  const std::string& CacheRoot() const { return m_CacheRoot; }
  const std::string& ImagePath() const { return m_Disc.Root(); }
  // The disc of the cache folder, where a path from the disc's root is found after extraction.
  tDiscFiles CacheFiles() const { return tDiscFiles(m_CacheRoot); }

  // Makes the image's folder that the Windows path names (from the disc's current directory)
  // the current directory: its folder in the cache, made when missing. False when the image has
  // no such folder, or the cache folder can't be made or entered.
  bool ChangeDirectory(std::string_view windowsPath);
  // Takes the process's current directory, when it lies in the cache folder, for the disc's
  // (a program started by the menu begins where the menu was).
  void FollowCurrentDirectory();
  // The variable of the environment that tells programs the menu starts which image it runs on.
  static constexpr char kImageVariable[] = "KADERONCD_IMAGE";
  // Gets the program that the command line names ready to start: when it is on the image, its
  // folder is extracted. The current directory is the cache's copy of the disc's afterwards.
  // False, with the message to show in error, when the extraction failed.
  bool PrepareProgram(const std::string& program, const tBusy& busy, std::string& error);
  // The same for a document named by its Windows path, and the folder it lies in.
  bool PrepareDocument(std::string_view path, const tBusy& busy, std::string& error);

 private:
  // The disc folder (components below the root) that a Windows path names from the current one.
  std::vector<std::string> FromCurrent(std::string_view windowsPath) const;
  std::string HostFolder(const std::vector<std::string>& components) const;
  static std::string WindowsPath(const std::vector<std::string>& components);
  bool EnterCurrent();
  bool HasOnDisc(const std::vector<std::string>& folder, const std::string& name) const;
  bool ExtractFolder(const std::vector<std::string>& folder, const std::string& what,
                     const tBusy& busy, std::string& error);

  tDiscFiles m_Disc;
  std::string m_OwnFolder;
  std::string m_CacheRoot;
  std::vector<std::string> m_Current;
};
