#include "json/CJsonSource.h"

#include "common/CInputFile.h"

#include <cstdlib>
#include <unordered_set>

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

//! Builds the document and notes where each value starts. Objects take
//! their members without the ordered map's linear search, so a wide object
//! costs no more than a long array; a per-object key set finds repeats.
class CTreeBuilder : public nlohmann::json_sax<json>
{
public:
	CTreeBuilder(json& root, std::vector<size_t>& offsets, std::vector<size_t>& ends, const size_t& count)
		: Root(root), Offsets(offsets), Ends(ends), Count(count)
	{
	}

	bool null() override { return add(json(nullptr)); }
	bool boolean(bool v) override { return add(json(v)); }
	bool number_integer(number_integer_t v) override { return add(json(v)); }
	bool number_unsigned(number_unsigned_t v) override { return add(json(v)); }
	bool number_float(number_float_t v, const string_t&) override { return add(json(v)); }
	bool string(string_t& v) override { return add(json(std::move(v))); }
	bool binary(binary_t& v) override { return add(json(std::move(v))); }
	bool start_object(std::size_t) override { return open(json::object()); }
	bool start_array(std::size_t) override { return open(json::array()); }
	bool key(string_t& k) override
	{
		SFrame& frame = Frames.back();
		if (!frame.Keys.insert(k).second)
			return fail(Count > 0 ? Count - 1 : 0, "duplicate key \"" + k + "\"");
		Key = std::move(k);
		return true;
	}
	bool end_object() override { return close(); }
	bool end_array() override { return close(); }
	//! Keeps the place and the message instead of throwing.
	bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override
	{
		std::string message = ex.what();
		// The library's text repeats the place; keep only what went wrong.
		const size_t cut = message.find("syntax error");
		if (cut != std::string::npos)
			message = message.substr(cut);
		return fail(position > 0 ? position - 1 : 0, message);
	}

	size_t ErrorOffset = 0;
	std::string ErrorMessage;

private:
	struct SFrame
	{
		json* Value;
		size_t Index;
		std::unordered_set<std::string> Keys;
	};

	bool fail(size_t offset, const std::string& message)
	{
		if (ErrorMessage.empty())
		{
			ErrorOffset = offset;
			ErrorMessage = message;
		}
		return false;
	}

	//! Places the value in its parent (or as the root) and notes its start.
	json* place(json&& value)
	{
		Offsets.push_back(Count > 0 ? Count - 1 : 0);
		Ends.push_back(Offsets.size());
		if (Frames.empty())
		{
			Root = std::move(value);
			return &Root;
		}
		json& parent = *Frames.back().Value;
		if (parent.is_array())
		{
			json::array_t& array = parent.get_ref<json::array_t&>();
			array.push_back(std::move(value));
			return &array.back();
		}
		// The key set has already refused a repeat, so append directly.
		json::object_t& object = parent.get_ref<json::object_t&>();
		object.json::object_t::Container::emplace_back(std::move(Key), std::move(value));
		return &object.back().second;
	}

	bool add(json&& value)
	{
		place(std::move(value));
		return true;
	}

	bool open(json&& value)
	{
		if (Frames.size() >= CJsonSource::MaxDepth)
			return fail(Count > 0 ? Count - 1 : 0,
				"arrays and objects nested more than " + std::to_string(CJsonSource::MaxDepth) + " deep");
		json* placed = place(std::move(value));
		Frames.push_back(SFrame{placed, Offsets.size() - 1, {}});
		return true;
	}

	bool close()
	{
		Ends[Frames.back().Index] = Offsets.size();
		Frames.pop_back();
		return true;
	}

	json& Root;
	std::vector<size_t>& Offsets;
	std::vector<size_t>& Ends;
	const size_t& Count;
	std::vector<SFrame> Frames;
	std::string Key;
};

//! The tokens of a JSON pointer, unescaped.
std::vector<std::string> pointerTokens(const std::string& pointer)
{
	std::vector<std::string> tokens;
	size_t at = 0;
	while (at < pointer.size() && pointer[at] == '/')
	{
		const size_t next = pointer.find('/', at + 1);
		const std::string raw = pointer.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
		std::string token;
		for (size_t i = 0; i < raw.size(); ++i)
		{
			if (raw[i] == '~' && i + 1 < raw.size() && (raw[i + 1] == '0' || raw[i + 1] == '1'))
				token += raw[++i] == '0' ? '~' : '/';
			else
				token += raw[i];
		}
		tokens.push_back(token);
		at = next == std::string::npos ? pointer.size() : next;
	}
	return tokens;
}

