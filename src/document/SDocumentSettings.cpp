/*
 * Reads and writes the settings chunk: a value and the title, then nested chunks for four target
 * groups. The writer emits every group in a fixed order, with the fields in the same order the
 * reader takes them. Group 22 carries a texture path only under the same bit test on both sides.
 */
#include "document/SDocumentSettings.h"

#include "format/EVornChunkTag.h"
#include "format/CVornDeserializer.h"
#include "format/CVornSerializer.h"
#include "format/CVornTextureLoader.h"

#include <IVideoDriver.h>
#include <IrrlichtDevice.h>

using namespace irr;

namespace tandril
{

namespace
{

// Each call fills exactly count entries, so count must not exceed the member array it is given (7
// or 5 here).
void readInts(CVornDeserializer* reader, s32* values, u32 count)
{
	for (u32 i = 0; i < count; ++i)
		values[i] = reader->readInt();
}

void readFlags(CVornDeserializer* reader, bool* flags)
{
	for (u32 i = 0; i < 4; ++i)
		flags[i] = reader->readBool();
}

void writeInts(CVornSerializer* writer, const s32* values, u32 count)
{
	for (u32 i = 0; i < count; ++i)
		writer->writeInt(values[i]);
}

void writeFlags(CVornSerializer* writer, const bool* flags)
{
	for (u32 i = 0; i < 4; ++i)
		writer->writeBool(flags[i]);
}

//! The texture reference rule, keeping the name even when no texture results.
void loadTexture(CVornDeserializer* reader, core::stringc& name)
{
	// The name is stored before the load and kept when the loader returns null; the returned
	// texture is not stored here.
	reader->readFilePath(name);
	CVornTextureLoader::getTexture(reader->getDevice(), name);
}

} // namespace

void SDocumentSettings::read(CVornDeserializer* reader)
{
	const s32 end = reader->getChunkEnd();
	SettingsValue = reader->readInt();
	reader->readString(Title);
	// Sub-chunks can come in any order; a group absent from the data keeps its current values.
	while (reader->isInside(end))
	{
		switch (reader->readChunkHeader())
		{
		case EVCT_TARGET_21:
			readInts(reader, Target21Values, 7);
			readFlags(reader, Target21Flags);
			break;
		case EVCT_TARGET_22:
			readInts(reader, Target22Values, 5);
			// The test reads the fifth value just read, so readInts must come first. For example,
			// a fifth value of 8 gives 8 & 7 = 0, and no path follows.
			if (hasTarget22Texture())
				loadTexture(reader, Target22TextureName);
			break;
		case EVCT_TARGET_35:
			readInts(reader, Target35Values, 5);
			reader->readString(Target35Text);
			Target35Value = reader->readInt();
			break;
		case EVCT_TARGET_36:
			readInts(reader, Target36Values, 7);
			readFlags(reader, Target36Flags);
			break;
		// An unknown tag is skipped whole, so the loop goes on to the next sub-chunk.
		default:
			reader->skipChunk();
			break;
		}
	}
}

void SDocumentSettings::write(CVornSerializer* writer) const
{
	writer->beginChunk(EVCT_SETTINGS);
	writer->writeInt(SettingsValue);
	writer->writeString(Title);

	writer->beginChunk(EVCT_TARGET_21);
	writeInts(writer, Target21Values, 7);
	writeFlags(writer, Target21Flags);
	writer->endChunk();

	writer->beginChunk(EVCT_TARGET_22);
	writeInts(writer, Target22Values, 5);
	// The same test as in read, so a written file always reads back with matching fields.
	if (hasTarget22Texture())
		writer->writeFilePath(Target22TextureName);
	writer->endChunk();

	writer->beginChunk(EVCT_TARGET_35);
	writeInts(writer, Target35Values, 5);
	writer->writeString(Target35Text);
	writer->writeInt(Target35Value);
	writer->endChunk();

	writer->beginChunk(EVCT_TARGET_36);
	writeInts(writer, Target36Values, 7);
	writeFlags(writer, Target36Flags);
	writer->endChunk();

	// Closes the settings chunk opened first, after all four groups nested inside it.
	writer->endChunk();
}

} // namespace tandril
