/*
 * Wraps an engine SLight as a scene node, which passes the light to the video driver during the
 * light pass. Each registration recomputes the light's direction, position and culling from the
 * node's absolute transform, so changes to the transform show up on the next frame. setRadius is
 * the one place that sets the radius and the matching linear attenuation together; the
 * constructor, the attribute reader and afterRead all go through it. Records are read through
 * describe, which sets Radius directly, so afterRead must run afterwards to bring the attenuation
 * back in line.
 */
#include "nodes/CVornLightSceneNode.h"

#include "format/IVornRecordFields.h"
#include "nodes/CVornNodeAttributes.h"
#include "nodes/EVornNodeType.h"

#include <IAttributes.h>
#include <ISceneManager.h>
#include <IVideoDriver.h>

#include <new>

using namespace irr;

namespace tandril
{

namespace
{
// Half the edge of the cube around the light that box culling tests.
const f32 BoxExtent = 3.3333333f;

// Maps the names used by the record format to light types; the null-named entry ends the table.
const SVornEnumValue LightTypes[] = {{"Point", video::ELT_POINT},
									 {"Spot", video::ELT_SPOT},
									 {"Directional", video::ELT_DIRECTIONAL},
									 {nullptr, 0}};
} // namespace

CVornLightSceneNode::CVornLightSceneNode(scene::ISceneNode* parent, scene::ISceneManager* manager, s32 id,
										 const core::vector3df& position, const video::SColorf& colour, f32 radius)
	: scene::ILightSceneNode(parent, manager, id, position),
	  Box(-BoxExtent, -BoxExtent, -BoxExtent, BoxExtent, BoxExtent, BoxExtent)
{
	LightData.DiffuseColor = colour;
	// getInterpolated weighs this colour by 0.7 and white by 0.3, so red (1,0,0) gets a specular
	// of (1,0.3,0.3).
	LightData.SpecularColor = colour.getInterpolated(video::SColorf(1.f, 1.f, 1.f, 1.f), 0.7f);
	setRadius(radius);
}

void CVornLightSceneNode::OnRegisterSceneNode()
{
	if (LightData.Type == video::ELT_SPOT || LightData.Type == video::ELT_DIRECTIONAL)
	{
		// Spot and directional lights shine along the node's local +Z, rotated by its absolute
		// transform and normalised.
		LightData.Direction = core::vector3df(0.f, 0.f, 1.f);
		getAbsoluteTransformation().rotateVect(LightData.Direction);
		LightData.Direction.normalize();
	}
	if (LightData.Type == video::ELT_DIRECTIONAL)
	{
		// A directional light lights everything, so its box shrinks to a point and culling is off.
		Box.reset(0.f, 0.f, 0.f);
		setAutomaticCulling(scene::EAC_OFF);
	}
	else
	{
		setAutomaticCulling(scene::EAC_BOX);
		// Point and spot lights take their position from the node, which replaces any Position set
		// through setLightData.
		LightData.Position = getAbsolutePosition();
	}

	if (IsVisible)
	{
		SceneManager->registerNodeForRendering(this, scene::ESNRP_LIGHT);
		ISceneNode::OnRegisterSceneNode();
	}
}

void CVornLightSceneNode::render()
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	if (driver)
		driver->addDynamicLight(LightData);
}

const core::aabbox3d<f32>& CVornLightSceneNode::getBoundingBox() const
{
	return Box;
}

scene::ESCENE_NODE_TYPE CVornLightSceneNode::getType() const
{
	return static_cast<scene::ESCENE_NODE_TYPE>(EVNT_LIGHT);
}

