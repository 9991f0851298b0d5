/*
 * Guards and replaces an unpack output folder in three calls. check refuses a target that is or
 * holds the current folder or the input; with force it accepts only an earlier unpack's folder,
 * setting Occupied. stage makes a hidden sibling folder named after the process, and commit swaps
 * it into the target and removes whatever ends under the staging name. Staging folders are
 * registered with CInterruptCleanup while they exist; the destructor discards any left.
 */
#include "unpack/CUnpackTarget.h"

#include "common/CFolderPath.h"
#include "common/CInterruptCleanup.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace tandril::tools
{

namespace
{

namespace fs = std::filesystem;

//! The path with every folder resolved but the last name kept as it is, so
//! that a symbolic link named as the target is seen as one.
fs::path resolveParent(const fs::path& named)
{
	std::error_code code;
	const fs::path absolute = fs::absolute(named, code);
	const fs::path name = absolute.filename();
	// E.g. a symbolic link "out" resolves to its parent folder plus "out", so check sees the link
	// itself.
	if (!name.empty() && name != "." && name != "..")
		return fs::weakly_canonical(absolute.parent_path(), code) / name;
	// "new/" names the folder new, not a file in it.
	const fs::path resolved = fs::weakly_canonical(absolute, code);
	// E.g. "new/" ends in an empty name and is fully resolved to the folder new; the root stays
	// the root.
	return resolved.has_filename() || resolved == resolved.root_path() ? resolved : resolved.parent_path();
}

//! Marks every file of an earlier output whose name a string of its
//! description holds; reads the description as a stream, never whole.
class CNamedFiles : public nlohmann::json_sax<nlohmann::json>
{
public:
	explicit CNamedFiles(std::set<std::string>& unnamed) : Unnamed(unnamed) {}

	// Only string values remove names; keys are ignored, so a file named only by a key still
	// counts as unnamed.
	bool string(string_t& value) override
	{
		Unnamed.erase(value);
		return true;
	}
	bool null() override { return true; }
	bool boolean(bool) override { return true; }
	bool number_integer(number_integer_t) override { return true; }
	bool number_unsigned(number_unsigned_t) override { return true; }
	bool number_float(number_float_t, const string_t&) override { return true; }
	bool binary(binary_t&) override { return true; }
	bool start_object(std::size_t) override { return true; }
	bool key(string_t&) override { return true; }
	bool end_object() override { return true; }
	bool start_array(std::size_t) override { return true; }
	bool end_array() override { return true; }
	// Returning false makes sax_parse fail, so a broken description is refused.
	bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
	std::set<std::string>& Unnamed;
};

} // namespace

CUnpackTarget::CUnpackTarget(const std::string& target)
	: Named(target), Target(resolveParent(target))
{
}

CUnpackTarget::~CUnpackTarget()
{
	discard();
}

bool CUnpackTarget::check(const std::string& input, bool force, std::string& error)
{
	std::error_code code;
	const fs::path current = fs::current_path(code);
	// Refused when the resolved current folder is the target or lies inside it, e.g. a target of
	// "..".
	if (!code && CFolderPath::isWithin(fs::weakly_canonical(current, code), Target))
	{
		error = "will not write " + Named + ": it is the current folder or holds it; name a new folder";
		return false;
	}
	if (CFolderPath::isWithin(fs::weakly_canonical(fs::absolute(input, code), code), Target))
	{
		error = "will not write " + Named + ": it holds the input " + input + "; name another folder";
		return false;
	}
	// symlink_status does not follow links, so a link named as the target counts as not a folder.
	const fs::file_status status = fs::symlink_status(Target, code);
	if (status.type() == fs::file_type::not_found)
		return true;
	if (status.type() != fs::file_type::directory)
	{
		error = Named + " exists and is not a folder";
		return false;
	}
	// An empty folder is treated like a missing one: Occupied stays false and a plain rename
	// replaces it.
	if (fs::is_empty(Target, code) && !code)
		return true;
	if (!force)
	{
		error = Named + " exists and is not empty (--force replaces it)";
		return false;
	}
	if (!isEarlierOutput(error))
		return false;
	Occupied = true;
	return true;
}

bool CUnpackTarget::isEarlierOutput(std::string& error) const
{
	const std::string refused = "--force replaces only what unpack wrote, and " + Named;
	std::set<std::string> unnamed;
	std::error_code code;
	bool described = false;
	for (fs::recursive_directory_iterator it(Target, code), end; !code && it != end; it.increment(code))
	{
		const fs::file_type type = it->symlink_status(code).type();
		// A relative name with forward slashes, e.g. "textures/a.png".
		const std::string name = it->path().lexically_relative(Target).generic_string();
		if (type == fs::file_type::directory)
			continue;
		if (type != fs::file_type::regular)
		{
			error = refused + " holds \"" + name + "\", which is not a regular file";
			return false;
		}
		// Only the top-level document.json is the description; one in a subfolder must be named
		// like any other file.
		if (name == "document.json")
			described = true;
		else
			unnamed.insert(name);
	}
	if (code)
	{
		error = "cannot read " + Named + ": " + code.message();
		return false;
	}
	if (!described)
	{
		error = refused + " has no document.json";
		return false;
	}
	std::ifstream description(Target / "document.json", std::ios::binary);
	CNamedFiles named(unnamed);
	if (!description || !nlohmann::json::sax_parse(description, &named))
	{
		error = refused + "/document.json is not a description";
		return false;
	}
	// Each remaining file is one that no string of the description names; the first in order is
	// reported.
	if (!unnamed.empty())
	{
		error = refused + " holds \"" + *unnamed.begin() + "\", which its document.json does not name";
		return false;
	}
	return true;
}

bool CUnpackTarget::stage(std::string& error)
{
	std::error_code code;
	fs::create_directories(Target.parent_path(), code);
	// E.g. target /home/u/out and process 4242 give /home/u/.out.unpack-4242, in the target's own
	// parent folder.
	const fs::path staging
		= Target.parent_path() / ("." + Target.filename().string() + ".unpack-" + std::to_string(getpid()));
	// Left by an earlier process of this number that was killed outright.
	fs::remove_all(staging, code);
	// The hold spans creating the folder and registering it.
	CInterruptCleanup::CHold hold;
	if (mkdir(staging.c_str(), 0777) != 0)
	{
		error = "cannot write " + Named + ": " + std::strerror(errno);
		return false;
	}
	if (!CInterruptCleanup::addFolder(staging.string()))
	{
		rmdir(staging.c_str());
		error = "cannot write " + Named + ": its path is too long";
		return false;
	}
	Staging = staging;
	return true;
}

bool CUnpackTarget::commit(std::string& error)
{
	// With no earlier output, swapIn clears Staging and the discard below does nothing.
	if (!swapIn(error))
		return false;
	// The old output, now under the staging name.
	discard();
	return true;
}

bool CUnpackTarget::swapIn(std::string& error)
{
	// No interruption between a rename and the table saying where things are.
	CInterruptCleanup::CHold hold;
	if (!Occupied)
	{
		// Missing or empty: a rename puts the output in place at once.
		if (rename(Staging.c_str(), Target.c_str()) != 0)
		{
			error = "cannot write " + Named + ": " + std::strerror(errno);
			return false;
		}
		CInterruptCleanup::remove(Staging.string());
		Staging.clear();
		return true;
	}
	// RENAME_EXCHANGE swaps the two folders in one step, leaving the old output under the staging
	// name.
	if (renameat2(AT_FDCWD, Staging.c_str(), AT_FDCWD, Target.c_str(), RENAME_EXCHANGE) == 0)
		return true;
	// Only errors meaning the file system cannot exchange fall back to two renames.
	if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
	{
		error = "cannot write " + Named + ": " + std::strerror(errno);
		return false;
	}
	// A file system without exchange: two renames, the old put back if the
	// second fails.
	const fs::path old = Staging.string() + "-old";
	// old is registered before the target is moved there.
	if (!CInterruptCleanup::addFolder(old.string()) || rename(Target.c_str(), old.c_str()) != 0)
	{
		error = "cannot write " + Named + ": " + std::strerror(errno);
		CInterruptCleanup::remove(old.string());
		return false;
	}
	if (rename(Staging.c_str(), Target.c_str()) != 0)
	{
		error = "cannot write " + Named + ": " + std::strerror(errno);
		// Puts the old output back.
		rename(old.c_str(), Target.c_str());
		CInterruptCleanup::remove(old.string());
		return false;
	}
	CInterruptCleanup::remove(Staging.string());
	// Staging now names the old output, for commit's discard.
	Staging = old;
	return true;
}

void CUnpackTarget::discard()
{
	if (Staging.empty())
		return;
	std::error_code code;
	// Removal errors are ignored. Staging is cleared either way, so a second call, such as the
	// destructor's after commit, does nothing.
	fs::remove_all(Staging, code);
	CInterruptCleanup::CHold hold;
	CInterruptCleanup::remove(Staging.string());
	Staging.clear();
}

} // namespace tandril::tools
