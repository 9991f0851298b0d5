// The D3DX 8 texture declarations the engine's Direct3D 8 driver names.
// Its mipmaps are made by the engine itself, so no D3DX function is needed.
#ifndef TANDRIL_WINDOWS_D3DX8TEX_H
#define TANDRIL_WINDOWS_D3DX8TEX_H

#include "d3dx8core.h"

#define D3DX_DEFAULT ((UINT)-1)

#endif
