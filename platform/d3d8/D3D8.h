// The whole Direct3D 8 stand-in: include this one header.
#pragma once

#include "platform/d3d8/D3D8Types.h"
#include "platform/d3d8/D3DXFont.h"
#include "platform/d3d8/Direct3D8.h"
#include "platform/d3d8/Direct3DDevice8.h"
#include "platform/d3d8/Direct3DSurface8.h"
#include "platform/d3d8/Direct3DTexture8.h"
