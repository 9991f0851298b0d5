#pragma once

#include "CMessageLog.h"
#include "audrel/ISoundEngine.h"

#include <string>
#include <vector>

namespace audrel
{

//! Loads decoder plugins. Only the running executable's directory is
//! searched: loading from the working directory would run code from
//! whatever directory the player was started in.
class CPluginLoader
{
public:
	CPluginLoader() = default;
	CPluginLoader(const CPluginLoader&) = delete;
	CPluginLoader& operator=(const CPluginLoader&) = delete;
	//! Unloads the libraries; the engine drops their loaders first.
	~CPluginLoader();

	//! A lower-cased name that starts with "zvp" and ends in ".so" (".dll" on
	//! Windows), with at least two characters between.
	static bool isPluginFileName(const std::string& fileName);
	//! Directory of the running executable, empty when unknown.
	static std::string getExecutableDirectory();

	//! Loads every plugin file of the directory not loaded yet, in name order.
	void loadFrom(const std::string& directory, ISoundEngine* engine, const CMessageLog& log);

private:
	std::vector<std::string> LoadedNames;
	std::vector<void*> Handles;
};

} // namespace audrel
