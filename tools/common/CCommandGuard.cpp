/*
 * Calls the command inside a try block and turns any exception that escapes into a one-line
 * message on err with status 1; a normal return passes through unchanged.
 */
#include "common/CCommandGuard.h"

#include <exception>
#include <new>

namespace tandril::tools
{

int CCommandGuard::run(const std::string& name, const std::function<int()>& command, std::ostream& err)
{
	try
	{
		return command();
	}
	catch (const std::bad_alloc&)
	{
		err << name << ": out of memory; stopped\n";
	}
	catch (const std::exception& e)
	{
		err << name << ": stopped by an unexpected error: " << e.what() << "\n";
	}
	catch (...)
	{
		err << name << ": stopped by an unexpected error\n";
	}
	err.flush();
	return 1;
}

} // namespace tandril::tools
