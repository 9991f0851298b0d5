#ifndef TANDRIL_TOOLS_CCONFINEDARCHIVE_H
#define TANDRIL_TOOLS_CCONFINEDARCHIVE_H

#include "import/CAssetFolder.h"

#include <IFileArchive.h>
#include <IFileSystem.h>

#include <string>

namespace tandril::tools
{

//! The engine's file access while it imports one asset, confined as the
//! Assimp import is: added first to the engine's file system, it answers
//! every file a mesh loader opens (the asset, its textures), so that only
//! files the asset's folder allows are read and a FIFO or device is never
//! opened in a way that could block. A file refused reads as empty.
class CConfinedArchive : public irr::io::IFileArchive
{
public:
	CConfinedArchive(irr::io::IFileSystem* files, const std::string& asset);
	~CConfinedArchive() override;

	CConfinedArchive(const CConfinedArchive&) = delete;
	CConfinedArchive& operator=(const CConfinedArchive&) = delete;

	irr::io::IReadFile* createAndOpenFile(const irr::io::path& filename) override;
	irr::io::IReadFile* createAndOpenFile(irr::u32 index) override;
	//! Empty: whether a file exists is the system's to say, which asks without opening.
	const irr::io::IFileList* getFileList() const override;

	const CAssetFolder& folder() const { return Folder; }

private:
	CAssetFolder Folder;
	irr::io::IFileList* Listed;
};

} // namespace tandril::tools

#endif
