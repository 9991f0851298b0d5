#ifndef TANDRIL_BEHAVIOURS_CVORNANIMATORANIMATETEXTURES_H
#define TANDRIL_BEHAVIOURS_CVORNANIMATORANIMATETEXTURES_H

#include "behaviours/CVornAnimator.h"
#include "format/SVornCreation.h"

#include <vector>

namespace irr::video
{
class ITexture;
}

namespace tandril
{

//! Shows its textures one after another on the first texture layer of one
//! material or of all materials of its node (type 109), TimePerFrame
//! virtual milliseconds each, looping or stopping on the last.
/** The behaviour holds a reference to each of its textures. Materials hold
no references in this engine, so a texture shown is only assigned: the
behaviour's own reference and the driver's cache keep it alive. Texture
names the document does not hold are skipped with a log line. */
class CVornAnimatorAnimateTextures : public CVornAnimator
{
public:
	//! Which materials change.
	enum E_MATERIAL_MODE : irr::s32
	{
		EMM_ALL_MATERIALS = 0,
		EMM_MATERIAL_WITH_INDEX = 1
	};

	explicit CVornAnimatorAnimateTextures(irr::scene::ISceneManager* manager);
	~CVornAnimatorAnimateTextures() override;

	// ISceneNodeAnimator
	void animateNode(irr::scene::ISceneNode* node, irr::u32 timeMs) override;
	irr::scene::ISceneNodeAnimator* createClone(irr::scene::ISceneNode* node,
		irr::scene::ISceneManager* newManager = 0) override;
	irr::scene::ESCENE_NODE_ANIMATOR_TYPE getType() const override;
	void serializeAttributes(irr::io::IAttributes* out, irr::io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(irr::io::IAttributes* in, irr::io::SAttributeReadWriteOptions* options = 0) override;

	// IVornBehaviour
	//! Starts the sequence again at the current virtual time.
	void restart() override;

	// IVornSerializationSupport
	void describe(IVornRecordFields& fields) override;
	//! Written by hand: the field writer cannot count a bound list.
	void writeContent(CVornSerializer* writer) const override;

	//! The factory of the type registry.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

	irr::s32 getMaterialMode() const { return MaterialMode; }
	void setMaterialMode(irr::s32 mode) { MaterialMode = mode; }
	irr::s32 getTimePerFrame() const { return TimePerFrame; }
	void setTimePerFrame(irr::s32 milliseconds) { TimePerFrame = milliseconds; }
	irr::s32 getMaterialIndex() const { return MaterialIndex; }
	void setMaterialIndex(irr::s32 index) { MaterialIndex = index; }
	bool isLooping() const { return Loop; }
	void setLoop(bool loop) { Loop = loop; }
	const std::vector<irr::video::ITexture*>& getTextures() const { return Textures; }
	//! Replaces the textures (null ones are left out), taking references.
	void setTextures(const std::vector<irr::video::ITexture*>& textures);
	//! 0 until restart: the scene's start time is used then.
	irr::u32 getStartTime() const { return StartTime; }

protected:
	void afterRead(CVornDeserializer* reader) override;

private:
	//! The index of the texture shown at now.
	irr::u32 frameAt(irr::u32 now) const;

	irr::s32 MaterialMode = EMM_MATERIAL_WITH_INDEX;
	irr::s32 TimePerFrame = 200;
	irr::s32 MaterialIndex = 0;
	bool Loop = true;
	std::vector<irr::video::ITexture*> Textures;
	irr::u32 StartTime = 0;
	//! Texture references of the last payload read that named no texture,
	//! for the log line after reading.
	irr::u32 SkippedTextures = 0;
};

} // namespace tandril

#endif
