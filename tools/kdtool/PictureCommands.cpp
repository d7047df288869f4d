/*
 * Implements the picture commands over a headless platform rooted at the disc that holds the named
 * file. ShowBitmapInfo loads a tDib with the menu's messages collected rather than echoed. It
 * reads the header's colour count on its own and prints both as JSON. RenderPicture loads a
 * tDibStrip, or keeps a fresh one, sizes a tSurface to the whole picture or to one frame, and
 * draws onto it. It then has WriteWholeWith write the PNG so that the target is replaced whole.
 */
#include "tools/kdtool/PictureCommands.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "platform/headless/tHeadlessPlatform.h"
#include "platform/tFile.h"
#include "render/tDib.h"
#include "render/tDibStrip.h"
#include "render/tSurface.h"
#include "tools/kdtool/DiscPath.h"
#include "tools/kdtool/OutputFile.h"
#include "tools/kdtool/tJsonWriter.h"

namespace {

constexpr int kDone = EXIT_SUCCESS;
constexpr int kFailed = EXIT_FAILURE;

// Passing true echoes the menu's message boxes to standard error, as rendering does. Passing false
// only gathers them, as the info command does for its JSON.
tHeadlessPlatform::tOptions PlatformFor(const tDiscPath& source, bool echoMessageBoxes) {
  tHeadlessPlatform::tOptions options;
  options.m_DiscRoot = source.m_DiscRoot;
  options.m_EchoMessageBoxes = echoMessageBoxes;
  return options;
}

// The colour count the file's own information header declares; 0 when there is none to read.
uint32_t DeclaredColorCount(const tPlatform& platform, const std::string& path) {
  std::unique_ptr<tFile> file = platform.Files().Open(path);
  uint8_t headers[tDib::kFileHeaderSize + tDib::kHeaderSize];
  // Both headers must be read in full. A file that can't be opened or is shorter than both gives
  // 0.
  if (!file || file->Read(headers, sizeof headers) != sizeof headers) {
    return 0;
  }
  return tDib::HeaderColorCount(headers + tDib::kFileHeaderSize);
}

std::string InfoAsJson(const tDib& dib, bool ok, uint32_t colors,
                       const std::vector<tHeadlessPlatform::tMessageBoxRecord>& messages) {
  tJsonWriter json;
  json.BeginObject();
  json.Key("kind");
  json.String("bitmap");
  json.Key("ok");
  json.Bool(ok);
  json.Key("width");
  json.Number(dib.GetWidth());
  json.Key("height");
  json.Number(dib.GetHeight());
  json.Key("colors");
  json.Number(colors);
  json.Key("messages");
  json.BeginArray();
  for (const tHeadlessPlatform::tMessageBoxRecord& message : messages) {
    json.String(message.m_Text);
  }
  json.EndArray();
  json.EndObject();
  return json.Text();
}

// Loads the picture the request names as the menu would, its messages on standard error; a new
// picture when it names none.
bool LoadPicture(const tRenderRequest& request, tDibStrip& picture) {
  if (!request.m_File) {
    return true;
  }
  tDiscPath source = DiscPathOf(*request.m_File);
  tHeadlessPlatform platform(PlatformFor(source, true));
  // With --frames the picture is loaded as a strip of that many frames; otherwise it is loaded
  // whole.
  return request.m_Frames ? picture.LoadStrip(platform, source.m_Path, *request.m_Frames)
                          : picture.Load(platform, source.m_Path);
}

// The surface the picture (or one frame of it) fills; null when it can't be made.
std::unique_ptr<tSurface> SurfaceFor(const tRenderRequest& request, const tDibStrip& picture) {
  // This is integer division. For example, 100 rows in 3 frames gives frames 33 rows tall, while 2
  // rows in 3 frames gives 0, which is refused below.
  int32_t height = picture.GetHeight() / request.m_Frames.value_or(1);
  if (height <= 0 || picture.GetWidth() <= 0) {
    std::fprintf(stderr, "kdtool: a picture %d rows tall holds no row for each of %d frames\n",
                 picture.GetHeight(), request.m_Frames.value_or(1));
    return nullptr;
  }
  // A large declared size can make the surface allocation throw. The throw is caught and reported,
  // and the command fails instead.
  try {
    return std::make_unique<tSurface>(picture.GetWidth(), height);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "kdtool: a picture of %d by %d pixels is too large to draw\n",
                 picture.GetWidth(), height);
    return nullptr;
  }
}

int WritePicture(const tSurface& surface, const std::string& out) {
  int error = WriteWholeWith(out, [&surface](int, const std::string& path) {
    // errno is cleared first, so a failure that sets none is still reported, as EIO, and never as
    // 0.
    errno = 0;
    if (surface.WritePng(path)) {
      return 0;
    }
    return errno != 0 ? errno : EIO;
  });
  if (error != 0) {
    std::fprintf(stderr, "kdtool: can't write %s: %s\n", out.c_str(), std::strerror(error));
    return kFailed;
  }
  return kDone;
}

}  // namespace

int ShowBitmapInfo(const std::string& file) {
  tDiscPath source = DiscPathOf(file);
  tHeadlessPlatform platform(PlatformFor(source, false));
  tDib dib;
  bool ok = dib.Load(platform, source.m_Path);
  std::string json =
      InfoAsJson(dib, ok, DeclaredColorCount(platform, source.m_Path), platform.MessageBoxes());
  // The JSON is printed even for a failed load. Exit status 0 needs both the load and the print to
  // succeed.
  return PrintOut(json) && ok ? kDone : kFailed;
}

int RenderPicture(const tRenderRequest& request) {
  tDibStrip picture;
  if (!LoadPicture(request, picture)) {
    return kFailed;
  }
  std::unique_ptr<tSurface> surface = SurfaceFor(request, picture);
  if (!surface) {
    return kFailed;
  }
  if (request.m_Frames) {
    // The frame count and position are set before drawing, so the chosen frame lands at the
    // surface's top-left corner.
    picture.m_FrameCount = *request.m_Frames;
    picture.m_X = 0;
    picture.m_Y = 0;
    picture.DrawFrame(*surface, request.m_Frame);
  } else {
    picture.Draw(*surface, 0, 0);
  }
  return WritePicture(*surface, request.m_Out);
}
