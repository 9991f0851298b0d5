#ifndef TANDRIL_TOOLS_CPLYHEADERCHECK_H
#define TANDRIL_TOOLS_CPLYHEADERCHECK_H

#include <string>

namespace tandril::tools
{

//! Weighs a PLY file's header against its size before an importer trusts
//! it: a header cut short, or element counts that the body could not hold
//! even at the smallest size per record, are refused. Such claims otherwise
//! have importers allocate for them or read on for minutes.
class CPlyHeaderCheck
{
public:
	//! Longest header read.
	static constexpr size_t MaxHeaderSize = 65536;

	//! False with error set when the header is cut short, malformed or claims
	//! more than the file holds.
	static bool check(const std::string& path, std::string& error);
	//! The same on the bytes of a file.
	static bool checkText(const std::string& bytes, unsigned long long fileSize, std::string& error);
};

} // namespace tandril::tools

#endif
