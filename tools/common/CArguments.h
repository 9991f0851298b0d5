#ifndef TANDRIL_TOOLS_CARGUMENTS_H
#define TANDRIL_TOOLS_CARGUMENTS_H

#include <map>
#include <set>
#include <string>
#include <vector>

namespace tandril::tools
{

//! A subcommand's arguments: options with values ("--width 800" or
//! "--width=800"), flags ("--vsync") and positional arguments.
class CArguments
{
public:
	//! valueOptions and flags are names without the leading dashes; "o" stands
	//! for "-o". Returns false with Error set on an unknown or incomplete option.
	bool parse(int argc, const char* const* argv, const std::set<std::string>& valueOptions,
		const std::set<std::string>& flags);

	bool has(const std::string& name) const;
	std::string value(const std::string& name, const std::string& fallback = "") const;
	//! Parses an integer option within [minimum, maximum]; false with Error set otherwise.
	bool intValue(const std::string& name, long minimum, long maximum, long& out);

	const std::vector<std::string>& positional() const { return Positional; }
	const std::string& error() const { return Error; }

private:
	std::map<std::string, std::string> Values;
	std::set<std::string> Flags;
	std::vector<std::string> Positional;
	std::string Error;
};

} // namespace tandril::tools

#endif
