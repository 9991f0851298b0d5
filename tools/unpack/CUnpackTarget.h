#ifndef TANDRIL_TOOLS_CUNPACKTARGET_H
#define TANDRIL_TOOLS_CUNPACKTARGET_H

#include <filesystem>
#include <string>

namespace tandril::tools
{

//! The folder unpack writes. It is checked before anything is written: never
//! the current folder, a folder above it or one holding the input, and, when
//! occupied, replaced (with force) only if it holds an earlier unpack's
//! output and nothing else. The output is written to a hidden folder beside
//! it, removed if the process is interrupted, and swapped in when complete,
//! so that a failure leaves the old folder whole.
class CUnpackTarget
{
public:
	//! target as the user named it.
	explicit CUnpackTarget(const std::string& target);
	//! Removes the staging folder unless it was committed.
	~CUnpackTarget();

	CUnpackTarget(const CUnpackTarget&) = delete;
	CUnpackTarget& operator=(const CUnpackTarget&) = delete;

	//! False with error set when the target may not be written.
	bool check(const std::string& input, bool force, std::string& error);
	//! Creates the staging folder; false with error set.
	bool stage(std::string& error);
	//! Where the output goes until commit.
	const std::filesystem::path& staging() const { return Staging; }
	//! Puts the staging folder in the target's place and then removes the
	//! old output; false with error set, the old output then kept.
	bool commit(std::string& error);

private:
	bool isEarlierOutput(std::string& error) const;
	bool swapIn(std::string& error);
	void discard();

	std::string Named;
	std::filesystem::path Target;
	std::filesystem::path Staging;
	bool Occupied = false;
};

} // namespace tandril::tools

#endif
