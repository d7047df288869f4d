#pragma once

#include <string>
#include <vector>

#include "tools/demodisc/tDemoFile.h"

// The disc's catalogue and what its items start: the documents, and for every program a native
// stand-in that the launcher can start in its place.
class tDemoCatalogue {
 public:
  // The catalogue as its author writes it.
  static std::string PlainText();
  // Where a program's stand-in lies on the disc: its Windows path with slashes, in lower case,
  // without ".exe" (so demo\racer\racer.exe stands in as demo/racer/racer).
  static std::string NativeTwin(const std::string& windowsPath);

  // Adds the stored catalogue "_kd_data/pages.dat", the documents and the programs' stand-ins
  // to the files. False, with the reason, when the catalogue holds a byte that its stored form
  // can't carry.
  static bool Make(std::vector<tDemoFile>& files, std::string& error);

 private:
  static void AddDocuments(std::vector<tDemoFile>& files);
  static void AddPrograms(const std::string& plainText, std::vector<tDemoFile>& files);
};
