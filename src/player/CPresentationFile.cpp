#include "player/CPresentationFile.h"

#include "format/CMemoryReadFile.h"

#include <IReadFile.h>

#include <new>
#include <utility>
#include <vector>

using namespace irr;

namespace tandril
{

namespace
{

//! The name the document's read file carries; relative file names in the
//! document resolve against it.
const c8 DocumentFileName[] = "archive";

} // namespace

CPresentationFile::CPresentationFile(const char* programPath)
{
	io::IReadFile* program = programPath ? io::createReadFile(programPath) : nullptr;
	if (!program)
		return;

	SExecutableTrailer& trailer = Presentation.Settings;
	const long size = program->getSize();
	u8 bytes[SExecutableTrailer::Size] = {};
	if (size >= long(SExecutableTrailer::Size) && program->seek(size - long(SExecutableTrailer::Size))
		&& program->read(bytes, SExecutableTrailer::Size) == s32(SExecutableTrailer::Size))
		trailer.decode(bytes);

	// A trailer whose document would overlap the trailer or wrap around 32 bits
	// is not ours: the defaults, and nothing to load.
	if (!trailer.locatesDocument(u64(size > 0 ? size : 0)))
	{
		trailer.resetToDefaults();
		if (trailer.Magic == SExecutableTrailer::MagicValue)
			trailer.Magic = 0;
	}
	else
		readDocument(program);
	program->drop();
}

void CPresentationFile::readDocument(io::IReadFile* program)
{
	// One read into memory: the document is decoded from there.
	const SExecutableTrailer& trailer = Presentation.Settings;
	std::vector<u8> bytes;
	try
	{
		bytes.resize(trailer.DocumentSize);
	}
	catch (const std::bad_alloc&)
	{
		return;
	}
	if (!program->seek(long(trailer.DocumentOffset))
		|| (!bytes.empty() && program->read(bytes.data(), trailer.DocumentSize) != s32(trailer.DocumentSize)))
		return;
	Presentation.Document = new CMemoryReadFile(std::move(bytes), DocumentFileName);
}

CPresentationFile::~CPresentationFile()
{
	releaseDocument();
}

void CPresentationFile::releaseDocument()
{
	if (Presentation.Document)
		Presentation.Document->drop();
	Presentation.Document = nullptr;
}

} // namespace tandril
