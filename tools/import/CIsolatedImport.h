#ifndef TANDRIL_TOOLS_CISOLATEDIMPORT_H
#define TANDRIL_TOOLS_CISOLATEDIMPORT_H

#include <irrTypes.h>

#include <functional>
#include <string>
#include <vector>

namespace tandril::tools
{

//! What an import hands back: the record bytes and notes for the author.
struct SImportResult
{
	std::vector<irr::u8> Record;
	std::vector<std::string> Warnings;
};

//! Runs an importer in a child process with limits on memory and processor
//! time, so that a crash, a hang or an allocation the file talks it into
//! ends only the child. The result comes back through a pipe.
class CIsolatedImport
{
public:
	//! Address space the child may use (not applied under AddressSanitizer,
	//! whose shadow memory needs far more).
	static constexpr unsigned long long MemoryLimit = 2ull << 30;
	//! Processor seconds the child may use, and wall-clock seconds the
	//! parent waits for it.
	static constexpr unsigned CpuSeconds = 60;
	static constexpr unsigned WallSeconds = 120;

	//! work fills the result or returns false with error set; it runs in the
	//! child. False with error set when the work failed or the child ended
	//! abnormally ("crashed (signal 11)", "ran out of memory", "took longer
	//! than ..."); recordLimit bounds the bytes taken back.
	static bool run(const std::function<bool(SImportResult& result, std::string& error)>& work, size_t recordLimit,
		SImportResult& result, std::string& error);
};

} // namespace tandril::tools

#endif
