// The JSON form of the settings chunk, beside SDocumentSettings' reader and writer.
#include "format/IVornRecordFields.h"
#include "format/EVornChunkTag.h"
#include "document/SDocumentSettings.h"

using namespace irr;

namespace tandril
{

namespace
{

// i counts the lambda's calls, so the nth call stores its int in values[n] with fallback[n] as its
// default; values must have room for count entries.
void describeInts(IVornRecordFields& f, const char* name, u32 count, const s32* fallback, s32* values)
{
	u32 i = 0;
	f.repeat(name, count, [&] {
		values[i] = f.int32(nullptr, fallback[i]);
		++i;
	});
}

void describeFlags(IVornRecordFields& f, const char* name)
{
	f.repeat(name, 4, [&f] { f.bool8(nullptr, false); });
}

void describeSettings(IVornRecordFields& f)
{
	// A default-built SDocumentSettings supplies the defaults, so they follow the member
	// initialisers.
	const SDocumentSettings defaults;
	// One buffer serves every group; seven entries cover the largest.
	s32 values[7] = {};
	f.int32("SettingsValue", defaults.SettingsValue);
	f.string("Title");
	f.fieldChunk(EVCT_TARGET_21, [&] {
		describeInts(f, "Target21Values", 7, defaults.Target21Values, values);
		describeFlags(f, "Target21Flags");
	});
	f.fieldChunk(EVCT_TARGET_22, [&] {
		describeInts(f, "Target22Values", 5, defaults.Target22Values, values);
		// The fifth value, just described, decides through hasTarget22Texture whether a texture
		// field follows, as in the binary reader and writer. For example, 4 gives 4 & 7 = 4, so
		// the field is added.
		SDocumentSettings probe;
		probe.Target22Values[4] = values[4];
		if (probe.hasTarget22Texture())
			f.texture("Target22TextureName");
	});
	f.fieldChunk(EVCT_TARGET_35, [&] {
		describeInts(f, "Target35Values", 5, defaults.Target35Values, values);
		f.string("Target35Text");
		// Default 0, matching the member's initial value.
		f.int32("Target35Value", 0);
	});
	f.fieldChunk(EVCT_TARGET_36, [&] {
		describeInts(f, "Target36Values", 7, defaults.Target36Values, values);
		describeFlags(f, "Target36Flags");
	});
}

} // namespace

void SDocumentSettings::describeRecord(IVornRecordFields& f)
{
	describeSettings(f);
}

} // namespace tandril
