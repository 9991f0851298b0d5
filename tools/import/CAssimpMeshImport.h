#ifndef TANDRIL_TOOLS_CASSIMPMESHIMPORT_H
#define TANDRIL_TOOLS_CASSIMPMESHIMPORT_H

#include "import/CIsolatedImport.h"

#include <memory>
#include <set>
#include <string>

namespace irr
{
class IrrlichtDevice;
}

struct aiScene;
namespace Assimp
{
class Importer;
}

namespace tandril::tools
{

//! Imports a mesh file through Assimp into a document record: a static mesh
//! (node transformations applied) or a skinned mesh with its joints, weights
//! and animations, each animation a named range. Meant to run in the child
//! of CIsolatedImport: counts are checked against the caps before anything
//! is allocated for them, and every value before it enters the record.
class CAssimpMeshImport
{
public:
	//! Caps on what one file may hold.
	static constexpr unsigned MaxMeshes = 4096;
	static constexpr unsigned MaxVerticesPerBuffer = 65536;
	static constexpr unsigned MaxTotalVertices = 4u << 20;
	static constexpr unsigned MaxTotalFaces = 8u << 20;
	static constexpr unsigned MaxNodes = 65536;
	static constexpr unsigned MaxBones = 4096;
	static constexpr unsigned MaxWeights = 16u << 20;
	static constexpr unsigned MaxAnimations = 1024;
	static constexpr unsigned MaxKeys = 16u << 20;

	//! device: its driver holds stand-ins of the embedded textures, by name.
	CAssimpMeshImport(irr::IrrlichtDevice* device, const std::set<std::string>& embeddedTextures);
	~CAssimpMeshImport();

	CAssimpMeshImport(const CAssimpMeshImport&) = delete;
	CAssimpMeshImport& operator=(const CAssimpMeshImport&) = delete;

	//! False with error set when the file cannot be imported.
	bool importStatic(const std::string& path, SImportResult& result, std::string& error);
	bool importSkinned(const std::string& path, SImportResult& result, std::string& error);

	//! Whether Assimp reads files of this name's extension.
	static bool canRead(const std::string& path);

private:
	const aiScene* read(const std::string& path, unsigned flags, std::string& error);

	irr::IrrlichtDevice* Device;
	std::set<std::string> EmbeddedTextures;
	std::unique_ptr<Assimp::Importer> Importer;
};

} // namespace tandril::tools

#endif
