/*
 * Swaps the texture on the first layer of a node's materials over time. frameAt turns the current
 * virtual time into a frame index from StartTime (or the scene's start time), TimePerFrame and
 * Loop, and animateNode assigns that frame's texture. Settings travel three ways: engine
 * attributes for the authoring tool, the field list in describe, and writeContent by hand;
 * afterRead then logs what reading skipped or cannot animate.
 */
#include "behaviours/CVornAnimatorAnimateTextures.h"

#include "behaviours/EVornBehaviourType.h"
#include "format/CVornDeserializer.h"
#include "format/CVornSerializer.h"
#include "format/IVornRecordFields.h"
#include "scene/CVornSceneManagerExtension.h"

#include <IAttributes.h>
#include <ILogger.h>
#include <ISceneNode.h>
#include <ITexture.h>
#include <IrrlichtDevice.h>

#include <new>
#include <string>

using namespace irr;

namespace tandril
{

namespace
{
// Indexed by E_MATERIAL_MODE values; the null entry ends the list for addEnum and for the reading
// loop.
const c8* const MaterialModeNames[] = {"Change all materials of node", "Change material with index", nullptr};

// Pairs each mode name with its value for the field list's enumeration; the null entry ends it.
const SVornEnumValue MaterialModes[] = {
	{MaterialModeNames[0], CVornAnimatorAnimateTextures::EMM_ALL_MATERIALS},
	{MaterialModeNames[1], CVornAnimatorAnimateTextures::EMM_MATERIAL_WITH_INDEX},
	{nullptr, 0}};
} // namespace

CVornAnimatorAnimateTextures::CVornAnimatorAnimateTextures(scene::ISceneManager* manager) : CVornAnimator(manager)
{
}

CVornAnimatorAnimateTextures::~CVornAnimatorAnimateTextures()
{
	for (video::ITexture* texture : Textures)
		texture->drop();
}

// Grabs the new textures before dropping the old ones, so a texture present in both lists keeps at
// least one reference throughout.
void CVornAnimatorAnimateTextures::setTextures(const std::vector<video::ITexture*>& textures)
{
	std::vector<video::ITexture*> kept;
	for (video::ITexture* texture : textures)
	{
		if (!texture)
			continue;
		texture->grab();
		kept.push_back(texture);
	}
	for (video::ITexture* texture : Textures)
		texture->drop();
	Textures.swap(kept);
}

u32 CVornAnimatorAnimateTextures::frameAt(u32 now) const
{
	u32 start = StartTime;
	// StartTime 0 means no restart yet, so the sequence runs from the scene's start time, or from
	// 0 without an extension.
	if (start == 0)
	{
		const CVornSceneManagerExtension* extension = CVornSceneManagerExtension::get(SceneManager);
		start = extension ? extension->getSceneStartTime() : 0;
	}
	const u32 n = static_cast<u32>(Textures.size());
	// In 64 bits, so that a long sequence or a negative frame time cannot wrap.
	const s64 end = static_cast<s64>(start) + static_cast<s64>(n) * TimePerFrame;
	// E.g. start 1000, four textures, 200 ms each: end is 1800; now 1500 gives (500 / 200) % 4 =
	// 2, and without Loop now 1900 stays on frame 3.
	if (!Loop && static_cast<s64>(now) >= end)
		return n - 1;
	// Reached only when looping or before the end: a non-positive frame time then holds frame 0,
	// while a stopped sequence with such a time has its end at or before start and shows the last
	// frame.
	if (TimePerFrame <= 0)
		return 0;
	return ((now - start) / static_cast<u32>(TimePerFrame)) % n;
}

void CVornAnimatorAnimateTextures::animateNode(scene::ISceneNode* node, u32 timeMs)
{
	// An empty list returns here, which keeps frameAt from taking a remainder by zero textures.
	if (!node || Textures.empty())
		return;
	video::ITexture* texture = Textures[frameAt(timeMs)];
	const u32 count = node->getMaterialCount();
	// An index outside the node's materials changes nothing; any mode other than
	// EMM_MATERIAL_WITH_INDEX changes every material.
	if (MaterialMode == EMM_MATERIAL_WITH_INDEX)
	{
		if (MaterialIndex >= 0 && static_cast<u32>(MaterialIndex) < count)
			node->getMaterial(static_cast<u32>(MaterialIndex)).TextureLayer[0].Texture = texture;
		return;
	}
	for (u32 i = 0; i < count; ++i)
		node->getMaterial(i).TextureLayer[0].Texture = texture;
}

void CVornAnimatorAnimateTextures::restart()
{
	// Without a clock this is 0, which frameAt reads as no restart, falling back to the scene's
	// start time.
	StartTime = getVirtualTime(SceneManager);
}

scene::ISceneNodeAnimator* CVornAnimatorAnimateTextures::createClone(scene::ISceneNode*,
	scene::ISceneManager* newManager)
{
	// Settings, start time and texture references are all copied; the clone belongs to newManager
	// when one is given.
	CVornAnimatorAnimateTextures* clone = new CVornAnimatorAnimateTextures(newManager ? newManager : SceneManager);
	clone->MaterialMode = MaterialMode;
	clone->TimePerFrame = TimePerFrame;
	clone->MaterialIndex = MaterialIndex;
	clone->Loop = Loop;
	clone->StartTime = StartTime;
	clone->setTextures(Textures);
	return clone;
}

scene::ESCENE_NODE_ANIMATOR_TYPE CVornAnimatorAnimateTextures::getType() const
{
	return toAnimatorType(EVBT_ANIMATE_TEXTURES);
}

void CVornAnimatorAnimateTextures::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	// Any mode but EMM_ALL_MATERIALS shows as the index mode, which keeps the name lookup inside
	// the two-entry table.
	const s32 mode = MaterialMode == EMM_ALL_MATERIALS ? EMM_ALL_MATERIALS : EMM_MATERIAL_WITH_INDEX;
	out->addEnum("Change which material", MaterialModeNames[mode], MaterialModeNames);
	out->addInt("TimePerFrame", TimePerFrame);
	// The index is offered only where it applies.
	if (MaterialMode == EMM_MATERIAL_WITH_INDEX)
		out->addInt("Material Index to change", MaterialIndex);
	// Every texture goes under the same name "Texture"; deserializeAttributes collects them back
	// by that name, in order.
	for (video::ITexture* texture : Textures)
		out->addTexture("Texture", texture);
	// The empty slot where the authoring tool adds the next texture.
	out->addTexture("Texture", nullptr);
}

