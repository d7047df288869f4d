/*
 * Reads a catalogue file whole into memory and turns it into pages held in g_Pages. ReadWholeFile
 * fetches the bytes, then a tCatalogueReader tells its findings to a tPageBuilder, which appends
 * each finished page. LoadPages prefers the plain ".txt" twin when it can be opened and
 * descrambles only the stored form. FindPage searches the pages in file order, and FreePages
 * destroys them from the front before emptying the list.
 */
#include "catalogue/Catalogue.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "catalogue/tCatalogueReader.h"
#include "catalogue/tPageBuilder.h"
#include "platform/tCodePage.h"
#include "platform/tFile.h"
#include "platform/tPlatform.h"
#include "resources/Resources.h"

// LoadPages appends to this list and never clears it first, so loading twice keeps the pages of
// both loads.
std::vector<std::unique_ptr<tPage>> g_Pages;

namespace {

constexpr char kTwinExtension[] = ".txt";
// The number of characters PlainTwinOf cuts from the path, whatever its extension is; it matches
// the length of kTwinExtension.
constexpr size_t kExtensionLength = 4;
// The chunk read after the first whole read, used only when the file holds more than its stated
// size.
constexpr size_t kReadChunk = 4096;

// The builder appends pages as the reader tells findings; with descramble set the bytes are made
// plain in place, so the caller's buffer is changed.
void ReadPagesInPlace(char* bytes, size_t size, bool descramble,
                      std::vector<std::unique_ptr<tPage>>& pages) {
  tPageBuilder builder(pages);
  tCatalogueReader(builder).Read(bytes, size, descramble);
}

// A file's bytes, read whole.
struct tFileBytes {
  std::unique_ptr<char[]> m_pData;
  size_t m_Size = 0;
};

// The whole file, read in one go where its size is known; the buffer is not cleared first, the
// read fills it.
bool ReadWholeFile(tPlatform& platform, const std::string& path, tFileBytes& bytes) {
  std::unique_ptr<tFile> file = platform.Files().Open(path);
  if (!file) {
    return false;
  }
  uint64_t size = file->Size();
  // The size is checked before anything is allocated, so an oversized file fails without a buffer
  // of its size.
  if (size > kLongestCatalogue) {
    return false;
  }
  size_t capacity = static_cast<size_t>(size);
  bytes.m_pData.reset(new char[capacity]);
  // Read may return fewer bytes than were asked for; m_Size keeps only what was read.
  bytes.m_Size = file->Read(bytes.m_pData.get(), capacity);
  // A file that grew while it was read is read to its end, up to the longest a catalogue is.
  char more[kReadChunk];
  while (size_t extra = file->Read(more, sizeof more)) {
    // Written as a subtraction so the check can't overflow; m_Size never exceeds kLongestCatalogue
    // here, so the subtraction can't wrap either.
    if (extra > kLongestCatalogue - bytes.m_Size) {
      return false;
    }
    if (bytes.m_Size + extra > capacity) {
      // The buffer at least doubles: with capacity 1000, 1000 bytes held and 4096 more, max(2000,
      // 5096) gives 5096.
      capacity = std::max(2 * capacity, bytes.m_Size + extra);
      std::unique_ptr<char[]> grown(new char[capacity]);
      std::memcpy(grown.get(), bytes.m_pData.get(), bytes.m_Size);
      bytes.m_pData = std::move(grown);
    }
    std::memcpy(bytes.m_pData.get() + bytes.m_Size, more, extra);
    bytes.m_Size += extra;
  }
  return true;
}

}  // namespace

std::string PlainTwinOf(const std::string& path) {
  // For example "menu.dat" becomes "menu.txt"; a path shorter than four characters becomes just
  // ".txt".
  return (path.size() >= kExtensionLength ? path.substr(0, path.size() - kExtensionLength) : "") +
         kTwinExtension;
}

void ScrambleBytes(std::string& bytes) {
  // Descramble is its own inverse, so the same call both scrambles and descrambles.
  tCatalogueReader::Descramble(bytes.data(), bytes.data() + bytes.size());
}

void ReadPages(std::string_view fileBytes, bool descramble,
               std::vector<std::unique_ptr<tPage>>& pages) {
  // A copy is needed because the reader descrambles in place and the view is read-only.
  std::string bytes(fileBytes);
  ReadPagesInPlace(bytes.data(), bytes.size(), descramble, pages);
}

bool LoadPages(tPlatform& platform, const std::string& path) {
  std::string twin = PlainTwinOf(path);
  // When the twin can be opened, the message box is shown on every load, and the twin is then read
  // as plain text.
  bool useTwin = platform.Files().CanOpen(twin);
  if (useTwin) {
    platform.MessageBox(g_AppTitle,
                        "The file " + twin +
                            " was found, and used. The '.txt' extension is used for development "
                            "of the datafile.\nIf the file is complete, encrypt it with the "
                            "inhouse tool, and rename to " +
                            path + "\nDon't supply the unprotected " + twin +
                            " file on the release version.");
  }
  const std::string& chosen = useTwin ? twin : path;
  tFileBytes bytes;
  if (!ReadWholeFile(platform, chosen, bytes)) {
    platform.MessageBox(g_AppTitle, "failed to open data file " + chosen);
    return false;
  }
  ReadPagesInPlace(bytes.m_pData.get(), bytes.m_Size, !useTwin, g_Pages);
  return true;
}

tPage* FindPage(std::string_view id) {
  for (const std::unique_ptr<tPage>& page : g_Pages) {
    // The first match wins; a later page with the same id, in any letter case, is never found.
    if (tCodePage::EqualNoCase(page->m_Id, id)) {
      return page.get();
    }
  }
  return nullptr;
}

void FreePages() {
  for (std::unique_ptr<tPage>& page : g_Pages) {
    page.reset();
  }
  g_Pages.clear();
}
