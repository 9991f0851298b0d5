#ifndef TANDRIL_TOOLS_CASSETLIBRARY_H
#define TANDRIL_TOOLS_CASSETLIBRARY_H

#include "import/CIsolatedImport.h"
#include "json/IAssetSource.h"

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace irr
{
class IrrlichtDevice;
namespace scene
{
class IMesh;
}
} // namespace irr

namespace tandril::tools
{

//! The files of a JSON description, found relative to the JSON file's
//! folder: our own mesh records after a check, other meshes imported in a
//! child process (through Assimp, or the engine's loaders for B3D, X and
//! MS3D), images and sounds checked and embedded as they are, images in
//! formats the player does not decode converted to PNG.
class CAssetLibrary : public IAssetSource
{
public:
	//! embeddedTextures: the names of the textures the description embeds;
	//! an imported mesh's textures are bound to them by file name.
	//! progress receives a line for each large file.
	CAssetLibrary(const std::string& baseFolder, const std::set<std::string>& embeddedTextures, std::ostream& progress);
	~CAssetLibrary() override;

	CAssetLibrary(const CAssetLibrary&) = delete;
	CAssetLibrary& operator=(const CAssetLibrary&) = delete;

	std::vector<irr::u8> staticMesh(const std::string& path, const std::string& pointer) override;
	std::vector<irr::u8> embeddedFile(irr::s32 kind, const std::string& name, const json& entry,
		const std::string& pointer) override;
	std::string text(const std::string& path, const std::string& pointer) override;

	//! Notes about imported assets (textures that could not be bound).
	const std::vector<std::string>& getWarnings() const { return Warnings; }

	//! Every file asked for so far, as found from the working folder, also
	//! those missing or refused: a watcher waits for them to change.
	const std::set<std::string>& getFilesAskedFor() const { return FilesAskedFor; }

	//! Files larger than this get a progress line.
	static constexpr size_t ProgressThreshold = 1 << 20;

	//! The largest file of each kind that is read (pack's help text states them).
	static constexpr size_t MaxTextureSize = size_t(64) << 20;
	static constexpr size_t MaxSoundSize = size_t(256) << 20;
	static constexpr size_t MaxScriptSize = size_t(16) << 20;
	//! Mesh files to import, and mesh records (.tmesh, .tskin).
	static constexpr size_t MaxMeshFileSize = size_t(256) << 20;
	//! Embedded files of other kinds.
	static constexpr size_t MaxOtherFileSize = size_t(256) << 20;

private:
	//! The path as found from the working folder, noted as asked for.
	std::string resolve(const std::string& path);
	//! A regular file of at most limit bytes; what names its role in errors.
	std::vector<irr::u8> readFile(const std::string& path, const std::string& pointer, size_t limit,
		const std::string& what);
	irr::IrrlichtDevice* device();
	//! Points the materials' textures at the embedded textures of the same
	//! file name, or drops them.
	void bindTextures(irr::scene::IMesh* mesh, const std::string& asset, std::vector<std::string>& warnings);
	//! Formats the engine's own loaders keep (with their named animation
	//! ranges); Assimp imports every other.
	static bool isEngineFormat(const std::string& path);
	//! Imports a mesh file in a child process (CIsolatedImport) into a
	//! static or skinned record; throws CJsonError naming the asset.
	std::vector<irr::u8> importIsolated(const std::string& path, bool skinned, const std::string& pointer);
	//! The child's work for the engine's formats.
	bool engineImport(const std::string& resolved, const std::string& path, bool skinned, SImportResult& result,
		std::string& error);
	//! A texture in a format the player does not decode, as PNG; throws
	//! CJsonError naming it when it cannot be converted.
	std::vector<irr::u8> convertedTexture(const std::vector<irr::u8>& bytes, const std::string& name,
		const std::string& path, const std::string& pointer);
	std::vector<irr::u8> importSkinnedMesh(const std::string& path, const json& entry, const std::string& pointer);

	std::string BaseFolder;
	std::set<std::string> EmbeddedTextures;
	std::ostream& Progress;
	irr::IrrlichtDevice* Device = nullptr;
	std::vector<std::string> Warnings;
	std::set<std::string> FilesAskedFor;
	//! Imported static meshes by resolved path: a mesh used by many nodes
	//! is imported once.
	std::map<std::string, std::vector<irr::u8>> StaticMeshes;
};

} // namespace tandril::tools

#endif
