#ifndef TANDRIL_TOOLS_CFOLDERPATH_H
#define TANDRIL_TOOLS_CFOLDERPATH_H

#include <filesystem>

namespace tandril::tools
{

//! Where a path lies relative to a folder, by the paths' names alone.
class CFolderPath
{
public:
	//! Whether path is folder or lies below it; both absolute and normal.
	static bool isWithin(const std::filesystem::path& path, const std::filesystem::path& folder);

	//! The path made absolute from the working folder, with "." and ".."
	//! resolved by name and no separator at the end.
	static std::filesystem::path lexicallyAbsolute(const std::filesystem::path& path);
};

} // namespace tandril::tools

#endif
