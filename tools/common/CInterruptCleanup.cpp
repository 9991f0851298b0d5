#include "common/CInterruptCleanup.h"

#include <atomic>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tandril::tools
{

namespace
{

const int Signals[] = {SIGTERM, SIGINT, SIGHUP};

//! A slot is free, being written, or active (its file is removed on a signal).
constexpr int Free = 0;
constexpr int Claimed = 2;
constexpr int Active = 1;

struct SSlot
{
	std::atomic<int> Used{0};
	bool Folder = false;
	char Path[PATH_MAX] = {};
};

//! Folders below a registered folder deeper than this are left: the tools'
//! temporary folders are a few levels deep, and the handler's stack is small.
constexpr int MaxFolderDepth = 16;

//! Removes name (in the folder open as parent) with everything below it,
//! with async-signal-safe calls only: the directory is listed by the raw
//! system call, since opendir and readdir may allocate.
void removeTree(int parent, const char* name, int depth)
{
	if (unlinkat(parent, name, 0) == 0)
		return;
	const int folder = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
	if (folder >= 0)
	{
		// Entries removed while listing may hide others from the listing:
		// list again until a pass removes nothing.
		bool removed = true;
		while (removed)
		{
			removed = false;
			lseek(folder, 0, SEEK_SET);
			alignas(8) char buffer[2048];
			long got = 0;
			while ((got = syscall(SYS_getdents64, folder, buffer, sizeof(buffer))) > 0)
				for (long at = 0; at < got;)
				{
					const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
					at += entry->d_reclen;
					const char* entryName = entry->d_name;
					if (std::strcmp(entryName, ".") == 0 || std::strcmp(entryName, "..") == 0)
						continue;
					if (unlinkat(folder, entryName, 0) == 0)
						removed = true;
					else if (depth < MaxFolderDepth)
					{
						removeTree(folder, entryName, depth + 1);
						removed = removed || faccessat(folder, entryName, F_OK, AT_SYMLINK_NOFOLLOW) != 0;
					}
				}
		}
		close(folder);
	}
	unlinkat(parent, name, AT_REMOVEDIR);
}

SSlot Slots[CInterruptCleanup::Capacity];
std::atomic<bool> Installed{false};

void removeRegistered(int signal)
{
	for (SSlot& slot : Slots)
		if (slot.Used.load() == Active)
		{
			if (slot.Folder)
				removeTree(AT_FDCWD, slot.Path, 0);
			else
				unlink(slot.Path);
		}
	struct sigaction fallback = {};
	fallback.sa_handler = SIG_DFL;
	sigemptyset(&fallback.sa_mask);
	sigaction(signal, &fallback, nullptr);
	// Pending until this handler returns, then ends the process as the
	// signal would have without us.
	raise(signal);
}

void install()
{
	if (Installed.exchange(true))
		return;
	struct sigaction action = {};
	action.sa_handler = removeRegistered;
	sigemptyset(&action.sa_mask);
	for (int signal : Signals)
		sigaddset(&action.sa_mask, signal);
	for (int signal : Signals)
	{
		struct sigaction previous = {};
		if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
			continue;
		sigaction(signal, &action, nullptr);
	}
}

} // namespace

bool CInterruptCleanup::add(const std::string& path)
{
	return registerPath(path, false);
}

bool CInterruptCleanup::addFolder(const std::string& path)
{
	return registerPath(path, true);
}

bool CInterruptCleanup::registerPath(const std::string& path, bool folder)
{
	if (path.size() >= PATH_MAX)
		return false;
	install();
	for (SSlot& slot : Slots)
	{
		int expected = Free;
		if (!slot.Used.compare_exchange_strong(expected, Claimed))
			continue;
		std::memcpy(slot.Path, path.c_str(), path.size() + 1);
		slot.Folder = folder;
		// Visible to the handler only once the path is complete.
		slot.Used.store(Active);
		return true;
	}
	return false;
}

void CInterruptCleanup::remove(const std::string& path)
{
	for (SSlot& slot : Slots)
		if (slot.Used.load() == Active && path == slot.Path)
			slot.Used.store(Free);
}

CInterruptCleanup::CHold::CHold()
{
	sigset_t held;
	sigemptyset(&held);
	for (int signal : Signals)
		sigaddset(&held, signal);
	pthread_sigmask(SIG_BLOCK, &held, &Previous);
}

CInterruptCleanup::CHold::~CHold()
{
	pthread_sigmask(SIG_SETMASK, &Previous, nullptr);
}

} // namespace tandril::tools
