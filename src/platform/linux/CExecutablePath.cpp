/*
 * Reads the running executable's path from the /proc/self/exe link.
 */
#include "platform/CExecutablePath.h"

#include <climits>
#include <unistd.h>

namespace tandril
{

bool CExecutablePath::get(irr::core::stringc& path)
{
	path = "";
	char buffer[PATH_MAX + 1];
	const ssize_t length = readlink("/proc/self/exe", buffer, PATH_MAX);
	// A length of PATH_MAX may mean the name was cut short, so it counts as failure.
	if (length <= 0 || length >= PATH_MAX)
		return false;
	// readlink writes no terminating zero, so one is added here.
	buffer[length] = 0;
	path = buffer;
	return true;
}

} // namespace tandril
