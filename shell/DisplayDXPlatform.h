// The window and Direct3D stand-ins together, for the display's own .cpp
// files.  Both declare RECT and POINT with the same layout; the Windows one
// comes first and the Direct3D one is told to reuse it.
#pragma once

#include "platform/win32/Win32.h"
#ifndef KX_WIN_RECT_POINT_DEFINED
#define KX_WIN_RECT_POINT_DEFINED
#endif
#include "platform/d3d8/D3D8.h"

#include "shell/DisplayDX.h"

namespace ts {

// The present parameters of one attempt.
struct DisplayDX::PresentParams {
    D3DPRESENT_PARAMETERS p{};
};

// Direct3D format name as the log writes it.
const char* PresentFormatName(D3DFORMAT format);

}  // namespace ts
