#include "tools/kdtool/DiscPath.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "platform/tDiscFiles.h"

namespace {

bool IsDriveLetter(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// The disc's path reader drops a leading drive letter and never climbs above its root, so a
// relative host path such as "../disc/_kd_data/pages.dat" would name another file there.
bool ReadsOtherwiseOnDisc(std::string_view path) {
  if (IsDriveLetter(path)) {
    return true;
  }
  int depth = 0;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = std::min(path.find_first_of("\\/", start), path.size());
    std::string_view part = path.substr(start, end - start);
    if (part == "..") {
      if (--depth < 0) {
        return true;
      }
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
    start = end + 1;
  }
  return false;
}

}  // namespace

tDiscPath DiscPathOf(const std::string& file) {
  // The first colon after which the part before it is an image file splits the two; a drive
  // letter's colon comes too early to count.
  for (size_t colon = file.find(':', 2); colon != std::string::npos;
       colon = file.find(':', colon + 1)) {
    std::string image = file.substr(0, colon);
    if (tDiscFiles::IsImageFile(image)) {
      return {image, file.substr(colon + 1)};
    }
  }
  if (!file.empty() && file[0] == '/') {
    return {"/", file};
  }
  if (ReadsOtherwiseOnDisc(file)) {
    std::error_code error;
    std::filesystem::path here = std::filesystem::current_path(error);
    if (!error) {
      return {"/", (here / file).string()};
    }
  }
  return {".", file};
}
