#ifndef TANDRIL_TOOLS_CCONFINEDIOSYSTEM_H
#define TANDRIL_TOOLS_CCONFINEDIOSYSTEM_H

#include "import/CAssetFolder.h"

#include <assimp/DefaultIOSystem.h>

#include <string>

namespace tandril::tools
{

//! Assimp's file access for one asset, confined to the asset's folder:
//! every file the importer opens or asks about (the asset, glTF buffers,
//! OBJ material libraries, the external files of other formats) must pass
//! the folder's rule, and a FIFO or device is never opened in a way that
//! could block.
class CConfinedIOSystem : public Assimp::DefaultIOSystem
{
public:
	//! asset: the path of the file being imported, as it is passed to Assimp.
	explicit CConfinedIOSystem(const std::string& asset);

	bool Exists(const char* file) const override;
	Assimp::IOStream* Open(const char* file, const char* mode) override;

	const CAssetFolder& folder() const { return Folder; }

private:
	CAssetFolder Folder;
};

} // namespace tandril::tools

#endif
