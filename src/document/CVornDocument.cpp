/*
 * Loads a presentation from a chunked file into an ordered list of scenes, a start scene index,
 * settings and a global script, and writes that top level back out. Loading takes two passes. The
 * first skips over the document chunk to reach the embedded-files chunk after it, and registers
 * each embedded texture, sound or mesh with the device's or sound engine's caches. The reader then
 * rewinds and reads the document chunk, so nodes can find those files by name. Each scene chunk
 * gets a fresh scene manager made from the device's. The document holds one reference to each
 * scene, the device, the sound engine, the clock and the fonts until it is destroyed.
 */
#include "document/CVornDocument.h"

#include "format/EVornChunkTag.h"
#include "document/registerVornTypes.h"
#include "nodes/CVornFontManager.h"
#include "format/CVornDeserializer.h"
#include "format/CVornSerializer.h"
#include "format/CVornTextureLoader.h"
#include "platform/IClock.h"
#include "document/CVorn3DScene.h"
#include "document/CVornPanoramaScene.h"
#include "scene/CVornSkinnedMesh.h"
#include "scene/CVornSceneManagerExtension.h"
#include "scene/CVornMeshReader.h"

#include <IFileSystem.h>
#include <IMeshCache.h>
#include <IReadFile.h>
#include <ISceneManager.h>
#include <ISkinnedMesh.h>
#include <IVideoDriver.h>
#include <IrrlichtDevice.h>
#include <audrel/ISoundEngine.h>

#include <vector>

using namespace irr;

