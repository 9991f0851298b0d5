// The JSON form of the document's top level: chunk 1 with its children and
// the embedded files (chunk 12) that follow it.
#include "document/CVornDocument.h"
#include "document/CVornRecordDescriptions.h"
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
	f.fieldChunk(CVornDocument::DocumentTag, [&f] {
		f.fieldChunk(CVornDocument::StartSceneTag, [&f] { f.int32("StartSceneIndex", -1); });
		f.chunk(SDocumentSettings::SettingsTag, "Settings",
			[&f] { CVornRecordDescriptions::describe(f, EVRF_STRUCTURE, EVRS_SETTINGS); });
		f.chunks(CVornDocument::SceneTag, "Scenes", [&f] { f.typed(EVRF_SCENE, "SceneType"); });
		f.fieldChunk(CVornDocument::GlobalScriptTag, [&f] {
			f.reserved();
			f.text("GlobalScript");
		});
	}, true);
	f.fieldChunk(CVornDocument::EmbeddedFilesTag, [&f] {
		f.chunks(CVornDocument::EmbeddedFileTag, "EmbeddedFiles", [&f] {
			const s32 kind = f.enumeration("kind", FileKinds, CVornDocument::TextureKind);
			f.string("name");
			f.embeddedFile("file", kind);
		});
	});
}

const CVornRecordDescriptions::SRegistrar DocumentRegistrar(EVRF_STRUCTURE, EVRS_DOCUMENT, "document",
	describeDocument);

} // namespace

} // namespace tandril
