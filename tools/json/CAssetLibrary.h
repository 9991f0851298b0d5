#ifndef TANDRIL_TOOLS_CASSETLIBRARY_H
#define TANDRIL_TOOLS_CASSETLIBRARY_H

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
//! folder: our own mesh records as they are, other meshes imported through
//! the engine's loaders, images and sounds checked and embedded as they are.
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

	//! Files larger than this get a progress line.
	static constexpr size_t ProgressThreshold = 1 << 20;

private:
	std::string resolve(const std::string& path) const;
	std::vector<irr::u8> readFile(const std::string& path, const std::string& pointer);
	irr::IrrlichtDevice* device();
	//! Points the materials' textures at the embedded textures of the same
	//! file name, or drops them.
	void bindTextures(irr::scene::IMesh* mesh, const std::string& asset);
	std::vector<irr::u8> importSkinnedMesh(const std::string& path, const json& entry, const std::string& pointer);

	std::string BaseFolder;
	std::set<std::string> EmbeddedTextures;
	std::ostream& Progress;
	irr::IrrlichtDevice* Device = nullptr;
	std::vector<std::string> Warnings;
	//! Imported static meshes by resolved path: a mesh used by many nodes
	//! is imported once.
	std::map<std::string, std::vector<irr::u8>> StaticMeshes;
};

} // namespace tandril::tools

#endif
