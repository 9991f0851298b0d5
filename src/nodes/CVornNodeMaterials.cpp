/*
 * Material helpers shared by the node types: copying materials from mesh buffers, testing for
 * transparency through the driver's material renderer, and indexed access with a fallback.
 */
#include "nodes/CVornNodeMaterials.h"

#include <IMaterialRenderer.h>

using namespace irr;

namespace tandril
{

void CVornNodeMaterials::copyFrom(const scene::IMesh* mesh, core::array<video::SMaterial>& materials)
{
	materials.clear();
	if (!mesh)
		return;
	// It starts as a default material, so a missing first buffer gets the default; the count
	// always equals the buffer count, so indices match.
	video::SMaterial previous;
	for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
	{
		const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(i);
		if (buffer)
			previous = buffer->getMaterial();
		materials.push_back(previous);
	}
}

bool CVornNodeMaterials::isTransparent(video::IVideoDriver* driver, const video::SMaterial& material)
{
	if (!driver)
		return false;
	const video::IMaterialRenderer* renderer = driver->getMaterialRenderer(material.MaterialType);
	return renderer && renderer->isTransparent();
}

video::SMaterial& CVornNodeMaterials::at(core::array<video::SMaterial>& materials, u32 i, video::SMaterial& scratch)
{
	if (i < materials.size())
		return materials[i];
	scratch = video::SMaterial();
	return scratch;
}

} // namespace tandril
