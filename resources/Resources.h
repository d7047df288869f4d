#pragma once

// The application title: the window's title and the caption of every message box.
inline constexpr char g_AppTitle[] = "KaderonCD";
