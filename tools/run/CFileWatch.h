#ifndef TANDRIL_TOOLS_CFILEWATCH_H
#define TANDRIL_TOOLS_CFILEWATCH_H

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace tandril::tools
{

//! Notices changes to a set of files by polling their modification time,
//! size and existence. A change counts once the files have stayed unchanged
//! for a quiet time, so an editor's save is not read half written.
class CFileWatch
{
public:
	explicit CFileWatch(std::int64_t quietMs = 200);

	//! Watches these files from now on. A file watched before keeps the state
	//! last accepted, so a change made while its new list was being made is
	//! still noticed; a new file is taken as it is now.
	void watch(const std::set<std::string>& paths);

	//! Looks at the files at time nowMs (any steady clock in milliseconds);
	//! true once a change has stood still for the quiet time, which accepts
	//! the files' state as it is now.
	bool poll(std::int64_t nowMs);

	//! The files watched.
	std::set<std::string> paths() const;

private:
	struct SState
	{
		bool Exists = false;
		std::int64_t ModifiedNs = 0;
		std::int64_t Size = 0;
		bool operator==(const SState&) const = default;
	};

	static SState stateOf(const std::string& path);

	std::int64_t QuietMs;
	//! The accepted state of each watched file.
	std::map<std::string, SState> States;
	//! The state seen at the last poll that differed from the accepted one.
	std::map<std::string, SState> Seen;
	bool Changing = false;
	std::int64_t LastChangeMs = 0;
};

} // namespace tandril::tools

#endif
