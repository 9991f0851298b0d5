#ifndef TANDRIL_TOOLS_CINTERRUPTCLEANUP_H
#define TANDRIL_TOOLS_CINTERRUPTCLEANUP_H

#include <csignal>
#include <string>

namespace tandril::tools
{

//! Temporary files and folders that must not outlive the process: when SIGTERM, SIGINT
//! or SIGHUP ends it, a handler removes them and the signal then ends the
//! process as it would have. Signal handling is process-wide by nature, so
//! the table is too; its handler uses only async-signal-safe calls.
class CInterruptCleanup
{
public:
	//! How many files may be registered at a time.
	static constexpr int Capacity = 16;

	//! Installs the handlers (once; a signal the process ignores stays ignored)
	//! and registers path. False when the table is full or the path too long.
	static bool add(const std::string& path);
	//! As add, for a folder: the handler removes it with all it holds.
	static bool addFolder(const std::string& path);
	//! Forgets path (after it was renamed or removed).
	static void remove(const std::string& path);

	//! Holds the three signals back in this thread while a temporary file is
	//! created and registered, or finished and forgotten, so none comes in
	//! between.
	class CHold
	{
	public:
		CHold();
		~CHold();
		CHold(const CHold&) = delete;
		CHold& operator=(const CHold&) = delete;

	private:
		sigset_t Previous;
	};

private:
	static bool registerPath(const std::string& path, bool folder);
};

} // namespace tandril::tools

#endif
