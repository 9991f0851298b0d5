/*
 * Debounces file changes by polling stat results. watch sets the accepted state for each path.
 * Each poll compares fresh states with the accepted ones and keeps the latest differing snapshot.
 * A change is reported only once that snapshot has stayed the same for the quiet time, and it then
 * becomes the accepted state.
 */
#include "run/CFileWatch.h"

#include <sys/stat.h>

namespace tandril::tools
{

CFileWatch::CFileWatch(std::int64_t quietMs)
	: QuietMs(quietMs)
{
}

CFileWatch::SState CFileWatch::stateOf(const std::string& path)
{
	SState state;
	struct stat info = {};
	if (stat(path.c_str(), &info) != 0)
		return state;
	state.Exists = true;
	// Seconds and nanoseconds joined into one number, e.g. 5 s and 20 ns gives 5000000020; a file
	// stat cannot read stays Exists false with zeros.
	state.ModifiedNs = std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
	state.Size = std::int64_t(info.st_size);
	return state;
}

void CFileWatch::watch(const std::set<std::string>& paths)
{
	std::map<std::string, SState> states;
	for (const std::string& path : paths)
	{
		const auto known = States.find(path);
		states[path] = known != States.end() ? known->second : stateOf(path);
	}
	States = states;
	Seen.clear();
	Changing = false;
}

std::set<std::string> CFileWatch::paths() const
{
	std::set<std::string> paths;
	for (const auto& entry : States)
		paths.insert(entry.first);
	return paths;
}

bool CFileWatch::poll(std::int64_t nowMs)
{
	std::map<std::string, SState> now;
	for (const auto& [path, state] : States)
		now[path] = stateOf(path);
	if (now == States)
	{
		// Changed and changed back: nothing to do.
		Changing = false;
		Seen.clear();
		return false;
	}
	// A first difference, or one that moved again since the last poll, restarts the quiet timer
	// from this poll.
	if (!Changing || now != Seen)
	{
		Changing = true;
		Seen = now;
		LastChangeMs = nowMs;
		return false;
	}
	if (nowMs - LastChangeMs < QuietMs)
		return false;
	States = now;
	Seen.clear();
	Changing = false;
	return true;
}

} // namespace tandril::tools
