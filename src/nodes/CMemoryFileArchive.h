#ifndef TANDRIL_NODES_CMEMORYFILEARCHIVE_H
#define TANDRIL_NODES_CMEMORYFILEARCHIVE_H

#include <IFileArchive.h>
#include <IFileSystem.h>

#include <vector>

namespace tandril
{

//! A file archive holding one file in memory, so that engine loaders that
//! only take file names (the GUI environment's fonts) read bytes that never
//! touch the disk.
/** The files it opens read its own copy of the bytes: they must be dropped
before the archive. */
class CMemoryFileArchive : public irr::io::IFileArchive
{
public:
	//! The name should carry the extension that picks the engine's loader.
	CMemoryFileArchive(irr::io::IFileSystem* fileSystem, const irr::io::path& name, std::vector<irr::u8> bytes);
	~CMemoryFileArchive() override;

	irr::io::IReadFile* createAndOpenFile(const irr::io::path& filename) override;
	irr::io::IReadFile* createAndOpenFile(irr::u32 index) override;
	const irr::io::IFileList* getFileList() const override;

private:
	irr::io::IFileSystem* FileSystem;
	irr::io::IFileList* FileList;
	irr::io::path Name;
	std::vector<irr::u8> Bytes;
};

} // namespace tandril

#endif