//! The position of an array index token, or npos.
size_t indexOf(const std::string& token)
{
	if (token.empty() || token.size() > 18 || token.find_first_not_of("0123456789") != std::string::npos)
		return std::string::npos;
	return size_t(std::stoull(token));
}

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
		else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
		{
			// A column is a character: the bytes that continue one do not count.
			++column;
		}
	}
}

bool CJsonSource::load(const std::string& path)
{
	std::string text;
	if (!CInputFile::read(path, MaxFileSize, "JSON file", text, Error))
		return false;
	return parse(path, text);
}

bool CJsonSource::parse(const std::string& path, const std::string& text)
{
	Path = path;
	Text = text;
	Offsets.clear();
	Ends.clear();
	Root = json();
	Error.clear();
	size_t count = 0;
	CTreeBuilder builder(Root, Offsets, Ends, count);
	const char* begin = Text.data();
	if (json::sax_parse(SCountingIterator{begin, &count}, SCountingIterator{begin + Text.size(), &count}, &builder))
		return true;
	Error = placeText(builder.ErrorOffset) + ": " + builder.ErrorMessage;
	Root = json();
	Offsets.clear();
	Ends.clear();
	return false;
}

std::string CJsonSource::placeText(size_t offset) const
{
	size_t line = 0;
	size_t column = 0;
	lineAndColumn(Text, offset, line, column);
	return Path + ":" + std::to_string(line) + ":" + std::to_string(column);
}

std::string CJsonSource::where(const std::string& pointer) const
{
	return where(pointer, std::string::npos);
}

std::string CJsonSource::where(const std::string& pointer, size_t textOffset) const
{
	size_t index = 0;
	const json* value = find(pointer, index);
	if (!value)
		return Path;
	// A string's place is its closing quote.
	if (textOffset != std::string::npos && value->is_string() && textOffset < value->get_ref<const std::string&>().size())
		return placeText(characterOffset(Offsets[index], textOffset));
	return placeText(Offsets[index]);
}

const json* CJsonSource::find(const std::string& pointer, size_t& index) const
{
	if (Offsets.empty())
		return nullptr;
	// Walk the tree and the start-order index together: a value's first
	// child follows it, and each child's end is its next sibling.
	const json* value = &Root;
	index = 0;
	for (const std::string& token : pointerTokens(pointer))
	{
		size_t position = std::string::npos;
		const json* child = nullptr;
		if (value->is_array())
		{
			position = indexOf(token);
			if (position < value->size())
				child = &(*value)[position];
		}
		else if (value->is_object())
		{
			const json::object_t& object = value->get_ref<const json::object_t&>();
			const auto it = object.find(token);
			if (it != object.end())
			{
				position = size_t(it - object.begin());
				child = &it->second;
			}
		}
		if (!child)
			break;
		size_t at = index + 1;
		for (size_t i = 0; i < position; ++i)
			at = Ends[at];
		value = child;
		index = at;
	}
	return value;
}

size_t CJsonSource::characterOffset(size_t closingQuote, size_t textOffset) const
{
	// The opening quote is the nearest quote before that no odd run of
	// backslashes escapes: inside a string every quote is escaped.
	size_t open = closingQuote;
	while (open > 0)
	{
		--open;
		if (Text[open] != '"')
			continue;
		size_t backslashes = 0;
		while (backslashes < open && Text[open - 1 - backslashes] == '\\')
			++backslashes;
		if (backslashes % 2 == 0)
			break;
	}
	// Walk the literal, counting the bytes each piece stands for.
	size_t decoded = 0;
	size_t at = open + 1;
	while (at < closingQuote && decoded < textOffset)
	{
		if (Text[at] != '\\')
		{
			++decoded;
			++at;
			continue;
		}
		if (at + 1 < closingQuote && Text[at + 1] == 'u' && at + 6 <= closingQuote)
		{
			const unsigned long unit = std::strtoul(Text.substr(at + 2, 4).c_str(), nullptr, 16);
			// A surrogate pair is one character of four bytes.
			if (unit >= 0xD800 && unit <= 0xDBFF && at + 12 <= closingQuote && Text[at + 6] == '\\')
			{
				decoded += 4;
				at += 12;
			}
			else
			{
				decoded += unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
				at += 6;
			}
			continue;
		}
		++decoded;
		at += 2;
	}
	return at;
}

} // namespace tandril::tools
