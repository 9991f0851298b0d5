/*
 * Lists a parent chunk's children by walking their headers through a CVornDeserializer, keeping in
 * ScanAt where the walk stopped so a later scan resumes there. unused then returns, in scan order,
 * the first child of a tag not marked Used.
 */
#include "format/CVornChunkScanner.h"

#include "format/CVornDeserializer.h"

#include <algorithm>

using namespace irr;

namespace tandril
{

CVornChunkScanner::EResult CVornChunkScanner::scan(CVornDeserializer* reader, long from, int tag)
{
	Scanned = true;
	// Never walking back before ScanAt keeps children from being added twice.
	long at = std::max(ScanAt, from);
	while (at < End)
	{
		if (at + CVornDeserializer::ChunkHeaderSize > End)
		{
			ScanAt = at;
			return ESR_HEADER_PAST_END;
		}
		if (!reader->isInside(static_cast<s32>(End)))
			break;
		reader->seekForwardTo(static_cast<s32>(at));
		const u16 found = reader->readChunkHeader();
		const long end = reader->getChunkEnd();
		// An end before the content start (a negative length) or past the parent's end stops the
		// scan before the child is added.
		if (end < at + CVornDeserializer::ChunkHeaderSize || end > End)
		{
			ScanAt = at;
			StopTag = found;
			return ESR_CHUNK_PAST_END;
		}
		Children.push_back(SChild{found, at + CVornDeserializer::ChunkHeaderSize, end, false});
		at = end;
		ScanAt = at;
		if (tag >= 0 && found == tag)
			return ESR_FOUND;
	}
	ScanAt = at;
	return ESR_DONE;
}

CVornChunkScanner::SChild* CVornChunkScanner::unused(u16 tag)
{
	for (SChild& child : Children)
		if (!child.Used && child.Tag == tag)
			return &child;
	return nullptr;
}

} // namespace tandril
