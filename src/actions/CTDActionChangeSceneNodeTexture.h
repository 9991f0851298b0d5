#ifndef TANDRIL_ACTIONS_CTDACTIONCHANGESCENENODETEXTURE_H
#define TANDRIL_ACTIONS_CTDACTIONCHANGESCENENODETEXTURE_H

#include "actions/CTDTargetNode.h"
#include "actions/ITDAction.h"
#include "format/SVornCreation.h"

namespace irr::video
{
class ITexture;
}

namespace tandril
{

//! Puts a texture on the first layer of every material of a node, or makes
//! it a 2D overlay's image.
class CTDActionChangeSceneNodeTexture : public ITDAction
{
public:
	CTDActionChangeSceneNodeTexture() = default;
	~CTDActionChangeSceneNodeTexture() override;

	CTDActionChangeSceneNodeTexture(const CTDActionChangeSceneNodeTexture&) = delete;
	CTDActionChangeSceneNodeTexture& operator=(const CTDActionChangeSceneNodeTexture&) = delete;

	irr::s32 getType() const override;
	//! The copy shares the texture.
	ITDAction* clone() const override;
	void execute(irr::scene::ISceneNode* current, const STDActionContext& context) override;
	void writeAttributes(irr::io::IAttributes* out, irr::scene::ISceneManager* manager) const override;
	void readAttributes(irr::io::IAttributes* in, irr::scene::ISceneManager* manager) override;
	void describe(IVornRecordFields& fields) override;

	//! The factory of the type registry.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

	//! The texture without a new reference; null for none.
	irr::video::ITexture* getTexture() const { return Texture; }
	//! Holds a reference to texture (may be null) instead of the current one.
	void setTexture(irr::video::ITexture* texture);

	//! Stored and written back; it changes nothing.
	irr::s32 Mode = 0;
	CTDTargetNode Target;

private:
	irr::video::ITexture* Texture = nullptr;
	//! A missing target is reported at the first firing only: a timer firing
	//! every few hundred milliseconds would fill the console.
	bool MissingTargetReported = false;
};

} // namespace tandril

#endif
