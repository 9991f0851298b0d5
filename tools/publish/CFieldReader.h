#ifndef TANDRIL_TOOLS_CFIELDREADER_H
#define TANDRIL_TOOLS_CFIELDREADER_H

#include <istream>

namespace tandril::tools
{

//! Reads fixed-size unsigned fields at file offsets of a program's headers,
//! in the file's byte order; a field that does not lie wholly inside the
//! file is not read.
class CFieldReader
{
public:
	CFieldReader(std::istream& in, unsigned long long fileSize, bool bigEndian);

	//! The bytes (1 to 8) at offset as a number; false when they are not all in the file.
	bool read(unsigned long long offset, unsigned bytes, unsigned long long& value);

private:
	std::istream& In;
	unsigned long long FileSize;
	bool BigEndian;
};

} // namespace tandril::tools

#endif
