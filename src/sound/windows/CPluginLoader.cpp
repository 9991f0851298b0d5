/*
 * Loads audio plugins from one directory and keeps them loaded for the loader's lifetime. loadFrom
 * collects the regular files whose names look like plugins and sorts them. It loads each name not
 * loaded before, looks up AudrelPluginInit and calls it with the engine and the SDK version. Names
 * travel as UTF-8 bytes in std::string and become wide paths again for the Win32 calls.
 * LoadedNames and Handles grow together only when a plugin is kept, and the destructor frees
 * Handles newest first.
 */
#include "CPluginLoader.h"

#include "CStreamLoaderChain.h"
#include "audrel/audrel.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace audrel
{

// The few Win32 functions used here, declared by hand so that no system
// header's macros reach the engine.
namespace win32
{
using HMODULE = struct SModule*;
using FARPROC = long long (*)();
extern "C"
{
__declspec(dllimport) HMODULE LoadLibraryExW(const wchar_t* fileName, void* reserved, unsigned long flags);
__declspec(dllimport) FARPROC GetProcAddress(HMODULE module, const char* name);
__declspec(dllimport) int FreeLibrary(HMODULE module);
__declspec(dllimport) unsigned long GetModuleFileNameW(HMODULE module, wchar_t* fileName, unsigned long size);
}
// The plugin's own imports are looked for beside it, not in the working
// directory.
constexpr unsigned long LoadWithAlteredSearchPath = 0x00000008;
} // namespace win32

CPluginLoader::~CPluginLoader()
{
	// Reverse order frees the last loaded module first, undoing the loads in the opposite order.
	for (auto it = Handles.rbegin(); it != Handles.rend(); ++it)
		win32::FreeLibrary(static_cast<win32::HMODULE>(*it));
}

bool CPluginLoader::isPluginFileName(const std::string& fileName)
{
	const std::string lower = toLowerCase(fileName);
	// The check ignores case: "ZVPab.DLL" passes. Nine characters means at least two between "zvp"
	// and ".dll", so "zvpab.dll" is accepted and "zvpa.dll" is not.
	return lower.size() >= 9 && lower.compare(0, 3, "zvp") == 0 && lower.compare(lower.size() - 4, 4, ".dll") == 0;
}

std::string CPluginLoader::getExecutableDirectory()
{
	std::wstring path(32768, L'\0');
	const unsigned long length = win32::GetModuleFileNameW(nullptr, path.data(), static_cast<unsigned long>(path.size()));
	// A length equal to the buffer size means the path was cut short, so both failure and
	// truncation give an empty string.
	if (length == 0 || length >= path.size())
		return {};
	path.resize(length);
	const std::filesystem::path directory = std::filesystem::path(path).parent_path();
	// UTF-8, turned back into the wide name when loading.
	const std::u8string text = directory.u8string();
	return std::string(text.begin(), text.end());
}

void CPluginLoader::loadFrom(const std::string& directory, ISoundEngine* engine, const CMessageLog& log)
{
	// An empty directory, such as a failed getExecutableDirectory, loads nothing.
	if (directory.empty())
		return;
	const std::filesystem::path folder(std::u8string(directory.begin(), directory.end()));
	std::vector<std::filesystem::path> files;
	std::error_code error;
	// The error_code overloads report failures instead of throwing, and the loop stops at the
	// first one.
	for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
	{
		const std::u8string name = it->path().filename().u8string();
		if (isPluginFileName(std::string(name.begin(), name.end())) && it->is_regular_file(error))
			files.push_back(it->path());
	}
	// Sorting the paths makes the load order, and so the order of init calls and of the later
	// frees, the same on every run.
	std::sort(files.begin(), files.end());

	for (const std::filesystem::path& file : files)
	{
		const std::u8string wideName = file.filename().u8string();
		const std::string name(wideName.begin(), wideName.end());
		// Names are compared exactly as they are stored on disk, so a name kept by an earlier call
		// is not loaded again.
		if (std::find(LoadedNames.begin(), LoadedNames.end(), name) != LoadedNames.end())
			continue;
		win32::HMODULE handle = win32::LoadLibraryExW(file.c_str(), nullptr, win32::LoadWithAlteredSearchPath);
		if (!handle)
		{
			log.print("Could not load plugin", name);
			continue;
		}
		auto init = reinterpret_cast<AudrelPluginInitFunction>(
			reinterpret_cast<void*>(win32::GetProcAddress(handle, "AudrelPluginInit")));
		if (!init)
		{
			log.print("Could not find function 'AudrelPluginInit' in plugin", name);
			// A module without the entry point is released and not recorded, so a later loadFrom
			// tries it again.
			win32::FreeLibrary(handle);
			continue;
		}
		// The handle is recorded before init runs, so the destructor frees it whatever init does.
		LoadedNames.push_back(name);
		Handles.push_back(handle);
		init(engine, AUDREL_SDK_VERSION);
		log.print("Loaded plugin", name);
	}
}

} // namespace audrel
