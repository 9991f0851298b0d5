#ifndef TANDRIL_TOOLS_CJSONSOURCE_H
#define TANDRIL_TOOLS_CJSONSOURCE_H

#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace tandril::tools
{

using json = nlohmann::ordered_json;

//! A JSON file parsed with the place of every value, so that errors can
//! name the line and column of what they are about.
class CJsonSource
{
public:
	//! Parses text read from path; false with error() set ("FILE:LINE:COLUMN: ...").
	bool parse(const std::string& path, const std::string& text);
	//! Reads and parses the file.
	bool load(const std::string& path);

	const json& root() const { return Root; }
	const std::string& path() const { return Path; }
	const std::string& error() const { return Error; }

	//! "FILE:LINE:COLUMN" of the value at a JSON pointer ("/Scenes/0/Name"),
	//! or of its nearest enclosing value that has a place.
	std::string where(const std::string& pointer) const;

	//! Line and column (both from 1) of a byte offset.
	static void lineAndColumn(const std::string& text, size_t offset, size_t& line, size_t& column);

private:
	std::string Path;
	std::string Text;
	json Root;
	std::map<std::string, size_t> Places;
	std::string Error;
};

} // namespace tandril::tools

#endif
