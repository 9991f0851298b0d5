#ifndef TANDRIL_NODES_CVORNNODEMATERIALS_H
#define TANDRIL_NODES_CVORNNODEMATERIALS_H

#include <IMesh.h>
#include <ISceneManager.h>
#include <ISceneNode.h>
#include <IVideoDriver.h>
#include <SMaterial.h>
#include <irrArray.h>

namespace tandril
{

//! What the mesh and animated-mesh nodes do alike with their materials.
class CVornNodeMaterials
{
public:
	//! Replaces materials by those of mesh's buffers, one a buffer; a missing
	//! buffer repeats the material before it.
	static void copyFrom(const irr::scene::IMesh* mesh, irr::core::array<irr::video::SMaterial>& materials);

	//! Whether the driver draws the material in the transparent pass; false
	//! without a driver.
	static bool isTransparent(irr::video::IVideoDriver* driver, const irr::video::SMaterial& material);

	//! materials[i]; the engine's interface has no null material, so an index
	//! out of range gets scratch, reset to a throwaway default.
	static irr::video::SMaterial& at(
		irr::core::array<irr::video::SMaterial>& materials, irr::u32 i, irr::video::SMaterial& scratch);

	//! Registers node for the solid pass, the transparent pass or both, as
	//! its count materials ask; materialAt(i) gives the i-th or null to skip.
	template <typename MaterialAt>
	static void registerForRendering(
		irr::scene::ISceneNode* node, irr::scene::ISceneManager* manager, irr::u32 count, MaterialAt materialAt)
	{
		if (!manager)
			return;
		// Called for every node every frame: the driver is looked up once,
		// not per material.
		irr::video::IVideoDriver* driver = manager->getVideoDriver();
		bool solid = false;
		bool transparent = false;
		for (irr::u32 i = 0; i < count && !(solid && transparent); ++i)
		{
			const irr::video::SMaterial* material = materialAt(i);
			if (!material)
				continue;
			if (isTransparent(driver, *material))
				transparent = true;
			else
				solid = true;
		}
		if (solid)
			manager->registerNodeForRendering(node, irr::scene::ESNRP_SOLID);
		if (transparent)
			manager->registerNodeForRendering(node, irr::scene::ESNRP_TRANSPARENT);
	}
};

} // namespace tandril

#endif
