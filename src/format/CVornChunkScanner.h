#ifndef TANDRIL_FORMAT_CVORNCHUNKSCANNER_H
#define TANDRIL_FORMAT_CVORNCHUNKSCANNER_H

#include <irrTypes.h>

#include <vector>

namespace tandril
{

class CVornDeserializer;

//! The child chunks of one chunk, found by walking their headers.
/** A scan may stop at a wanted tag and go on later from where it stopped,
because a record may hold a chunk between its fields (an action list behind
its presence flag) and the fields after it are no chunks. A header that does
not fit its parent stops the scan; the result says how, so that the player
can end the parent's loop there and the tools can report it. */
class CVornChunkScanner
{
public:
	struct SChild
	{
		irr::u16 Tag;
		//! The content's first byte and the chunk's end.
		long Start;
		long End;
		bool Used;
	};

	enum EResult
	{
		//! The end of the parent, or of the file, is reached.
		ESR_DONE,
		//! A child of the wanted tag is the last one scanned.
		ESR_FOUND,
		//! Fewer bytes than a chunk header are left in the parent.
		ESR_HEADER_PAST_END,
		//! The last header read (its tag in StopTag) ends outside the parent.
		ESR_CHUNK_PAST_END
	};

	explicit CVornChunkScanner(long end) : End(end) {}

	//! Walks the headers from where the last scan stopped, or from from when
	//! that is further, adding each child; stops after the first one of tag
	//! (any tag < 0: goes to the end). Leaves the reader after the last
	//! header read.
	EResult scan(CVornDeserializer* reader, long from, int tag = -1);

	//! The first child of tag not used yet, among those scanned so far.
	SChild* unused(irr::u16 tag);

	long End;
	//! Whether any scan has looked at the children.
	bool Scanned = false;
	std::vector<SChild> Children;
	//! Where the next scan goes on.
	long ScanAt = 0;
	//! The tag of the header that ended a scan with ESR_CHUNK_PAST_END.
	irr::u16 StopTag = 0;
};

} // namespace tandril

#endif
