/*
 * Writes and reads a node's name, its transformation and its visibility as engine attributes under
 * fixed names. readBase changes only the values whose attributes are present.
 */
#include "nodes/CVornNodeAttributes.h"

#include <IAttributes.h>
#include <ISceneNode.h>

using namespace irr;

namespace tandril
{

void CVornNodeAttributes::writeBase(const scene::ISceneNode* node, io::IAttributes* out, bool withTransformation)
{
	if (!node || !out)
		return;
	out->addString("Name", node->getName());
	if (withTransformation)
	{
		out->addVector3d("Position", node->getPosition());
		out->addVector3d("Rotation", node->getRotation());
		out->addVector3d("Scale", node->getScale());
	}
	out->addBool("Visible", node->isVisible());
}

void CVornNodeAttributes::readBase(scene::ISceneNode* node, io::IAttributes* in, bool withTransformation)
{
	if (!node || !in)
		return;
	if (in->existsAttribute("Name"))
		node->setName(in->getAttributeAsString("Name"));
	if (withTransformation)
	{
		if (in->existsAttribute("Position"))
			node->setPosition(in->getAttributeAsVector3d("Position"));
		if (in->existsAttribute("Rotation"))
			node->setRotation(in->getAttributeAsVector3d("Rotation"));
		if (in->existsAttribute("Scale"))
			node->setScale(in->getAttributeAsVector3d("Scale"));
	}
	if (in->existsAttribute("Visible"))
		node->setVisible(in->getAttributeAsBool("Visible"));
	// The absolute transformation is recomputed at once, instead of waiting for the next update,
	// so it reflects the new position, rotation and scale right away.
	node->updateAbsolutePosition();
}

} // namespace tandril
