#include "import/CAssetFolder.h"

#include "common/CFolderPath.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace tandril::tools
{

namespace
{

//! The reference as the file wrote it, shown safely: control bytes escaped
//! and a long one cut short.
std::string shown(const std::string& reference)
{
	constexpr size_t Longest = 200;
	std::string out;
	for (size_t i = 0; i < reference.size() && i < Longest; ++i)
	{
		const unsigned char c = static_cast<unsigned char>(reference[i]);
		if (c < 0x20 || c == 0x7f || c == '"' || c == '\\')
		{
			char escaped[8];
			std::snprintf(escaped, sizeof(escaped), "\\x%02x", c);
			out += escaped;
		}
		else
			out += char(c);
	}
	if (reference.size() > Longest)
		out += "...";
	return out;
}

} // namespace

CAssetFolder::CAssetFolder(const std::string& asset)
{
	const size_t slash = asset.find_last_of('/');
	Folder = slash == std::string::npos ? "" : asset.substr(0, slash + 1);
	AbsoluteFolder = CFolderPath::lexicallyAbsolute(Folder.empty() ? "." : Folder).string();
	char real[PATH_MAX];
	RealFolder = realpath(AbsoluteFolder.c_str(), real) ? real : AbsoluteFolder;
}

bool CAssetFolder::refuse(const std::string& path, const char* why) const
{
	if (Refusal.empty())
	{
		// Named as the asset wrote it: the importers join it to the folder.
		std::string reference = path;
		if (!Folder.empty() && reference.compare(0, Folder.size(), Folder) == 0)
			reference.erase(0, Folder.size());
		Refusal = "refers to \"" + shown(reference) + "\", which " + why +
			" (an asset may refer only to regular files in its own folder)";
	}
	return false;
}

bool CAssetFolder::allows(const std::string& path) const
{
	if (path.empty())
		return false;
	// An absolute reference joined to the folder follows its separator.
	if (!Folder.empty() && path.size() > Folder.size() && path.compare(0, Folder.size(), Folder) == 0 &&
		path[Folder.size()] == '/')
		return refuse(path, "is an absolute path");
	if (!CFolderPath::isWithin(CFolderPath::lexicallyAbsolute(path), AbsoluteFolder))
		return refuse(path, "leads out of its folder");
	struct stat info = {};
	if (lstat(path.c_str(), &info) != 0)
		return true;
	// A link to nothing reads as nothing; the check after opening decides.
	char real[PATH_MAX];
	if (!realpath(path.c_str(), real))
		return true;
	if (!CFolderPath::isWithin(real, RealFolder))
		return refuse(path, "is a symbolic link leading out of its folder");
	if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
		return refuse(path, "is not a regular file");
	return true;
}

bool CAssetFolder::allowsOpened(int descriptor, const std::string& path) const
{
	// What was opened, whatever the links on the way pointed to by then.
	char real[PATH_MAX];
	const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
	const ssize_t length = readlink(link.c_str(), real, sizeof(real) - 1);
	if (length > 0)
	{
		real[length] = 0;
		if (!CFolderPath::isWithin(real, RealFolder))
			return refuse(path, "is a symbolic link leading out of its folder");
	}
	struct stat info = {};
	if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode))
		return refuse(path, "is not a regular file");
	return true;
}

bool CAssetFolder::allowsReference(const std::string& reference) const
{
	if (reference.empty() || reference[0] == '*' || reference.compare(0, 5, "data:") == 0)
		return true;
	if (reference[0] == '/')
		return refuse(reference, "is an absolute path");
	return allows(Folder + reference);
}

} // namespace tandril::tools
