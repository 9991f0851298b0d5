#ifndef TANDRIL_TOOLS_CJSONSOURCE_H
#define TANDRIL_TOOLS_CJSONSOURCE_H

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace tandril::tools
{

using json = nlohmann::ordered_json;

//! A JSON file parsed with the place of every value, so that errors can
//! name the line and column of what they are about. Time and memory grow
//! with the text: places are byte offsets kept in the order the values
//! start, nesting is bounded while reading, and a key given twice is an
//! error instead of a silently lost value.
class CJsonSource
{
public:
	//! Arrays and objects nested deeper than this are refused while reading.
	static constexpr size_t MaxDepth = 1024;
	//! Largest JSON file load() reads.
	static constexpr size_t MaxFileSize = size_t(256) << 20;

	//! Parses text read from path; false with error() set ("FILE:LINE:COLUMN: ...").
	bool parse(const std::string& path, const std::string& text);
	//! Reads and parses the file (a regular file of at most MaxFileSize bytes).
	bool load(const std::string& path);

	const json& root() const { return Root; }
	const std::string& path() const { return Path; }
	const std::string& error() const { return Error; }

	//! "FILE:LINE:COLUMN" of the value at a JSON pointer ("/Scenes/0/Name"),
	//! or of its nearest enclosing value that has a place.
	std::string where(const std::string& pointer) const;
	//! The same for one character of a string value: the place of the
	//! character that starts at textOffset of the string's UTF-8 (npos:
	//! the value's own place).
	std::string where(const std::string& pointer, size_t textOffset) const;

	//! Line and column (both from 1) of a byte offset.
	static void lineAndColumn(const std::string& text, size_t offset, size_t& line, size_t& column);

private:
	std::string placeText(size_t offset) const;
	//! The value at a pointer, or its nearest enclosing value, with its
	//! index in Offsets; null when nothing was parsed.
	const json* find(const std::string& pointer, size_t& index) const;
	//! Where in Text the character at textOffset of the string value that
	//! ends at closingQuote starts.
	size_t characterOffset(size_t closingQuote, size_t textOffset) const;

	std::string Path;
	std::string Text;
	json Root;
	//! Per value, in the order the values start (the root first): where it
	//! starts in Text, and the index just past its last descendant.
	std::vector<size_t> Offsets;
	std::vector<size_t> Ends;
	std::string Error;
};

} // namespace tandril::tools

#endif
