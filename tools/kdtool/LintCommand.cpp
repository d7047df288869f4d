/*
 * Checks a disc folder or disc image for what the menu would fail on or complain about, collecting
 * the findings in a tLintReport. LintDisc first makes sure the target is a directory or a readable
 * image. It then checks the catalogue the menu would choose and every fixed screen asset. The exit
 * code is 1 when the report holds an error, else 0, and 2 when there is nothing to check.
 */
#include "tools/kdtool/LintCommand.h"

#include <cstdio>
#include <filesystem>

#include "catalogue/Catalogue.h"
#include "tools/kdtool/tCatalogueLint.h"
#include "tools/kdtool/tCatalogueScan.h"
#include "tools/kdtool/tDiscFileCheck.h"
#include "tools/kdtool/tLintReport.h"

namespace {

constexpr int kClean = 0;
constexpr int kErrorsFound = 1;
constexpr int kNoFolder = 2;

// Paths are Windows paths on the disc, with backslashes.
constexpr char kCatalogue[] = "_kd_data\\pages.dat";
// The plain twin the menu reads instead of the stored catalogue when it is there.
std::string Twin() {
  return PlainTwinOf(kCatalogue);
}

enum class tAssetKind { kPicture, kSound, kVideo, kSoundTrack };

struct tAsset {
  const char* m_Path;
  const char* m_What;
  tAssetKind m_Kind;
};

// The files the menu's screen loads whatever the catalogue says.
constexpr tAsset kScreenAssets[] = {
    {"_kd_data\\main.bmp", "the background", tAssetKind::kPicture},
    {"_kd_data\\but_back.bmp", "the navigate button", tAssetKind::kPicture},
    {"_kd_data\\but_inst.bmp", "the install button", tAssetKind::kPicture},
    {"_kd_data\\but_strt.bmp", "the run button", tAssetKind::kPicture},
    {"_kd_data\\but_snd.bmp", "the sound switch", tAssetKind::kPicture},
    {"_kd_data\\but_exit.bmp", "the exit button", tAssetKind::kPicture},
    {"_kd_data\\orvel.bmp", "the publisher logo", tAssetKind::kPicture},
    {"_kd_data\\anim_03.bmp", "an animation", tAssetKind::kPicture},
    {"_kd_data\\anim_04.bmp", "an animation", tAssetKind::kPicture},
    {"_kd_data\\matrix_1.bmp", "an animation", tAssetKind::kPicture},
    {"_kd_data\\matrix_2.bmp", "an animation", tAssetKind::kPicture},
    {"_kd_data\\kd_anim.bmp", "an animation", tAssetKind::kPicture},
    {"_KD_Data\\pijl_up.bmp", "the item list's up arrow", tAssetKind::kPicture},
    {"_KD_Data\\pijl_dwn.bmp", "the item list's down arrow", tAssetKind::kPicture},
    {"_kd_data\\click.wav", "the click sound", tAssetKind::kSound},
    {"_kd_data\\link.wav", "the link sound", tAssetKind::kSound},
    {"_kd_data\\tune.wav", "the tune", tAssetKind::kSound},
    {"_kd_data\\badpass.wav", "the wrong-answer sound", tAssetKind::kSound},
    {"_KD_Data\\extro.wav", "the farewell sound", tAssetKind::kSound},
    {"_kd_data\\intro.avi", "the intro video", tAssetKind::kVideo},
    {"_kd_data\\intro.wav", "the intro video's sound track", tAssetKind::kSoundTrack},
};

// The asset's path is passed both as the file to check and as the name its findings are reported
// under.
void CheckAsset(tDiscFileCheck& files, const tAsset& asset) {
  switch (asset.m_Kind) {
    case tAssetKind::kPicture:
      files.Picture(asset.m_Path, asset.m_What, asset.m_Path);
      break;
    case tAssetKind::kSound:
      files.Sound(asset.m_Path, asset.m_What, asset.m_Path);
      break;
    case tAssetKind::kVideo:
      // Loads the sound track beside it too.
      files.Video(asset.m_Path, asset.m_What, asset.m_Path);
      break;
    case tAssetKind::kSoundTrack:
      files.Document(asset.m_Path, asset.m_What, asset.m_Path);
      break;
  }
}

// The file the menu reads its catalogue from: the plain twin when there is one (which a disc
// that ships must not have), else the stored file; empty when there is neither.
std::string ChooseCatalogue(tLintReport& report, const tDiscFileCheck& files) {
  bool stored = files.Exists(kCatalogue);
  // The twin is reported as an error but still returned, so the rest of the lint runs on the file
  // the menu would really read.
  if (files.Exists(Twin())) {
    report.Error(Twin(), std::string(stored ? "the plain twin is left beside the stored catalogue"
                                            : "the catalogue is there only in its plain form") +
                             ": the menu reads it and reminds of it in a message box at every "
                             "start; store it with \"kdtool catalogue scramble\" as " +
                             kCatalogue + " and take it off the disc");
    return Twin();
  }
  return stored ? kCatalogue : "";
}

void CheckCatalogue(tLintReport& report, tDiscFileCheck& files) {
  std::string chosen = ChooseCatalogue(report, files);
  std::string bytes;
  // A missing catalogue and one that ReadAll fails on (given kLongestCatalogue as its limit) both
  // get the message the menu shows when it can't open its data file.
  if (chosen.empty() || !files.Files().ReadAll(chosen, bytes, kLongestCatalogue)) {
    std::string path = chosen.empty() ? kCatalogue : chosen;
    report.Error(path, "the menu says \"failed to open data file " + path + "\"");
    return;
  }
  // Only the stored catalogue is descrambled; the plain twin is read as it is.
  bool descramble = chosen == kCatalogue;
  tCatalogueScan scan(report, chosen);
  scan.Read(bytes, descramble);
  // The scan reads the text first, and the lint then checks what it found against the files on the
  // disc.
  tCatalogueLint(report, files, scan).Run();
}

}  // namespace

int LintDisc(const std::string& folder) {
  std::error_code error;
  bool image = tDiscFiles::IsImageFile(folder);
  // The directory check's error code is ignored; a path that can't be queried counts as no folder.
  if (!image && !std::filesystem::is_directory(folder, error)) {
    std::fprintf(stderr, "kdtool: %s is no folder and no disc image\n", folder.c_str());
    return kNoFolder;
  }
  if (image) {
    // The image is opened here only for its error text, so a damaged image stops before any report
    // is started.
    std::string damage = tDiscFiles(folder).ImageError();
    if (!damage.empty()) {
      std::fprintf(stderr, "kdtool: the disc image %s can't be read: %s\n", folder.c_str(),
                   damage.c_str());
      return kNoFolder;
    }
  }
  tLintReport report;
  tDiscFileCheck files(report, folder);
  CheckCatalogue(report, files);
  // Screen assets are checked after the catalogue, whatever the catalogue check found.
  for (const tAsset& asset : kScreenAssets) {
    CheckAsset(files, asset);
  }
  std::fflush(stdout);
  return report.HasError() ? kErrorsFound : kClean;
}
