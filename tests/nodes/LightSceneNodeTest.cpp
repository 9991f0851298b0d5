// Light node: construction, the payload from hand-assembled bytes, the
// properties, clones and the light it hands to the driver.
#include "format/CVornDeserializer.h"
#include "format/CVornSerializer.h"
#include "nodes/CVornLightSceneNode.h"
#include "nodes/EVornNodeType.h"
#include "support/CByteBuilder.h"
#include "support/CNullDeviceTest.h"

#include <IAttributes.h>
#include <IFileSystem.h>
#include <ISceneManager.h>
#include <IVideoDriver.h>

#include <gtest/gtest.h>

using namespace irr;
using namespace tandril;
using namespace tandril::test;

namespace
{

// Fixture whose createLight builds a light through the node's create factory, at position (1, 2,
// 3) with id 7.
class LightSceneNodeTest : public CNullDeviceTest
{
protected:
	scene::ISceneManager* manager() { return Device->getSceneManager(); }

	CVornLightSceneNode* createLight()
	{
		SVornCreation creation;
		creation.SceneManager = manager();
		creation.Id = 7;
		creation.Position = core::vector3df(1.f, 2.f, 3.f);
		// The dynamic_cast yields null if create returns a node of another class; callers use the
		// result without checking.
		return dynamic_cast<CVornLightSceneNode*>(CVornLightSceneNode::create(creation));
	}
};

void expectColour(const video::SColorf& actual, f32 r, f32 g, f32 b, f32 a)
{
	EXPECT_FLOAT_EQ(actual.r, r);
	EXPECT_FLOAT_EQ(actual.g, g);
	EXPECT_FLOAT_EQ(actual.b, b);
	EXPECT_FLOAT_EQ(actual.a, a);
}

TEST_F(LightSceneNodeTest, TheReadersLightIsHalfTransparentWhiteOfRadiusHundred)
{
	CVornLightSceneNode* light = createLight();
	EXPECT_EQ(light->getType(), static_cast<scene::ESCENE_NODE_TYPE>(EVNT_LIGHT));
	EXPECT_EQ(light->getPosition(), core::vector3df(1.f, 2.f, 3.f));
	const video::SLight& data = light->getLightData();
	// Alpha 128 out of 255 is the half transparency in the test name.
	const f32 a = 128.f / 255.f;
	expectColour(data.DiffuseColor, 1.f, 1.f, 1.f, a);
	// Specular: 0.7 of the colour and 0.3 of opaque white.
	expectColour(data.SpecularColor, 1.f, 1.f, 1.f, 0.7f * a + 0.3f);
	EXPECT_FLOAT_EQ(light->getRadius(), 100.f);
	// Linear attenuation is the reciprocal of the radius: 1 / 100 = 0.01. Later tests get 0.02 for
	// radius 50 and 0.05 for radius 20.
	EXPECT_EQ(data.Attenuation, core::vector3df(0.f, 0.01f, 0.f));
	EXPECT_EQ(light->getLightType(), video::ELT_POINT);
	EXPECT_EQ(light->getBoundingBox(),
		core::aabbox3df(-3.3333333f, -3.3333333f, -3.3333333f, 3.3333333f, 3.3333333f, 3.3333333f));
	light->drop();
}

TEST_F(LightSceneNodeTest, PayloadReadsFieldByFieldAndWritesTheSameBytes)
{
	CByteBuilder bytes;
	// The payload is read field by field in this exact order. A type value of 1 is Irrlicht's
	// ELT_SPOT.
	bytes.f32(-1.f).f32(-2.f).f32(-3.f).f32(1.f).f32(2.f).f32(3.f); // box
	bytes.s32(1);                                                   // spot
	bytes.f32(0.5f).f32(0.25f).f32(0.f).f32(1.f);                   // diffuse
	bytes.f32(0.f).f32(1.f).f32(0.5f).f32(0.75f);                   // specular
	bytes.u8(1);                                                    // cast shadows
	bytes.f32(0.f).f32(-1.f).f32(0.f);                              // direction
	bytes.f32(50.f);                                                // radius
	io::IReadFile* file = Device->getFileSystem()->createMemoryReadFile(
		const_cast<u8*>(bytes.bytes().data()), s32(bytes.bytes().size()), "light", false);
	CVornDeserializer reader(file, Device, nullptr);
	file->drop();

	CVornLightSceneNode* light = createLight();
	light->readContent(&reader);
	// The whole payload is consumed, with no trailing or missing bytes.
	EXPECT_TRUE(reader.isAtEnd());
	EXPECT_EQ(light->getBoundingBox(), core::aabbox3df(-1.f, -2.f, -3.f, 1.f, 2.f, 3.f));
	const video::SLight& data = light->getLightData();
	EXPECT_EQ(data.Type, video::ELT_SPOT);
	expectColour(data.DiffuseColor, 0.5f, 0.25f, 0.f, 1.f);
	expectColour(data.SpecularColor, 0.f, 1.f, 0.5f, 0.75f);
	EXPECT_TRUE(light->getCastShadow());
	EXPECT_EQ(data.Direction, core::vector3df(0.f, -1.f, 0.f));
	EXPECT_FLOAT_EQ(data.Radius, 50.f);
	// Attenuation is derived from the stored radius, 1 / 50, and is not a field of the payload.
	EXPECT_EQ(data.Attenuation, core::vector3df(0.f, 0.02f, 0.f));

	CVornSerializer writer;
	light->writeContent(&writer);
	// Writing must reproduce the input byte for byte, so the write order matches the read order.
	EXPECT_EQ(writer.getBuffer(), bytes.bytes());
	light->drop();
}

TEST_F(LightSceneNodeTest, PropertiesSetBothColoursAndTheAttenuation)
{
	CVornLightSceneNode* light = createLight();
	io::IAttributes* attributes = Device->getFileSystem()->createEmptyAttributes(Device->getVideoDriver());
	light->serializeAttributes(attributes);
	expectColour(attributes->getAttributeAsColorf("Color"), 1.f, 1.f, 1.f, 128.f / 255.f);
	EXPECT_FLOAT_EQ(attributes->getAttributeAsFloat("Radius"), 100.f);
	EXPECT_TRUE(attributes->getAttributeAsBool("CastShadows"));
	// Position is serialised along with the light's own properties.
	EXPECT_TRUE(attributes->existsAttribute("Position"));

	// Only Color, Radius and CastShadows are supplied on the way back; Position is left out on
	// purpose.
	attributes->clear();
	attributes->addColorf("Color", video::SColorf(0.1f, 0.2f, 0.3f, 1.f));
	attributes->addFloat("Radius", 20.f);
	attributes->addBool("CastShadows", false);
	light->deserializeAttributes(attributes);
	const video::SLight& data = light->getLightData();
	expectColour(data.DiffuseColor, 0.1f, 0.2f, 0.3f, 1.f);
	// The single Color attribute sets both diffuse and specular to the same value. Unlike at
	// construction, no white is mixed into the specular.
	expectColour(data.SpecularColor, 0.1f, 0.2f, 0.3f, 1.f);
	// 1 / 20 gives the linear attenuation 0.05.
	EXPECT_EQ(data.Attenuation, core::vector3df(0.f, 0.05f, 0.f));
	EXPECT_FALSE(data.CastShadows);
	// Attributes that are absent leave the rest alone.
	EXPECT_EQ(light->getPosition(), core::vector3df(1.f, 2.f, 3.f));
	attributes->drop();
	light->drop();
}

TEST_F(LightSceneNodeTest, CloneCopiesTheLightDataAndStaysIndependent)
{
	CVornLightSceneNode* light = createLight();
	// The light needs a parent so that its clone can attach to the same parent, checked below.
	manager()->getRootSceneNode()->addChild(light);
	light->setLightType(video::ELT_SPOT);
	// getLightData returns a modifiable reference, so the ambient colour is set directly on the
	// light.
	light->getLightData().AmbientColor = video::SColorf(0.2f, 0.2f, 0.2f, 1.f);
	light->setRadius(40.f);

	auto* copy = static_cast<CVornLightSceneNode*>(light->clone());
	ASSERT_NE(copy, nullptr);
	EXPECT_EQ(copy->getParent(), manager()->getRootSceneNode());
	EXPECT_EQ(copy->getPosition(), light->getPosition());
	EXPECT_EQ(copy->getLightType(), video::ELT_SPOT);
	expectColour(copy->getLightData().AmbientColor, 0.2f, 0.2f, 0.2f, 1.f);
	EXPECT_FLOAT_EQ(copy->getRadius(), 40.f);
	EXPECT_EQ(copy->getBoundingBox(), light->getBoundingBox());

	copy->setRadius(10.f);
	copy->setLightType(video::ELT_POINT);
	// Changing the copy leaves the original's radius and type untouched, so the light data was
	// copied rather than shared.
	EXPECT_FLOAT_EQ(light->getRadius(), 40.f);
	EXPECT_EQ(light->getLightType(), video::ELT_SPOT);
	light->drop();
}

TEST_F(LightSceneNodeTest, RegistrationAimsTheLightAndTheDriverReceivesIt)
{
	const struct
	{
		video::E_LIGHT_TYPE Type;
		core::vector3df Direction;
		bool ZeroBox;
	} cases[] = {
		{video::ELT_POINT, core::vector3df(0.f, 0.f, 1.f), false},
		{video::ELT_SPOT, core::vector3df(1.f, 0.f, 0.f), false},
		{video::ELT_DIRECTIONAL, core::vector3df(1.f, 0.f, 0.f), true},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Type);
		CVornLightSceneNode* light = createLight();
		manager()->getRootSceneNode()->addChild(light);
		// The root now holds the node; remove at the end of the loop releases it.
		light->drop();
		light->setLightType(c.Type);
		light->getLightData().Direction = core::vector3df(0.f, 0.f, 1.f);
		light->setRotation(core::vector3df(0.f, 90.f, 0.f));
		// The null driver takes no lights through the scene manager's light
		// pass (its maximum is 0), so the steps of that pass are run here.
		manager()->getRootSceneNode()->OnAnimate(0);
		// Registration computes the light's position and direction from the absolute transform
		// that OnAnimate just updated.
		light->OnRegisterSceneNode();
		// Clearing the driver's lights makes the count below reflect only this render call.
		Device->getVideoDriver()->deleteAllDynamicLights();
		light->render();

		const video::SLight& data = light->getLightData();
		EXPECT_NEAR(data.Direction.X, c.Direction.X, 1e-5f);
		EXPECT_NEAR(data.Direction.Y, c.Direction.Y, 1e-5f);
		EXPECT_NEAR(data.Direction.Z, c.Direction.Z, 1e-5f);
		EXPECT_EQ(light->getBoundingBox().getExtent().getLength() == 0.f, c.ZeroBox);
		// A directional light's position is not checked; the others take the node's absolute
		// position (1, 2, 3).
		if (c.Type != video::ELT_DIRECTIONAL)
			EXPECT_EQ(data.Position, core::vector3df(1.f, 2.f, 3.f));

		video::IVideoDriver* driver = Device->getVideoDriver();
		ASSERT_EQ(driver->getDynamicLightCount(), 1u);
		EXPECT_EQ(driver->getDynamicLight(0).Type, c.Type);
		// Detaching from the root frees the node before the next case builds another.
		light->remove();
	}
}

} // namespace
