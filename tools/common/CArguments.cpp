/*
 * Splits a subcommand's arguments, from argv[1] on, into flags, options with values and positional
 * arguments; has, value and intValue then read the result. Error holds the message of the first
 * failure.
 */
#include "common/CArguments.h"

#include <cerrno>
#include <cstdlib>

namespace tandril::tools
{

bool CArguments::parse(int argc, const char* const* argv, const std::set<std::string>& valueOptions,
	const std::set<std::string>& flags)
{
	bool onlyPositional = false;
	for (int i = 1; i < argc; ++i)
	{
		std::string argument = argv[i];
		// A lone "-" and any word not starting with a dash are positional, as is everything after
		// "--".
		if (onlyPositional || argument.size() < 2 || argument[0] != '-')
		{
			Positional.push_back(argument);
			continue;
		}
		if (argument == "--")
		{
			onlyPositional = true;
			continue;
		}
		std::string name = argument.substr(argument[1] == '-' ? 2 : 1);
		std::string inlineValue;
		bool hasInlineValue = false;
		const size_t equals = name.find('=');
		if (equals != std::string::npos)
		{
			inlineValue = name.substr(equals + 1);
			name = name.substr(0, equals);
			hasInlineValue = true;
		}
		// A flag written with "=value" is not taken as a flag, so "--vsync=1" is an unknown option
		// unless vsync is also a value option.
		if (flags.count(name) && !hasInlineValue)
		{
			Flags.insert(name);
		}
		else if (valueOptions.count(name))
		{
			// Without "=", the next argument is taken whatever it looks like: "--width --vsync"
			// sets width to "--vsync". A repeated option keeps its last value.
			if (hasInlineValue)
				Values[name] = inlineValue;
			else if (i + 1 < argc)
				Values[name] = argv[++i];
			else
			{
				Error = "option " + argument + " needs a value";
				return false;
			}
		}
		else
		{
			Error = "unknown option " + argument;
			return false;
		}
	}
	return true;
}

bool CArguments::has(const std::string& name) const
{
	return Flags.count(name) != 0 || Values.count(name) != 0;
}

std::string CArguments::value(const std::string& name, const std::string& fallback) const
{
	const auto it = Values.find(name);
	return it == Values.end() ? fallback : it->second;
}

// An absent option succeeds and leaves out untouched, so out should already hold the default.
// errno catches overflow, and end catches empty or trailing text such as "800px".
bool CArguments::intValue(const std::string& name, long minimum, long maximum, long& out)
{
	const auto it = Values.find(name);
	if (it == Values.end())
		return true;
	const char* text = it->second.c_str();
	char* end = nullptr;
	errno = 0;
	const long parsed = std::strtol(text, &end, 10);
	if (errno != 0 || end == text || *end != 0 || parsed < minimum || parsed > maximum)
	{
		Error = "--" + name + " takes a whole number from " + std::to_string(minimum) + " to "
			+ std::to_string(maximum) + ", not '" + it->second + "'";
		return false;
	}
	out = parsed;
	return true;
}

} // namespace tandril::tools
