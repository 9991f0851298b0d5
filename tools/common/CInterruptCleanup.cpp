#include "common/CInterruptCleanup.h"

#include <atomic>
#include <climits>
#include <cstring>
#include <pthread.h>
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
	char Path[PATH_MAX] = {};
};

SSlot Slots[CInterruptCleanup::Capacity];
std::atomic<bool> Installed{false};

void removeRegistered(int signal)
{
	for (SSlot& slot : Slots)
		if (slot.Used.load() == Active)
			unlink(slot.Path);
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
	if (path.size() >= PATH_MAX)
		return false;
	install();
	for (SSlot& slot : Slots)
	{
		int expected = Free;
		if (!slot.Used.compare_exchange_strong(expected, Claimed))
			continue;
		std::memcpy(slot.Path, path.c_str(), path.size() + 1);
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
