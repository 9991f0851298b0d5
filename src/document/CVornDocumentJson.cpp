// The JSON form of the document's top level: chunk 1 with its children and
// the embedded files (chunk 12) that follow it.
#include "document/CVornDocument.h"
#include "format/EVornChunkTag.h"
#include "format/IVornRecordFields.h"
#include "document/SDocumentSettings.h"

using namespace irr;

namespace tandril
{

namespace
{

const SVornEnumValue FileKinds[] = {{"texture", CVornDocument::TextureKind}, {"sound", CVornDocument::SoundKind},
	{"mesh", CVornDocument::MeshKind}, {nullptr, 0}};

void describeDocument(IVornRecordFields& f)
{
	f.fieldChunk(EVCT_DOCUMENT, [&f] {
		f.fieldChunk(EVCT_START_SCENE, [&f] { f.int32("StartSceneIndex", -1); });
		f.chunk(EVCT_SETTINGS, "Settings",
			[&f] { f.payload(EVRF_STRUCTURE, EVRS_SETTINGS); });
		f.chunks(EVCT_SCENE, "Scenes", [&f] { f.typed(EVRF_SCENE, "SceneType"); });
		f.fieldChunk(EVCT_GLOBAL_SCRIPT, [&f] {
			f.reserved();
			f.text("GlobalScript");
		});
	}, true);
	f.fieldChunk(EVCT_EMBEDDED_FILES, [&f] {
		f.chunks(EVCT_EMBEDDED_FILE, "EmbeddedFiles", [&f] {
			const s32 kind = f.enumeration("kind", FileKinds, CVornDocument::TextureKind);
			f.string("name");
			f.embeddedFile("file", kind);
		});
	});
}

} // namespace

void CVornDocument::describeRecord(IVornRecordFields& f)
{
	describeDocument(f);
}

} // namespace tandril
