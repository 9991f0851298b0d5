#include "nodes/CMemoryFileArchive.h"

#include <IFileList.h>
#include <IReadFile.h>

namespace tandril
{

CMemoryFileArchive::CMemoryFileArchive(irr::io::IFileSystem* fileSystem, const irr::io::path& name,
	std::vector<irr::u8> bytes)
	: FileSystem(fileSystem), FileList(fileSystem->createEmptyFileList("", true, false)), Name(name),
	  Bytes(std::move(bytes))
{
	FileSystem->grab();
	FileList->addItem(Name, 0, irr::u32(Bytes.size()), false, 0);
	FileList->sort();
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
	if (index >= FileList->getFileCount())
		return nullptr;
	return FileSystem->createMemoryReadFile(Bytes.data(), irr::s32(Bytes.size()), Name, false);
}

const irr::io::IFileList* CMemoryFileArchive::getFileList() const
{
	return FileList;
}

} // namespace tandril
