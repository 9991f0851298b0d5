#include "json/CJsonSource.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace tandril::tools
{

namespace
{

//! Reads characters and counts them, so that the parser's events can be
//! tied to a byte offset.
struct SCountingIterator
{
	using iterator_category = std::forward_iterator_tag;
	using value_type = char;
	using difference_type = std::ptrdiff_t;
	using pointer = const char*;
	using reference = const char&;

	const char* Current;
	size_t* Count;

	reference operator*() const { return *Current; }
	SCountingIterator& operator++()
	{
		++Current;
		++*Count;
		return *this;
	}
	SCountingIterator operator++(int)
	{
		SCountingIterator old = *this;
		++*this;
		return old;
	}
	bool operator==(const SCountingIterator& other) const { return Current == other.Current; }
	bool operator!=(const SCountingIterator& other) const { return Current != other.Current; }
};

std::string escapePointerToken(const std::string& token)
{
	std::string result;
	for (char c : token)
	{
		if (c == '~')
			result += "~0";
		else if (c == '/')
			result += "~1";
		else
			result += c;
	}
	return result;
}

//! Builds the document through the library's own DOM builder and notes
//! where each value starts.
class CPlaceRecorder : public nlohmann::json_sax<json>
{
public:
	CPlaceRecorder(json& root, std::map<std::string, size_t>& places, const size_t& count)
		: Builder(root, true), Places(places), Count(count)
	{
	}

	bool null() override { return value() && Builder.null(); }
	bool boolean(bool v) override { return value() && Builder.boolean(v); }
	bool number_integer(number_integer_t v) override { return value() && Builder.number_integer(v); }
	bool number_unsigned(number_unsigned_t v) override { return value() && Builder.number_unsigned(v); }
	bool number_float(number_float_t v, const string_t& s) override { return value() && Builder.number_float(v, s); }
	bool string(string_t& v) override { return value() && Builder.string(v); }
	bool binary(binary_t& v) override { return value() && Builder.binary(v); }
	bool start_object(std::size_t n) override
	{
		const std::string at = open();
		Frames.push_back(SFrame{at, false, 0, ""});
		return Builder.start_object(n);
	}
	bool key(string_t& k) override
	{
		Frames.back().Key = k;
		return Builder.key(k);
	}
	bool end_object() override
	{
		Frames.pop_back();
		return Builder.end_object();
	}
	bool start_array(std::size_t n) override
	{
		const std::string at = open();
		Frames.push_back(SFrame{at, true, 0, ""});
		return Builder.start_array(n);
	}
	bool end_array() override
	{
		Frames.pop_back();
		return Builder.end_array();
	}
	//! Keeps the place and the message instead of throwing.
	bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override
	{
		ErrorPosition = position;
		ErrorMessage = ex.what();
		return false;
	}

	size_t ErrorPosition = 0;
	std::string ErrorMessage;

private:
	struct SFrame
	{
		std::string Pointer;
		bool IsArray;
		size_t Index;
		std::string Key;
	};

	//! The pointer of the value that starts now, with its place noted.
	std::string open()
	{
		std::string at;
		if (!Frames.empty())
		{
			SFrame& frame = Frames.back();
			at = frame.Pointer + "/"
				+ (frame.IsArray ? std::to_string(frame.Index++) : escapePointerToken(frame.Key));
		}
		Places[at] = Count > 0 ? Count - 1 : 0;
		return at;
	}

	bool value()
	{
		open();
		return true;
	}

	nlohmann::detail::json_sax_dom_parser<json> Builder;
	std::map<std::string, size_t>& Places;
	const size_t& Count;
	std::vector<SFrame> Frames;
};

} // namespace

void CJsonSource::lineAndColumn(const std::string& text, size_t offset, size_t& line, size_t& column)
{
	line = 1;
	column = 1;
	for (size_t i = 0; i < offset && i < text.size(); ++i)
	{
		if (text[i] == '\n')
		{
			++line;
			column = 1;
		}
		else
		{
			++column;
		}
	}
}

bool CJsonSource::load(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	if (!in)
	{
		Error = path + ": cannot read the file";
		return false;
	}
	std::ostringstream text;
	text << in.rdbuf();
	return parse(path, text.str());
}

bool CJsonSource::parse(const std::string& path, const std::string& text)
{
	Path = path;
	Text = text;
	Places.clear();
	Root = json();
	size_t count = 0;
	CPlaceRecorder recorder(Root, Places, count);
	const char* begin = Text.data();
	if (json::sax_parse(SCountingIterator{begin, &count}, SCountingIterator{begin + Text.size(), &count}, &recorder))
		return true;
	size_t line = 0;
	size_t column = 0;
	lineAndColumn(Text, recorder.ErrorPosition > 0 ? recorder.ErrorPosition - 1 : 0, line, column);
	std::string message = recorder.ErrorMessage;
	// The library's text repeats the place; keep only what went wrong.
	const size_t cut = message.find("syntax error");
	if (cut != std::string::npos)
		message = message.substr(cut);
	Error = Path + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message;
	Root = json();
	return false;
}

std::string CJsonSource::where(const std::string& pointer) const
{
	std::string at = pointer;
	for (;;)
	{
		const auto it = Places.find(at);
		if (it != Places.end())
		{
			size_t line = 0;
			size_t column = 0;
			lineAndColumn(Text, it->second, line, column);
			return Path + ":" + std::to_string(line) + ":" + std::to_string(column);
		}
		if (at.empty())
			return Path;
		at = at.substr(0, at.rfind('/'));
	}
}

} // namespace tandril::tools
