/*
 * Serves byte buffers held in memory as an engine file archive. addFile records each name in a
 * sorted file list, and createAndOpenFile looks up a name or list index and wraps the matching
 * buffer in a memory read file. The archive holds a reference to the file system and owns the
 * list; the destructor releases both.
 */
#include "nodes/CMemoryFileArchive.h"

#include <IFileList.h>
#include <IReadFile.h>

namespace tandril
{

CMemoryFileArchive::CMemoryFileArchive(irr::io::IFileSystem* fileSystem, const irr::io::path& name,
	std::vector<irr::u8> bytes)
	: FileSystem(fileSystem), FileList(fileSystem->createEmptyFileList("", true, false))
{
	FileSystem->grab();
	addFile(name, std::move(bytes));
}

void CMemoryFileArchive::addFile(const irr::io::path& name, std::vector<irr::u8> bytes)
{
	// Sorting reorders the entries, so only the id (the buffer's position in Files when it was
	// added) links a list entry to its bytes.
	FileList->addItem(name, 0, irr::u32(bytes.size()), false, irr::u32(Files.size()));
	FileList->sort();
	Files.push_back(SFile{name, std::move(bytes)});
}

CMemoryFileArchive::~CMemoryFileArchive()
{
	FileList->drop();
	FileSystem->drop();
}

irr::io::IReadFile* CMemoryFileArchive::createAndOpenFile(const irr::io::path& filename)
{
	const irr::s32 index = FileList->findFile(filename);
	return index < 0 ? nullptr : createAndOpenFile(irr::u32(index));
}

irr::io::IReadFile* CMemoryFileArchive::createAndOpenFile(irr::u32 index)
{
	// Both the list index and the id it maps to are checked, so an out-of-range index yields null
	// rather than a read past Files.
	if (index >= FileList->getFileCount() || FileList->getID(index) >= Files.size())
		return nullptr;
	SFile& file = Files[FileList->getID(index)];
	return FileSystem->createMemoryReadFile(file.Bytes.data(), irr::s32(file.Bytes.size()), file.Name, false);
}

const irr::io::IFileList* CMemoryFileArchive::getFileList() const
{
	return FileList;
}

} // namespace tandril
