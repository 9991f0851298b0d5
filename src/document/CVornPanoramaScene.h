#ifndef TANDRIL_DOCUMENT_CVORNPANORAMASCENE_H
#define TANDRIL_DOCUMENT_CVORNPANORAMASCENE_H

#include "document/CVornScene.h"

#include <irrArray.h>

namespace irr
{
namespace scene
{
class ISceneNode;
}
namespace video
{
class ITexture;
}
} // namespace irr

namespace tandril
{

class IVornRecordFields;

//! A scene viewed from inside a box, with hotspots. The box and the hotspots
//! are ordinary nodes of the tree; the scene keeps references to them.
class CVornPanoramaScene : public CVornScene
{
public:
	//! The field list of the record, for the type registry.
	static void describeRecord(IVornRecordFields& fields);


	//! Half the edge of the default box.
	static constexpr irr::f32 BoxHalfSize = 50.f;

	explicit CVornPanoramaScene(irr::scene::ISceneManager* sceneManager);
	~CVornPanoramaScene() override;

	irr::s32 getSceneType() const override;

	//! Empties the scene and builds the default box: one mesh node whose mesh
	//! has six inward-facing white faces spanning -50 to 50 on every axis.
	void resetScene() override;

	void writeScene(CVornSerializer* writer) override;
	//! The keep-settings flag has no effect on a panorama.
	void readScene(CVornDeserializer* reader, bool keepSettings) override;

	irr::scene::ISceneNode* getBoxNode() const { return BoxNode; }
	const irr::core::array<irr::scene::ISceneNode*>& getHotspots() const { return Hotspots; }
	irr::video::ITexture* getPanoramaTexture() const { return PanoramaTexture; }

	//! Values kept for the authoring tool; the player uses none of them.
	struct SStoredValues
	{
		irr::s32 Value1 = 32;
		irr::s32 Value2 = 32;
		irr::s32 Value3 = 1;
		irr::s32 Value4 = 100;
		bool Flag = true;
	};
	const SStoredValues& getStoredValues() const { return Stored; }

private:
	void setBoxNode(irr::scene::ISceneNode* node);
	void releaseHotspots();
	void collectNodesAfterReading();

	SStoredValues Stored;
	irr::scene::ISceneNode* BoxNode = nullptr;
	irr::core::array<irr::scene::ISceneNode*> Hotspots;
	irr::video::ITexture* PanoramaTexture = nullptr;
};

} // namespace tandril

#endif