void CVornAnimatorAnimateTextures::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	// A name matching no mode leaves MaterialMode as it was; absent attributes likewise keep their
	// values.
	if (in->existsAttribute("Change which material"))
	{
		const core::stringc name = in->getAttributeAsEnumeration("Change which material");
		for (s32 i = 0; MaterialModeNames[i]; ++i)
			if (name == MaterialModeNames[i])
				MaterialMode = i;
	}
	if (in->existsAttribute("TimePerFrame"))
		TimePerFrame = in->getAttributeAsInt("TimePerFrame");
	if (in->existsAttribute("Material Index to change"))
		MaterialIndex = in->getAttributeAsInt("Material Index to change");
	// Scans every attribute, so the trailing empty slot comes back as null and setTextures leaves
	// it out.
	std::vector<video::ITexture*> textures;
	for (u32 i = 0; i < in->getAttributeCount(); ++i)
		if (core::stringc(in->getAttributeName(static_cast<s32>(i))) == "Texture")
			textures.push_back(in->getAttributeAsTexture(static_cast<s32>(i)));
	setTextures(textures);
}

IReferenceCounted* CVornAnimatorAnimateTextures::create(const SVornCreation& creation)
{
	// nothrow: an allocation failure gives the registry null instead of an exception.
	return new (std::nothrow) CVornAnimatorAnimateTextures(creation.SceneManager);
}

void CVornAnimatorAnimateTextures::describe(IVornRecordFields& f)
{
	// Each call hands over the current value as the default and takes back the result.
	MaterialMode = f.enumeration("MaterialMode", MaterialModes, MaterialMode);
	TimePerFrame = f.int32("TimePerFrame", TimePerFrame);
	MaterialIndex = f.int32("MaterialIndex", MaterialIndex);
	Loop = f.bool8("Loop", Loop);
	std::vector<video::ITexture*> textures;
	u32 skipped = 0;
	// i is the position in the document's list, counting skipped entries, so each entry is paired
	// with the held texture at the same position as its default; entries that yield no texture are
	// counted in skipped instead of kept.
	f.list("Textures", [&] {
		const std::size_t i = textures.size() + skipped;
		video::ITexture* texture = f.texture(nullptr, i < Textures.size() ? Textures[i] : nullptr);
		if (texture)
			textures.push_back(texture);
		else
			++skipped;
	});
	setTextures(textures);
	// Kept until afterRead reports it.
	SkippedTextures = skipped;
}

void CVornAnimatorAnimateTextures::writeContent(CVornSerializer* writer) const
{
	if (!writer)
		return;
	// Order: mode, frame time, index, loop flag, then the texture count ahead of the references so
	// a reader knows how many follow.
	writer->writeInt(MaterialMode);
	writer->writeInt(TimePerFrame);
	writer->writeInt(MaterialIndex);
	writer->writeBool(Loop);
	writer->writeInt(static_cast<s32>(Textures.size()));
	for (const video::ITexture* texture : Textures)
		writer->writeTextureReference(texture);
}

void CVornAnimatorAnimateTextures::afterRead(CVornDeserializer* reader)
{
	IrrlichtDevice* device = reader ? reader->getDevice() : nullptr;
	// Without a device or its logger nothing is reported.
	if (!device || !device->getLogger())
		return;
	if (SkippedTextures != 0)
	{
		const std::string line = "Animate textures behaviour: " + std::to_string(SkippedTextures) +
			" texture name(s) the document does not hold were skipped";
		device->getLogger()->log(line.c_str(), ELL_WARNING);
	}
	// Matches frameAt: with a non-positive frame time a looping sequence holds frame 0 and a
	// stopped one its last frame.
	if (TimePerFrame <= 0 && !Textures.empty())
	{
		const std::string line = "Animate textures behaviour with the TimePerFrame " + std::to_string(TimePerFrame) +
			": it shows " + (Loop ? "its first texture" : "its last texture");
		device->getLogger()->log(line.c_str(), ELL_WARNING);
	}
}

} // namespace tandril
