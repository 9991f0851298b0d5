#ifndef TANDRIL_NODES_CMEMORYFILEARCHIVE_H
#define TANDRIL_NODES_CMEMORYFILEARCHIVE_H

#include <IFileArchive.h>
#include <IFileSystem.h>

#include <vector>

namespace tandril
{

//! A file archive holding files in memory, so that engine loaders that only
//! take file names (the GUI environment's fonts and the textures they name)
//! read bytes that never touch the disk.
/** The files it opens read its own copy of the bytes: they must be dropped
before the archive. */
class CMemoryFileArchive : public irr::io::IFileArchive
{
public:
	//! A name should carry the extension that picks the engine's loader.
	CMemoryFileArchive(irr::io::IFileSystem* fileSystem, const irr::io::path& name, std::vector<irr::u8> bytes);
	//! Adds another file.
	void addFile(const irr::io::path& name, std::vector<irr::u8> bytes);
	~CMemoryFileArchive() override;

	irr::io::IReadFile* createAndOpenFile(const irr::io::path& filename) override;
	irr::io::IReadFile* createAndOpenFile(irr::u32 index) override;
	const irr::io::IFileList* getFileList() const override;

private:
	irr::io::IFileSystem* FileSystem;
	irr::io::IFileList* FileList;
	struct SFile
	{
		irr::io::path Name;
		std::vector<irr::u8> Bytes;
	};
	//! In the order added; the file list's ids index it.
	std::vector<SFile> Files;
};

} // namespace tandril

#endif
