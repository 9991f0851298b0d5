#include "import/CPlyHeaderCheck.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace tandril::tools
{

namespace
{

//! Bytes of one binary value of a PLY type, or 0 for an unknown type.
unsigned binarySize(const std::string& type)
{
	static const struct
	{
		const char* Name;
		unsigned Size;
	} types[] = {{"char", 1}, {"uchar", 1}, {"int8", 1}, {"uint8", 1}, {"short", 2}, {"ushort", 2}, {"int16", 2},
		{"uint16", 2}, {"int", 4}, {"uint", 4}, {"int32", 4}, {"uint32", 4}, {"float", 4}, {"float32", 4},
		{"double", 8}, {"float64", 8}};
	for (const auto& t : types)
		if (type == t.Name)
			return t.Size;
	return 0;
}

struct SElement
{
	std::string Name;
	unsigned long long Count = 0;
	//! The smallest number of bytes one record can take.
	unsigned long long MinimumSize = 0;
};

} // namespace

bool CPlyHeaderCheck::check(const std::string& path, std::string& error)
{
	std::ifstream in(path, std::ios::binary | std::ios::ate);
	if (!in)
	{
		error = "cannot be read";
		return false;
	}
	const unsigned long long size = (unsigned long long)in.tellg();
	in.seekg(0);
	std::string head(size_t(std::min<unsigned long long>(size, MaxHeaderSize)), '\0');
	in.read(head.data(), std::streamsize(head.size()));
	head.resize(size_t(in.gcount()));
	return checkText(head, size, error);
}

bool CPlyHeaderCheck::checkText(const std::string& bytes, unsigned long long fileSize, std::string& error)
{
	if (bytes.compare(0, 3, "ply") != 0)
		return true; // not PLY text; the importer says what it is
	// The header is read line by line up to a line that is exactly
	// "end_header"; anything else there is refused rather than left to an
	// importer that might read on for ever.
	bool ascii = true;
	bool ended = false;
	size_t at = 0;
	std::vector<SElement> elements;
	while (at < bytes.size() && !ended)
	{
		const size_t newline = bytes.find('\n', at);
		if (newline == std::string::npos)
			break;
		std::string line = bytes.substr(at, newline - at);
		at = newline + 1;
		if (!line.empty() && line.back() == '\r')
			line.pop_back();
		std::istringstream words(line);
		std::string keyword;
		words >> keyword;
		if (keyword == "end_header" && line.find_first_not_of(' ', 10) == std::string::npos)
			ended = true;
		else if (keyword == "format")
		{
			std::string format;
			words >> format;
			if (format != "ascii" && format != "binary_little_endian" && format != "binary_big_endian")
			{
				error = "has an unknown PLY format \"" + format + "\"";
				return false;
			}
			ascii = format == "ascii";
		}
		else if (keyword == "element")
		{
			SElement element;
			std::string count;
			words >> element.Name >> count;
			if (count.empty() || count.size() > 19 || count.find_first_not_of("0123456789") != std::string::npos)
			{
				error = "has a PLY element \"" + element.Name + "\" without a count";
				return false;
			}
			element.Count = std::stoull(count);
			elements.push_back(element);
		}
		else if (keyword == "property" && !elements.empty())
		{
			std::string type;
			words >> type;
			if (type == "list")
				words >> type; // the count's type: a list holds at least its count
			const unsigned size = binarySize(type);
			if (size == 0)
			{
				error = "has a PLY property of unknown type \"" + type + "\"";
				return false;
			}
			// A value in text takes at least a digit and a separator.
			elements.back().MinimumSize += ascii ? 2 : size;
		}
		else if (keyword != "ply" && keyword != "comment" && keyword != "obj_info")
		{
			error = "has a PLY header line that is not one: \"" + line.substr(0, 40) + "\"";
			return false;
		}
	}
	if (!ended)
	{
		error = "has a PLY header that is cut short (no end_header line within " + std::to_string(MaxHeaderSize) +
			" bytes)";
		return false;
	}
	const unsigned long long body = fileSize - at;
	unsigned long long needed = 0;
	for (const SElement& element : elements)
	{
		if (element.MinimumSize > 0 && element.Count > body / element.MinimumSize)
		{
			error = "claims " + std::to_string(element.Count) + " PLY " + element.Name + " records, more than its " +
				std::to_string(body) + " bytes after the header can hold";
			return false;
		}
		needed += element.Count * element.MinimumSize;
		if (needed > body)
		{
			error = "claims more PLY records than its " + std::to_string(body) + " bytes after the header can hold";
			return false;
		}
	}
	return true;
}

} // namespace tandril::tools