scene::ISceneNode* CVornLightSceneNode::clone(scene::ISceneNode* newParent, scene::ISceneManager* newManager)
{
	if (!newParent)
		newParent = Parent;
	if (!newManager)
		newManager = SceneManager;

	// The constructor derives specular and attenuation from its arguments, so LightData is copied
	// afterwards to keep the source's exact values.
	CVornLightSceneNode* node = new CVornLightSceneNode(newParent, newManager, ID, RelativeTranslation,
														LightData.DiffuseColor, LightData.Radius);
	node->cloneMembers(this, newManager);
	node->LightData = LightData;
	node->Box = Box;

	// The new parent holds a reference, so the creation reference is dropped; without a parent,
	// the caller owns the node.
	if (newParent)
		node->drop();
	return node;
}

void CVornLightSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	CVornNodeAttributes::writeBase(this, out, true);
	out->addColorf("Color", LightData.DiffuseColor);
	out->addFloat("Radius", LightData.Radius);
	out->addBool("CastShadows", LightData.CastShadows);
}

void CVornLightSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	CVornNodeAttributes::readBase(this, in, true);
	if (in->existsAttribute("Color"))
	{
		LightData.DiffuseColor = in->getAttributeAsColorf("Color");
		// Unlike the constructor, a colour read here sets specular equal to diffuse, with no blend
		// toward white.
		LightData.SpecularColor = LightData.DiffuseColor;
	}
	if (in->existsAttribute("Radius"))
		setRadius(in->getAttributeAsFloat("Radius"));
	if (in->existsAttribute("CastShadows"))
		LightData.CastShadows = in->getAttributeAsBool("CastShadows");
}

void CVornLightSceneNode::setLightData(const video::SLight& light)
{
	LightData = light;
	setPosition(light.Position);
	// Updated at once so getAbsolutePosition is already right before the next registration.
	updateAbsolutePosition();
}

const video::SLight& CVornLightSceneNode::getLightData() const
{
	return LightData;
}

video::SLight& CVornLightSceneNode::getLightData()
{
	return LightData;
}

void CVornLightSceneNode::setVisible(bool isVisible)
{
	ISceneNode::setVisible(isVisible);
}

void CVornLightSceneNode::setRadius(f32 radius)
{
	LightData.Radius = radius;
	// The attenuation is linear only, at 1/radius: a radius of 100 gives 0.01.
	LightData.Attenuation = core::vector3df(0.f, 1.f / radius, 0.f);
}

f32 CVornLightSceneNode::getRadius() const
{
	return LightData.Radius;
}

void CVornLightSceneNode::setLightType(video::E_LIGHT_TYPE type)
{
	LightData.Type = type;
}

video::E_LIGHT_TYPE CVornLightSceneNode::getLightType() const
{
	return LightData.Type;
}

void CVornLightSceneNode::enableCastShadow(bool shadow)
{
	LightData.CastShadows = shadow;
}

bool CVornLightSceneNode::getCastShadow() const
{
	return LightData.CastShadows;
}

IReferenceCounted* CVornLightSceneNode::create(const SVornCreation& creation)
{
	return new (std::nothrow) CVornLightSceneNode(nullptr, creation.SceneManager, creation.Id, creation.Position,
												  video::SColorf(video::SColor(0x80FFFFFFu)), 100.f);
}

void CVornLightSceneNode::describe(IVornRecordFields& f)
{
	Box = f.box("Box", Box);
	LightData.Type = static_cast<video::E_LIGHT_TYPE>(f.enumeration("LightType", LightTypes, LightData.Type));
	LightData.DiffuseColor = f.colourf("DiffuseColor", LightData.DiffuseColor);
	LightData.SpecularColor = f.colourf("SpecularColor", LightData.SpecularColor);
	LightData.CastShadows = f.bool8("CastShadows", LightData.CastShadows);
	LightData.Direction = f.vector3("Direction", LightData.Direction);
	LightData.Radius = f.float32("Radius", LightData.Radius);
}

void CVornLightSceneNode::afterRead(CVornDeserializer*)
{
	// describe assigns Radius without updating the attenuation; this call brings the two back in
	// line.
	setRadius(LightData.Radius);
}

} // namespace tandril
