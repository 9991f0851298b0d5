/*
 * Loads plugin shared libraries from a directory. Matching names are sorted, and each is loaded
 * once and has its entry point called with the engine. The handles stay open until the loader is
 * destroyed, then close in reverse load order.
 */
#include "CPluginLoader.h"

#include "CStreamLoaderChain.h"
#include "audrel/audrel.h"

#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

namespace audrel
{

CPluginLoader::~CPluginLoader()
{
	// Reverse order closes later plugins before the ones loaded ahead of them.
	for (auto it = Handles.rbegin(); it != Handles.rend(); ++it)
		dlclose(*it);
}

bool CPluginLoader::isPluginFileName(const std::string& fileName)
{
	const std::string lower = toLowerCase(fileName);
	// A name must start with "zvp" and end with ".so", compared after lower-casing, and be at
	// least 8 characters long.
	return lower.size() >= 8 && lower.compare(0, 3, "zvp") == 0 && lower.compare(lower.size() - 3, 3, ".so") == 0;
}

std::string CPluginLoader::getExecutableDirectory()
{
	char path[PATH_MAX];
	// readlink writes no terminating zero, so one byte is held back and the returned length is
	// used. On failure the directory is empty.
	const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
	if (length <= 0)
		return {};
	const std::string executable(path, static_cast<size_t>(length));
	const size_t slash = executable.rfind('/');
	return slash == std::string::npos ? std::string() : executable.substr(0, slash);
}

void CPluginLoader::loadFrom(const std::string& directory, ISoundEngine* engine, const CMessageLog& log)
{
	DIR* dir = opendir(directory.c_str());
	if (!dir)
		return;
	std::vector<std::string> names;
	while (const dirent* entry = readdir(dir))
	{
		if (isPluginFileName(entry->d_name))
			names.emplace_back(entry->d_name);
	}
	closedir(dir);
	// Sorting fixes the load order, since readdir returns entries in no set order.
	std::sort(names.begin(), names.end());

	for (const std::string& name : names)
	{
		// A name already loaded from any directory is skipped, even when a different directory
		// holds that file.
		if (std::find(LoadedNames.begin(), LoadedNames.end(), name) != LoadedNames.end())
			continue;
		const std::string path = directory + "/" + name;
		struct stat info;
		// Directories and anything that stat cannot reach are skipped.
		if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
			continue;
		void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
		if (!handle)
		{
			log.print("Could not load plugin", name);
			continue;
		}
		// A library without the entry point is closed at once and never recorded.
		auto init = reinterpret_cast<AudrelPluginInitFunction>(dlsym(handle, "AudrelPluginInit"));
		if (!init)
		{
			log.print("Could not find function 'AudrelPluginInit' in plugin", name);
			dlclose(handle);
			continue;
		}
		LoadedNames.push_back(name);
		Handles.push_back(handle);
		init(engine, AUDREL_SDK_VERSION);
		log.print("Loaded plugin", name);
	}
}

} // namespace audrel
