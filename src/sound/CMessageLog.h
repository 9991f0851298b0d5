#pragma once

#include <string>

namespace audrel
{

//! Prints engine messages where the engine options ask for them:
//! 0x10 to the debugging stream (standard error here), 0x20 to standard output.
class CMessageLog
{
public:
	explicit CMessageLog(int options) : Options(options) {}

	void setOptions(int options) { Options = options; }
	void print(const std::string& text) const;
	//! A message followed by the name it is about.
	void print(const char* text, const std::string& name) const;

private:
	int Options;
};

} // namespace audrel
