#ifndef TANDRIL_DOCUMENT_SDOCUMENTSETTINGS_H
#define TANDRIL_DOCUMENT_SDOCUMENTSETTINGS_H

#include <irrString.h>

namespace tandril
{

class IVornRecordFields;

class CVornDeserializer;
class CVornSerializer;

//! The document settings. The player shows only the title; the target groups
//! belong to the publishing tool and are kept so that a document can be
//! written back unchanged.
struct SDocumentSettings
{
	//! The field list of the record, for the type registry.
	static void describeRecord(IVornRecordFields& fields);

	//! Chunk tags: the settings chunk and its target groups.

	irr::s32 SettingsValue = 1;
	irr::core::stringc Title;
	irr::s32 Target22Values[5] = {512, 375, 40, 1, 0};
	irr::core::stringc Target22TextureName;
	irr::s32 Target21Values[7] = {640, 480, 4, 16, 0, 16, 0};
	bool Target21Flags[4] = {false, false, false, false};
	irr::s32 Target35Values[5] = {640, 480, 40, 1, 0};
	//! Set only by the chunk; 0 until then.
	irr::s32 Target35Value = 0;
	irr::core::stringc Target35Text;
	irr::s32 Target36Values[7] = {640, 480, 5, 16, 0, 16, 0};
	bool Target36Flags[4] = {false, false, false, false};

	//! Whether group 22 carries a texture name: any of the three lowest bits
	//! of its fifth value.
	bool hasTarget22Texture() const { return (Target22Values[4] & 7) != 0; }

	//! Reads the settings chunk's payload (its header has just been read);
	//! a texture named by group 22 is loaded into the driver's cache.
	void read(CVornDeserializer* reader);
	//! Writes the whole settings chunk.
	void write(CVornSerializer* writer) const;
};

} // namespace tandril

#endif
