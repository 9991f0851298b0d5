#ifndef TANDRIL_PLATFORM_CEXECUTABLEPATH_H
#define TANDRIL_PLATFORM_CEXECUTABLEPATH_H

#include <irrString.h>

namespace tandril
{

//! Where the running program's own file lies. A published presentation reads
//! its document from this file.
class CExecutablePath
{
public:
	//! Fills path and returns true, or returns false and leaves path empty.
	static bool get(irr::core::stringc& path);
};

} // namespace tandril

#endif
