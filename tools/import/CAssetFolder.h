#ifndef TANDRIL_TOOLS_CASSETFOLDER_H
#define TANDRIL_TOOLS_CASSETFOLDER_H

#include <string>

namespace tandril::tools
{

//! The files an asset may make an importer read: regular files inside the
//! asset's own folder, reached without climbing out of it, by an absolute
//! path or through a symbolic link leading out. The first reference refused
//! is kept, to fail the import whatever the importer made of the file it
//! did not get.
class CAssetFolder
{
public:
	//! asset: the path of the file being imported, as the importer is given it.
	explicit CAssetFolder(const std::string& asset);

	//! Whether the importer may read path, formed as importers form it (the
	//! reference joined to the asset's folder); a missing file passes, as
	//! the importer then finds nothing there.
	bool allows(const std::string& path) const;
	//! Whether the file open as descriptor (for path) is a regular file
	//! inside the folder, links on the way followed as they were at opening.
	bool allowsOpened(int descriptor, const std::string& path) const;
	//! The same for a reference the asset makes without it being read (a
	//! texture), relative to the asset's folder; "data:" URIs and embedded
	//! textures ("*0") pass.
	bool allowsReference(const std::string& reference) const;
	//! Records path as refused; always false.
	bool refuse(const std::string& path, const char* why) const;

	//! "refers to "REF", which ..." for the first reference refused, or empty.
	const std::string& refusal() const { return Refusal; }

private:
	std::string Folder;
	std::string AbsoluteFolder;
	std::string RealFolder;
	mutable std::string Refusal;
};

} // namespace tandril::tools

#endif
