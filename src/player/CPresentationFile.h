#ifndef TANDRIL_PLAYER_CPRESENTATIONFILE_H
#define TANDRIL_PLAYER_CPRESENTATIONFILE_H

#include "player/SPresentation.h"

namespace tandril
{

//! The presentation a published program carries: its trailer's settings and
//! a window onto the document before the trailer.
class CPresentationFile
{
public:
	//! Reads the trailer of the program at path. A missing or unreadable
	//! file, or a trailer that is not ours or locates no document inside the
	//! file, gives the default settings and no document.
	explicit CPresentationFile(const char* programPath);
	~CPresentationFile();

	CPresentationFile(const CPresentationFile&) = delete;
	CPresentationFile& operator=(const CPresentationFile&) = delete;

	//! Valid while this object lives.
	const SPresentation& get() const { return Presentation; }

	//! Lets the document's bytes go once the player has read them; get()
	//! then gives no document.
	void releaseDocument();

private:
	void readDocument(irr::io::IReadFile* program);

	SPresentation Presentation;
};

} // namespace tandril

#endif
