#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The picture commands of kdtool. Each takes host paths, reports on standard error and returns
// the process's exit code: 0 done, 1 failed.

// Loads the bitmap file as the menu loads a picture and prints what came of it as JSON: its size
// afterwards, the colour count its header declares and the menu's messages.
int ShowBitmapInfo(const std::string& file);

struct tRenderRequest {
  // The bitmap file; none: a newly made picture.
  std::optional<std::string> m_File;
  std::string m_Out;
  // The picture as a strip of this many frames, of which m_Frame is drawn; none: all of it.
  std::optional<int32_t> m_Frames;
  int32_t m_Frame = 0;
};

// Draws the picture (or one frame of it) as the menu draws it onto a black surface of its size
// and writes that as a PNG file, whole or not at all.
int RenderPicture(const tRenderRequest& request);
