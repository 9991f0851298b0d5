// libFuzzer target for mesh import as pack runs it: the file goes to the
// Assimp import in a child process, and what comes back must pass the
// record check. The first byte
// picks the file's extension (low seven bits) and the skinned import (high bit);
// the rest is the content.
#include "import/CAssimpMeshImport.h"
#include "import/CIsolatedImport.h"
#include "import/CMeshRecordCheck.h"

#include <irrlicht.h>

#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <set>
#include <string>
#include <unistd.h>

using namespace tandril::tools;

namespace
{

const char* const Extensions[] = {".obj", ".ply", ".stl", ".gltf", ".glb", ".off", ".3ds", ".dae", ".fbx", ".x"};

irr::IrrlichtDevice* device()
{
	static irr::IrrlichtDevice* created = [] {
		irr::SIrrlichtCreationParameters params;
		params.DriverType = irr::video::EDT_NULL;
		params.LoggingLevel = irr::ELL_NONE;
		return irr::createDeviceEx(params);
	}();
	return created;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size < 1 || !device())
		return 0;
	const std::string path = "/tmp/tandril-fuzz-import-" + std::to_string(getpid())
		+ Extensions[(data[0] & 0x7F) % (sizeof(Extensions) / sizeof(Extensions[0]))];
	const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
	if (fd < 0)
		return 0;
	const bool written = write(fd, data + 1, size - 1) == ssize_t(size - 1);
	close(fd);
	const bool skinned = (data[0] & 0x80) != 0;
	SImportResult result;
	std::string error;
	if (written
		&& CIsolatedImport::run(
			[&](SImportResult& r, std::string& e) {
				CAssimpMeshImport importer(device(), {});
				return skinned ? importer.importSkinned(path, r, e) : importer.importStatic(path, r, e);
			},
			size_t(64) << 20, result, error))
	{
		const bool whole = skinned ? CMeshRecordCheck::isSkinnedMesh(device(), result.Record)
								   : CMeshRecordCheck::isStaticMesh(device(), result.Record);
		if (!whole)
			__builtin_trap();
	}
	else if (error.empty())
	{
		__builtin_trap();
	}
	unlink(path.c_str());
	return 0;
}
