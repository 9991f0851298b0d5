/*
 * Packs a JSON description into a document and writes it to a mkstemp file under /tmp, registered
 * with the interrupt cleanup so an interruption also removes it; the destructor deletes and
 * unregisters the file.
 */
#include "json/CTemporaryDocument.h"

#include "common/CInterruptCleanup.h"
#include "json/CDocumentPackage.h"

#include <cerrno>
#include <iostream>
#include <unistd.h>

namespace tandril::tools
{

CTemporaryDocument::~CTemporaryDocument()
{
	if (Path.empty())
		return;
	CInterruptCleanup::CHold hold;
	unlink(Path.c_str());
	CInterruptCleanup::remove(Path);
}

bool CTemporaryDocument::pack(const std::string& jsonPath, std::string& error)
{
	std::vector<irr::u8> document;
	if (!CDocumentPackage::pack(jsonPath, document, std::cerr, error))
		return false;
	char name[] = "/tmp/tandril-document-XXXXXX";
	int descriptor = -1;
	{
		// No interruption between creating the file and registering it for removal.
		CInterruptCleanup::CHold hold;
		descriptor = mkstemp(name);
		// If registration fails, the new file is closed and removed at once, so no file ever
		// exists unregistered.
		if (descriptor >= 0 && !CInterruptCleanup::add(name))
		{
			close(descriptor);
			unlink(name);
			descriptor = -1;
		}
	}
	if (descriptor < 0)
	{
		error = "cannot create a temporary file";
		return false;
	}
	Path = name;
	const irr::u8* bytes = document.data();
	size_t left = document.size();
	while (left > 0)
	{
		// Partial writes advance the cursor and EINTR retries; on failure Path is already set, so
		// the destructor removes the partial file.
		const ssize_t written = write(descriptor, bytes, left);
		if (written < 0 && errno == EINTR)
			continue;
		if (written <= 0)
		{
			close(descriptor);
			error = "cannot write " + Path;
			return false;
		}
		bytes += written;
		left -= size_t(written);
	}
	close(descriptor);
	return true;
}

} // namespace tandril::tools
