#ifndef TANDRIL_DOCUMENT_CVORNDOCUMENT_H
#define TANDRIL_DOCUMENT_CVORNDOCUMENT_H

#include "document/SDocumentSettings.h"
#include "format/CVornTypeRegistry.h"

#include <IReferenceCounted.h>
#include <irrArray.h>
#include <irrString.h>

#include <string>

namespace irr
{
class IrrlichtDevice;
namespace io
{
class IReadFile;
}
} // namespace irr

namespace audrel
{
class ISoundEngine;
}

namespace tandril
{

class IVornRecordFields;

class CVornDeserializer;
class CVornScene;
class CVornSerializer;
class IClock;
class IVornFontSource;

//! The loaded presentation: scenes in document order, the start scene, the
//! settings, the global script; loading registers the embedded files with the
//! engine's caches.
class CVornDocument : public irr::IReferenceCounted
{
public:
	//! The field list of the record, for the type registry.
	static void describeRecord(IVornRecordFields& fields);

	//! Result codes of load().
	enum E_LOAD_RESULT
	{
		ELR_LOADED = 0,
		ELR_TOO_NEW = 1,
		ELR_NOT_A_DOCUMENT = 2,
		ELR_NO_FILE = 3
	};

	//! Top-level and document chunk tags.

	//! Kind bits of an embedded file.
	static constexpr irr::s32 TextureKind = 1;
	static constexpr irr::s32 SoundKind = 2;
	static constexpr irr::s32 MeshKind = 4;

	//! What loading found in one embedded file entry, for diagnostics.
	struct SEmbeddedFile
	{
		irr::core::stringc Name;
		irr::s32 Kind = 0;
		//! The stored size; -1 when the entry carries no file.
		irr::s32 Size = -1;
		//! Whether this entry put something into a cache.
		bool Registered = false;
	};

	//! Takes a reference to the device (and the clock when given; without
	//! one, scenes record no start time). The sound engine may be null.
	//! The nodes draw their texts with the fonts given (one reference); without
	//! them the document makes a font manager of its own over the device.
	CVornDocument(irr::IrrlichtDevice* device, audrel::ISoundEngine* soundEngine, IClock* clock = nullptr,
		IVornFontSource* fonts = nullptr);
	~CVornDocument() override;

	CVornDocument(const CVornDocument&) = delete;
	CVornDocument& operator=(const CVornDocument&) = delete;

	//! Loads the document once from file (may be null).
	irr::s32 load(irr::io::IReadFile* file);

	//! Writes the document (header and chunk 1, without embedded files).
	void write(CVornSerializer* writer) const;

	irr::s32 getSceneCount() const { return irr::s32(Scenes.size()); }
	CVornScene* getScene(irr::s32 index) const;
	CVornScene* getStartScene() const { return getScene(StartSceneIndex); }
	irr::s32 getStartSceneIndex() const { return StartSceneIndex; }

	const SDocumentSettings& getSettings() const { return Settings; }

	const irr::core::stringc& getGlobalScript() const { return GlobalScript; }
	void setGlobalScript(const irr::c8* text) { GlobalScript = text ? text : ""; }

	const irr::core::stringc& getName() const { return Name; }
	const irr::core::array<SEmbeddedFile>& getEmbeddedFiles() const { return EmbeddedFiles; }

	//! The record types the document reads with; types added before load
	//! are read too.
	const CVornTypeRegistry& getTypes() const { return Types; }
	//! The fonts every node of the document shares; null without a device.
	IVornFontSource* getFonts() const { return Fonts; }
	CVornTypeRegistry& getTypes() { return Types; }

	//! What the last load() met that was cut short or skipped: the first
	//! place as "offset N: what" (empty for an intact document) and how many.
	const std::string& getFirstDamage() const { return FirstDamage; }
	irr::u32 getDamageCount() const { return DamageCount; }

private:
	void registerEmbeddedFiles(CVornDeserializer* reader);
	void registerEmbeddedFile(CVornDeserializer* reader, SEmbeddedFile& entry, irr::s32 entryEnd);
	void readScene(CVornDeserializer* reader);

	irr::core::stringc Name;
	irr::core::array<CVornScene*> Scenes;
	irr::s32 StartSceneIndex = -1;
	SDocumentSettings Settings;
	irr::core::stringc GlobalScript;
	irr::IrrlichtDevice* Device;
	//! One reference; receives the embedded sounds. May be null.
	audrel::ISoundEngine* SoundEngine;
	IClock* Clock;
	IVornFontSource* Fonts;
	irr::core::array<SEmbeddedFile> EmbeddedFiles;
	//! Every record type, filled by registerVornTypes; the readers create
	//! nodes, behaviours and actions through it.
	CVornTypeRegistry Types;
	std::string FirstDamage;
	irr::u32 DamageCount = 0;
};

} // namespace tandril

#endif