namespace tandril
{

CVornDocument::CVornDocument(IrrlichtDevice* device, audrel::ISoundEngine* soundEngine, IClock* clock,
	IVornFontSource* fonts)
	: Device(device), SoundEngine(soundEngine), Clock(clock), Fonts(fonts)
{
	// Fonts from the caller are grabbed so that the destructor's drop balances both cases, since a
	// manager made here already carries its creation reference. With neither fonts nor a device,
	// Fonts stays null.
	if (Fonts)
		Fonts->grab();
	else if (Device)
		Fonts = new CVornFontManager(Device->getVideoDriver(), Device->getGUIEnvironment(), Device->getLogger());
	if (Device)
		Device->grab();
	if (SoundEngine)
		SoundEngine->grab();
	if (Clock)
		Clock->grab();
	// Types are registered before any load, so types the caller adds through getTypes() afterwards
	// are also present when load reads.
	registerVornTypes(Types);
}

CVornDocument::~CVornDocument()
{
	// Scenes are dropped before the device, so each scene releases its scene manager while this
	// document still holds the device.
	for (u32 i = 0; i < Scenes.size(); ++i)
		Scenes[i]->drop();
	if (Fonts)
		Fonts->drop();
	if (Clock)
		Clock->drop();
	if (SoundEngine)
		SoundEngine->drop();
	if (Device)
		Device->drop();
}

CVornScene* CVornDocument::getScene(s32 index) const
{
	// Rejects negative indices too, so the initial StartSceneIndex of -1 makes getStartScene
	// return null.
	if (index < 0 || index >= getSceneCount())
		return nullptr;
	return Scenes[u32(index)];
}

// Checks run in order (null file, bad header, too-new version, first chunk not the document
// chunk), and each early return drops the reader first.
s32 CVornDocument::load(io::IReadFile* file)
{
	if (!file)
		return ELR_NO_FILE;

	CVornDeserializer* reader = new CVornDeserializer(file, Device, SoundEngine);
	reader->setTypes(&Types);
	reader->setFonts(Fonts);
	c8 version[4];
	if (!reader->readHeader(version))
	{
		reader->drop();
		return ELR_NOT_A_DOCUMENT;
	}
	if (CVornDeserializer::isVersionTooNew(version))
	{
		reader->drop();
		return ELR_TOO_NEW;
	}
	if (reader->readChunkHeader() != EVCT_DOCUMENT)
	{
		reader->drop();
		return ELR_NOT_A_DOCUMENT;
	}

	// The embedded files follow the document chunk but must be known before
	// any node refers to them.
	reader->skipChunk();
	// The isAtEnd test keeps a file that ends right after the document chunk from reading a header
	// past its end.
	if (!reader->isAtEnd() && reader->readChunkHeader() == EVCT_EMBEDDED_FILES)
		registerEmbeddedFiles(reader);
	// Rewinding and re-reading the header and first chunk header put the reader just inside the
	// document chunk again. Their results were already checked in the first pass.
	reader->rewind();
	reader->readHeader(version);
	reader->readChunkHeader();

	const s32 end = reader->getChunkEnd();
	// Children are read until the document chunk's end. Unknown tags are skipped rather than
	// stopping the load.
	while (reader->isInside(end))
	{
		switch (reader->readChunkHeader())
		{
		case EVCT_START_SCENE:
			StartSceneIndex = reader->readInt();
			break;
		case EVCT_SETTINGS:
		{
			// A fresh SDocumentSettings starts from its defaults, so each settings chunk replaces
			// Settings whole rather than overlaying earlier values.
			SDocumentSettings settings;
			settings.read(reader);
			Settings = settings;
			break;
		}
		case EVCT_SCENE:
			readScene(reader);
			break;
		case EVCT_GLOBAL_SCRIPT:
			// The leading int is read and thrown away; write puts a 0 there.
			reader->readInt();
			reader->readString(GlobalScript);
			break;
		default:
			reader->skipChunk();
			break;
		}
	}
	// The damage report is copied out before the reader is dropped.
	FirstDamage = reader->getFirstDamage();
	DamageCount = reader->getDamageCount();
	reader->drop();

	// An index at or past the count falls back to 0. For example, 5 with three scenes becomes 0,
	// while a stored -1 stays -1 and getStartScene gives null.
	if (StartSceneIndex >= getSceneCount())
		StartSceneIndex = 0;
	Name = core::stringc(file->getFileName().c_str());
	return ELR_LOADED;
}

void CVornDocument::readScene(CVornDeserializer* reader)
{
	// A type other than 0 (3D) or 1 (panorama), or a missing device, skips the chunk, so later
	// scenes move down one index.
	const s32 type = reader->readInt();
	scene::ISceneManager* deviceManager = Device ? Device->getSceneManager() : nullptr;
	if ((type != 0 && type != 1) || !deviceManager)
	{
		reader->skipChunk();
		return;
	}
	// The new manager gets the extension with the document's clock first. The later attach with a
	// null clock in the CVornScene constructor applies only when none is attached yet.
	scene::ISceneManager* manager = deviceManager->createNewSceneManager(false);
	CVornSceneManagerExtension::attach(manager, Clock);
	CVornScene* scene = type == 0 ? static_cast<CVornScene*>(new CVorn3DScene(manager))
								  : static_cast<CVornScene*>(new CVornPanoramaScene(manager));
	// The scene grabbed the manager in its constructor, so after this drop the scene holds it.
	manager->drop();
	// keepSettings is false so that the stored name and background colour are applied. The scene's
	// creation reference then passes to Scenes.
	scene->readScene(reader, false);
	Scenes.push_back(scene);
}

void CVornDocument::registerEmbeddedFiles(CVornDeserializer* reader)
{
	const s32 end = reader->getChunkEnd();
	while (reader->isInside(end))
	{
		// Any chunk inside the list other than an entry is skipped.
		if (reader->readChunkHeader() != EVCT_EMBEDDED_FILE)
		{
			reader->skipChunk();
			continue;
		}
		const s32 entryEnd = reader->getChunkEnd();
		SEmbeddedFile entry;
		entry.Kind = reader->readInt();
		reader->readString(entry.Name);
		registerEmbeddedFile(reader, entry, entryEnd);
		EmbeddedFiles.push_back(entry);
		// Whatever the content's reader consumed, the next entry starts at the
		// end of this one; an end that lies behind (a negative length) or past
		// the end of the file moves nothing backwards or beyond the file.
		io::IReadFile* file = reader->getFile();
		const long next = file->getPos() + long(reader->getRemainingBytes(entryEnd));
		if (next > file->getPos())
			file->seek(next);
	}
}

void CVornDocument::registerEmbeddedFile(CVornDeserializer* reader, SEmbeddedFile& entry, s32 entryEnd)
{
	io::IReadFile* file = reader->getFile();
	// Fewer than four bytes left means there is no size field, so the entry stays recorded with
	// Size -1 and unregistered.
	if (long(file->getPos()) + 4 > long(entryEnd))
		return;
	entry.Size = reader->readInt();
	const long position = file->getPos();
	const s64 room = reader->getRemainingBytes(entryEnd);
	// A negative stored size keeps that value in the entry and registers nothing.
	if (entry.Size < 0)
		return;
	// The content never reaches past its entry.
	const s32 size = s32(core::min_(s64(entry.Size), room));

	// The kind bits are tested in the order texture, sound, mesh, so a kind with several bits is
	// handled as the first match only. For example, kind 6 is treated as a sound.
	if (entry.Kind & TextureKind)
	{
		video::IVideoDriver* driver = Device ? Device->getVideoDriver() : nullptr;
		// A name the driver already knows is left alone: the earlier texture wins and Registered
		// stays false.
		if (!driver || driver->findTexture(entry.Name))
			return;
		// The window covers size bytes from the content start, so the loader cannot read into the
		// next entry.
		io::IReadFile* window = Device->getFileSystem()->createLimitReadFile(entry.Name, file, position, size);
		if (!window)
			return;
		entry.Registered = CVornTextureLoader::getTexture(Device, window) != nullptr;
		window->drop();
	}
	else if (entry.Kind & SoundKind)
	{
		if (!SoundEngine || SoundEngine->findSource(entry.Name.c_str()))
			return;
		// With a clamped size of 0 the buffer is empty and zero bytes are read.
		std::vector<u8> content(static_cast<size_t>(size));
		reader->readBytes(content.data(), u32(size));
		// The engine keeps its own copy of the bytes.
		entry.Registered = SoundEngine->addMemorySource(content.data(), size, entry.Name.c_str(), true) != nullptr;
	}
	else if (entry.Kind & MeshKind)
	{
		scene::ISceneManager* manager = Device ? Device->getSceneManager() : nullptr;
		if (!manager || manager->getMeshCache()->getMeshByName(entry.Name))
			return;
		// The mesh reader is told the clamped size. Wherever it stops, the caller's seek moves to
		// the next entry.
		CVornSkinnedMesh* mesh = CVornMeshReader::readSkinnedMesh(reader, size);
		if (!mesh)
			return;
		manager->getMeshCache()->addMesh(entry.Name, mesh);
		// The mesh cache keeps its own reference, so the creation reference is dropped here.
		mesh->drop();
		entry.Registered = true;
	}
}

// Mirrors load's order: start scene, settings, each scene prefixed by its type, then the global
// script after a reserved zero. No embedded-files chunk is written.
void CVornDocument::write(CVornSerializer* writer) const
{
	writer->writeHeader();
	writer->beginChunk(EVCT_DOCUMENT);

	writer->beginChunk(EVCT_START_SCENE);
	writer->writeInt(StartSceneIndex);
	writer->endChunk();

	Settings.write(writer);

	for (u32 i = 0; i < Scenes.size(); ++i)
	{
		writer->beginChunk(EVCT_SCENE);
		writer->writeInt(Scenes[i]->getSceneType());
		Scenes[i]->writeScene(writer);
		writer->endChunk();
	}

	writer->beginChunk(EVCT_GLOBAL_SCRIPT);
	writer->writeInt(0);
	writer->writeString(GlobalScript);
	writer->endChunk();

	writer->endChunk();
}

} // namespace tandril
