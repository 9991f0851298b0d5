// The few D3DX 8 declarations the engine's Direct3D 8 driver uses; MinGW-w64
// has no D3DX 8. Its shader assembler is reached through D3DX 9's, which
// reads the same shader assembly and hands back buffers of the same layout.
#ifndef TANDRIL_WINDOWS_D3DX8CORE_H
#define TANDRIL_WINDOWS_D3DX8CORE_H

#include <d3d8.h>

#define D3DXASM_DEBUG 1

struct ID3DXBuffer : public IUnknown
{
	virtual void* STDMETHODCALLTYPE GetBufferPointer() = 0;
	virtual DWORD STDMETHODCALLTYPE GetBufferSize() = 0;
};
typedef ID3DXBuffer* LPD3DXBUFFER;

// D3DX 9's assembler under a name of its own, so that the D3DX 8 form below
// can keep the usual one.
extern "C" HRESULT WINAPI tandrilD3DX9AssembleShader(const char* source, UINT length, const void* defines,
	void* include, DWORD flags, ID3DXBuffer** shader, ID3DXBuffer** errors) __asm__("D3DXAssembleShader");

inline HRESULT D3DXAssembleShader(const void* source, UINT length, DWORD flags, ID3DXBuffer** constants,
	ID3DXBuffer** shader, ID3DXBuffer** errors)
{
	if (constants)
		*constants = 0;
	return tandrilD3DX9AssembleShader(static_cast<const char*>(source), length, 0, 0, flags, shader, errors);
}

#endif
