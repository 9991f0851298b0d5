/*
 * Writes JSON for people by appending to one string, with scalars going through one reused
 * serializer. Objects and arrays holding structured values get one entry per line, indented with
 * tabs; arrays of plain values stay on one line. With a sink, flush hands the string over after an
 * entry once it reaches PartSize. format keeps all the text in memory.
 */
#include "json/CJsonText.h"

namespace tandril::tools
{

namespace
{

// An empty array also counts as flat and is written as "[]".
bool isFlat(const json& value)
{
	if (!value.is_array())
		return false;
	for (const json& element : value)
		if (element.is_structured())
			return false;
	return true;
}

} // namespace

CJsonText::CJsonText(std::string& out, std::ostream* sink)
	: Out(out)
	, Sink(sink)
	, Scalars(nlohmann::detail::output_adapter<char>(out), ' ')
{
}

void CJsonText::writeValue(const json& value, size_t depth)
{
	// An empty object falls through to scalar, which gives "{}".
	if (value.is_object() && !value.empty())
	{
		Out += "{\n";
		size_t i = 0;
		for (auto it = value.begin(); it != value.end(); ++it, ++i)
		{
			Out.append(depth + 1, '\t');
			key(it.key());
			Out += ": ";
			writeValue(it.value(), depth + 1);
			Out += i + 1 < value.size() ? ",\n" : "\n";
			flush();
		}
		Out.append(depth, '\t');
		Out += '}';
	}
	else if (value.is_array() && !value.empty() && !isFlat(value))
	{
		Out += "[\n";
		for (size_t i = 0; i < value.size(); ++i)
		{
			Out.append(depth + 1, '\t');
			writeValue(value[i], depth + 1);
			Out += i + 1 < value.size() ? ",\n" : "\n";
			flush();
		}
		Out.append(depth, '\t');
		Out += ']';
	}
	else if (value.is_array())
	{
		Out += '[';
		for (size_t i = 0; i < value.size(); ++i)
		{
			if (i)
				Out += ", ";
			scalar(value[i]);
		}
		Out += ']';
	}
	else
	{
		scalar(value);
	}
}

void CJsonText::flush()
{
	// Only whole entries are handed over, so a part can exceed PartSize by one entry.
	if (Sink && Out.size() >= PartSize)
	{
		Sink->write(Out.data(), std::streamsize(Out.size()));
		Out.clear();
	}
}

void CJsonText::scalar(const json& value)
{
	Scalars.dump(value, false, false, 0);
}

void CJsonText::key(const std::string& name)
{
	// Where char is signed, bytes of 0x80 and above are negative and so also take the escaping
	// path.
	for (const char c : name)
		if (c < 0x20 || c > 0x7e || c == '"' || c == '\\')
		{
			scalar(json(name));
			return;
		}
	Out += '"';
	Out += name;
	Out += '"';
}

std::string CJsonText::format(const json& value)
{
	std::string out;
	CJsonText(out, nullptr).writeValue(value, 0);
	out += '\n';
	return out;
}

bool CJsonText::write(const json& value, std::ostream& sink)
{
	std::string part;
	part.reserve(2 * PartSize);
	CJsonText(part, &sink).writeValue(value, 0);
	part += '\n';
	// What is left, under PartSize, plus the final newline.
	sink.write(part.data(), std::streamsize(part.size()));
	return bool(sink);
}

} // namespace tandril::tools
