#include "json/CJsonText.h"

namespace tandril::tools
{

namespace
{

bool isFlat(const json& value)
{
	if (!value.is_array())
		return false;
	for (const json& element : value)
		if (element.is_structured())
			return false;
	return true;
}

void write(const json& value, std::string& out, int depth)
{
	const std::string inner(size_t(depth + 1), '\t');
	if (value.is_object() && !value.empty())
	{
		out += "{\n";
		size_t i = 0;
		for (auto it = value.begin(); it != value.end(); ++it, ++i)
		{
			out += inner + json(it.key()).dump() + ": ";
			write(it.value(), out, depth + 1);
			out += i + 1 < value.size() ? ",\n" : "\n";
		}
		out += std::string(size_t(depth), '\t') + "}";
	}
	else if (value.is_array() && !value.empty() && !isFlat(value))
	{
		out += "[\n";
		for (size_t i = 0; i < value.size(); ++i)
		{
			out += inner;
			write(value[i], out, depth + 1);
			out += i + 1 < value.size() ? ",\n" : "\n";
		}
		out += std::string(size_t(depth), '\t') + "]";
	}
	else if (value.is_array())
	{
		out += "[";
		for (size_t i = 0; i < value.size(); ++i)
			out += (i ? ", " : "") + value[i].dump();
		out += "]";
	}
	else
	{
		out += value.dump();
	}
}

} // namespace

std::string CJsonText::format(const json& value)
{
	std::string out;
	write(value, out, 0);
	return out + "\n";
}

} // namespace tandril::tools
