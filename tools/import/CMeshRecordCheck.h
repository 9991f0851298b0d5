#ifndef TANDRIL_TOOLS_CMESHRECORDCHECK_H
#define TANDRIL_TOOLS_CMESHRECORDCHECK_H

#include <irrTypes.h>

#include <vector>

namespace irr
{
class IrrlichtDevice;
}

namespace tandril
{
class CVornSkinnedMesh;
}

namespace tandril::tools
{

//! Checks a mesh record before pack stores it: the player's reader reads it
//! and the writer writes what was read; only a record that comes back byte
//! for byte is taken. A damaged frame, a stray chunk, an index past the
//! vertices or a texture the device does not know all fail the check.
class CMeshRecordCheck
{
public:
	//! A static mesh record (the content of a mesh node's chunk 14). device:
	//! one whose driver holds the textures the record may name.
	static bool isStaticMesh(irr::IrrlichtDevice* device, const std::vector<irr::u8>& record);
	//! A skinned mesh record (the content of an embedded mesh file).
	static bool isSkinnedMesh(irr::IrrlichtDevice* device, const std::vector<irr::u8>& record);
	//! The skinned mesh of a record that passes the check, or null; the
	//! caller holds the one reference.
	static CVornSkinnedMesh* readSkinnedMesh(irr::IrrlichtDevice* device, const std::vector<irr::u8>& record);
};

} // namespace tandril::tools

#endif
