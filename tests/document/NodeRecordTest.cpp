// Node, material and behaviour records read from fixtures assembled from the
// record layouts byte by byte.
#include "behaviours/CVornAnimatorRotation.h"
#include "format/CVornDeserializer.h"
#include "document/RecordBytes.h"
#include "nodes/CVornCameraSceneNode.h"
#include "nodes/CVornMeshSceneNode.h"
#include "nodes/CVornMetaDataEntryRoomMesh.h"
#include "nodes/EVornNodeType.h"
#include "support/CNullDeviceTest.h"
#include "document/CVornSceneGraphReader.h"
#include "support/CRegisteredTypes.h"

#include <IMeshBuffer.h>
#include <ISceneManager.h>
#include <ISceneNode.h>
#include <irrlicht.h>

#include <gtest/gtest.h>

#include <vector>

using namespace irr;
using namespace tandril;
using namespace tandril::test;

namespace
{

// Wraps node fields and the given children into one node chunk 9. Payload 10, material 11,
// behaviour 25, metadata 31 and child records all nest inside their parent's chunk in the order
// given.
CByteBuilder record(const SNodeFields& fields, std::initializer_list<CByteBuilder> children)
{
	CByteBuilder content = nodeFields(fields);
	for (const CByteBuilder& child : children)
		content.append(child.bytes());
	return chunk(9, content);
}

// The root record is of type smng with culling 0; other fields keep SNodeFields' defaults.
SNodeFields rootFields()
{
	SNodeFields fields;
	fields.Type = "smng";
	fields.Name = "Stage";
	fields.Culling = 0;
	return fields;
}

SNodeFields meshFields(const std::string& name)
{
	SNodeFields fields;
	fields.Type = "fmsh";
	fields.Name = name;
	return fields;
}

// Chunk 10 of four floats r, g, b, a; under the root record it sets the scene manager's ambient
// light instead of a mesh payload.
CByteBuilder ambient(float r, float g, float b, float a)
{
	CByteBuilder colour;
	colour.f32(r).f32(g).f32(b).f32(a);
	return chunk(10, colour);
}

class NodeRecordTest : public CNullDeviceTest
{
protected:
	scene::ISceneManager* manager() { return Device->getSceneManager(); }
	scene::ISceneNode* root() { return manager()->getRootSceneNode(); }

	//! Reads records as the children of a scene-graph chunk.
	void readGraph(const CByteBuilder& records, IrrlichtDevice* device = nullptr)
	{
		if (!device)
			device = Device;
		// Chunk 8 is the scene-graph chunk: its header is read first, then its records are read
		// into the device's root node.
		const CByteBuilder document = chunk(8, records);
		io::IReadFile* file = createReadFile(document.bytes());
		CVornDeserializer reader(file, device, nullptr);
		reader.setTypes(&tandril::test::registeredTypes());
		// The file is dropped right after the reader is built, so the reader must keep what it
		// needs from the file.
		file->drop();
		ASSERT_EQ(reader.readChunkHeader(), 8);
		CVornSceneGraphReader::readSceneGraph(&reader, device->getSceneManager()->getRootSceneNode(), device->getSceneManager());
		// Reaching the end proves that every record, including skipped ones, was consumed to
		// exactly its chunk length.
		EXPECT_TRUE(reader.isAtEnd());
	}

	std::vector<scene::ISceneNode*> children(scene::ISceneNode* node)
	{
		// Copies the child list into a vector so tests can index it.
		std::vector<scene::ISceneNode*> result;
		for (scene::ISceneNode* child : node->getChildren())
			result.push_back(child);
		return result;
	}
};

TEST_F(NodeRecordTest, RootRecordSetsNameVisibilityCullingAndAmbientLightButNotTransformation)
{
	SNodeFields fields = rootFields();
	fields.Visible = 0;
	fields.Culling = 3;
	fields.Position[0] = 5.f;
	fields.Scale[1] = 4.f;
	// Culling 3 must map to EAC_FRUSTUM_SPHERE, while the position 5 and scale 4 set on the root
	// are ignored.
	readGraph(record(fields, {ambient(0.2f, 0.2f, 0.2f, 1.f)}));

	EXPECT_STREQ(root()->getName(), "Stage");
	EXPECT_FALSE(root()->isVisible());
	EXPECT_EQ(root()->getAutomaticCulling(), static_cast<u32>(scene::EAC_FRUSTUM_SPHERE));
	EXPECT_EQ(root()->getPosition(), core::vector3df(0, 0, 0));
	EXPECT_EQ(root()->getScale(), core::vector3df(1, 1, 1));
	const video::SColorf light = manager()->getAmbientLight();
	EXPECT_FLOAT_EQ(light.r, 0.2f);
	EXPECT_FLOAT_EQ(light.g, 0.2f);
	EXPECT_FLOAT_EQ(light.b, 0.2f);
	EXPECT_FLOAT_EQ(light.a, 1.f);
	EXPECT_TRUE(root()->getChildren().empty());
}

TEST_F(NodeRecordTest, MeshNodeRecordTakesEveryFixedFieldAndDropsMaterialsBeyondItsCount)
{
	SNodeFields fields = meshFields("Wall");
	fields.Id = 7;
	fields.Position[0] = 1.f;
	fields.Position[1] = 2.f;
	fields.Position[2] = 3.f;
	fields.Rotation[1] = 90.f;
	fields.Scale[0] = fields.Scale[1] = fields.Scale[2] = 2.f;
	fields.Culling = 2;
	const CByteBuilder payload = meshPayload({triangleBuffer(0xFF0000FF), triangleBuffer(0xFF00FF00)});
	// Two buffers but three materials: the third material has no buffer and is dropped, leaving
	// two. Culling 2 maps to EAC_FRUSTUM_BOX.
	readGraph(record(rootFields(), {record(fields, {chunk(10, payload), chunk(11, material(0, 0xFF111111)),
													  chunk(11, material(0, 0xFF222222)),
													  chunk(11, material(0, 0xFF333333))})}));

	ASSERT_EQ(root()->getChildren().size(), 1u);
	scene::ISceneNode* node = children(root())[0];
	ASSERT_EQ(node->getType(), static_cast<scene::ESCENE_NODE_TYPE>(EVNT_MESH));
	EXPECT_EQ(node->getID(), 7);
	EXPECT_STREQ(node->getName(), "Wall");
	EXPECT_EQ(node->getPosition(), core::vector3df(1, 2, 3));
	EXPECT_EQ(node->getRotation(), core::vector3df(0, 90, 0));
	EXPECT_EQ(node->getScale(), core::vector3df(2, 2, 2));
	EXPECT_TRUE(node->isVisible());
	EXPECT_EQ(node->getAutomaticCulling(), static_cast<u32>(scene::EAC_FRUSTUM_BOX));

	CVornMeshSceneNode* mesh = static_cast<CVornMeshSceneNode*>(node);
	EXPECT_FALSE(mesh->isReadOnlyMaterials());
	EXPECT_TRUE(mesh->getExtraFlag());
	EXPECT_TRUE(mesh->getCollision());
	EXPECT_TRUE(mesh->getOccludesLight());
	ASSERT_NE(mesh->getOwnedMesh(), nullptr);
	ASSERT_EQ(mesh->getMesh()->getMeshBufferCount(), 2u);
	// The box follows from the triangle buffers' vertices, which lie between 0 and 1.
	EXPECT_EQ(mesh->getBoundingBox(), core::aabbox3df(0, 0, 0, 1, 1, 1));
	const scene::IMeshBuffer* buffer = mesh->getMesh()->getMeshBuffer(1);
	ASSERT_EQ(buffer->getVertexCount(), 3u);
	ASSERT_EQ(buffer->getIndexCount(), 3u);
	EXPECT_EQ(buffer->getIndices()[2], 2);
	EXPECT_EQ(buffer->getPosition(1), core::vector3df(1, 0, 0));
	EXPECT_EQ(mesh->getMaterialCount(), 2u);
	EXPECT_EQ(mesh->getMaterial(0).DiffuseColor.color, 0xFF111111u);
	EXPECT_EQ(mesh->getMaterial(1).DiffuseColor.color, 0xFF222222u);
}

TEST_F(NodeRecordTest, MaterialBeforeThePayloadCountsButIsLost)
{
	const CByteBuilder payload = meshPayload({triangleBuffer(0xFF0000FF), triangleBuffer(0xFF00FF00)});
	// The first material takes slot 0 but the payload read after it overwrites that slot with the
	// buffer's own colour. Only the later material shows up, in slot 1.
	readGraph(record(rootFields(), {record(meshFields("m"), {chunk(11, material(0, 0xFFAAAAAA)), chunk(10, payload),
															 chunk(11, material(0, 0xFFBBBBBB))})}));

	ASSERT_EQ(root()->getChildren().size(), 1u);
	scene::ISceneNode* node = children(root())[0];
	EXPECT_EQ(node->getMaterial(0).DiffuseColor.color, 0xFF0000FFu);
	EXPECT_EQ(node->getMaterial(1).DiffuseColor.color, 0xFFBBBBBBu);
}

TEST_F(NodeRecordTest, RecordsOfUnknownTypesPassTheirChildrenToTheNearestCreatedAncestor)
{
	// Payload, materials and behaviours are skipped.
	for (const char* type : {"abcd"})
	{
		SCOPED_TRACE(type);
		// Cleared for every type so the name lookups see only this iteration's nodes.
		manager()->clear();
		SNodeFields outer = meshFields("outer");
		outer.Type = type;
		CByteBuilder junk;
		junk.s32(1).s32(2).s32(3);
		CByteBuilder behaviour;
		behaviour.s32(107).s32(0);
		const CByteBuilder inner = record(meshFields("inner"), {chunk(10, meshPayload({triangleBuffer(0xFF0000FF)}))});
		// The unknown outer record carries payload, material and behaviour chunks that must all be
		// skipped by length. Its child inner then attaches to the root.
		readGraph(record(rootFields(), {record(outer, {chunk(10, junk), chunk(11, material(0, 0)),
														chunk(25, behaviour), inner})}));

		ASSERT_EQ(root()->getChildren().size(), 1u);
		scene::ISceneNode* node = children(root())[0];
		EXPECT_STREQ(node->getName(), "inner");
		EXPECT_EQ(node->getType(), static_cast<scene::ESCENE_NODE_TYPE>(EVNT_MESH));
		EXPECT_EQ(manager()->getSceneNodeFromName("outer"), nullptr);
	}
}

TEST_F(NodeRecordTest, EngineAnimatorsAreSkippedOwnBehavioursReadAndTheRecordReadsOn)
{
	CByteBuilder engineAnimator;
	// Behaviour 7 is skipped, while 100 with three floats becomes a CVornAnimatorRotation. The
	// child after both must still be read under parent.
	engineAnimator.s32(7);
	CByteBuilder ownBehaviour;
	ownBehaviour.s32(100).f32(1.f).f32(2.f).f32(3.f);
	const CByteBuilder child = record(meshFields("child"), {chunk(10, meshPayload({}))});
	readGraph(record(rootFields(), {record(meshFields("parent"), {chunk(10, meshPayload({})), chunk(25, engineAnimator),
																  chunk(25, ownBehaviour), child})}));

	scene::ISceneNode* parent = manager()->getSceneNodeFromName("parent");
	ASSERT_NE(parent, nullptr);
	ASSERT_EQ(parent->getAnimators().size(), 1u);
	auto* rotation = dynamic_cast<CVornAnimatorRotation*>(*parent->getAnimators().begin());
	ASSERT_NE(rotation, nullptr);
	EXPECT_EQ(rotation->getRotation(), core::vector3df(1.f, 2.f, 3.f));
	scene::ISceneNode* read = manager()->getSceneNodeFromName("child");
	ASSERT_NE(read, nullptr);
	EXPECT_EQ(read->getParent(), parent);
}

CByteBuilder roomMeshEntry(std::int32_t mode)
{
	CByteBuilder entry;
	// Twenty-one empty strings follow the four zero values. The mode, another empty string, 1.5
	// and a zero vector end the entry, all inside chunk 32.
	entry.s32(0).s32(0).s32(0).s32(0); // entry type 0, reserved, no grid
	for (int slot = 0; slot < 21; ++slot)
		entry.string("");
	entry.s32(mode).string("").f32(1.5f);
	vector3(entry, 0, 0, 0);
	return chunk(32, entry);
}

TEST_F(NodeRecordTest, OnlyTheFirstMetaDataChunkOfAMeshNodeIsRead)
{
	CByteBuilder first;
	first.append(roomMeshEntry(1).bytes());
	CByteBuilder second;
	// The second chunk 31 holds two entries of mode 2. The node ending with one entry of mode 1
	// shows that only the first chunk was read.
	second.append(roomMeshEntry(2).bytes()).append(roomMeshEntry(2).bytes());
	SNodeFields sky = meshFields("sky");
	sky.Type = "fsky";
	// The sky record gets the same metadata chunk but keeps no entries.
	readGraph(record(rootFields(), {record(meshFields("mesh"), {chunk(10, meshPayload({})), chunk(31, first),
																chunk(31, second)}),
									record(sky, {chunk(10, meshPayload({})), chunk(31, first)})}));

	auto* mesh = static_cast<CVornMeshSceneNode*>(manager()->getSceneNodeFromName("mesh"));
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->getMetaDataEntryCount(), 1);
	EXPECT_EQ(static_cast<CVornMetaDataEntryRoomMesh*>(mesh->getMetaDataEntry(0))->getMode(), 1);
	auto* skyNode = static_cast<CVornMeshSceneNode*>(manager()->getSceneNodeFromName("sky"));
	ASSERT_NE(skyNode, nullptr);
	EXPECT_EQ(skyNode->getType(), static_cast<scene::ESCENE_NODE_TYPE>(EVNT_SKY_BOX));
	EXPECT_EQ(skyNode->getMetaDataEntryCount(), 0);
}

TEST_F(NodeRecordTest, CameraRecordWithAspectZeroTakesTheRenderTargetsRatio)
{
	// A separate 1920×1080 device, so an automatic aspect has a ratio other than the default
	// window's.
	SIrrlichtCreationParameters parameters;
	parameters.DriverType = video::EDT_NULL;
	parameters.LoggingLevel = ELL_NONE;
	parameters.WindowSize = core::dimension2du(1920, 1080);
	IrrlichtDevice* wide = createDeviceEx(parameters);
	ASSERT_NE(wide, nullptr);

	SNodeFields fields = meshFields("eye");
	fields.Type = "fcam";
	fields.Position[2] = -10.f;
	CByteBuilder payload;
	box(payload, -1, 1);
	vector3(payload, 0, 0, 50);
	vector3(payload, 0, 1, 0);
	// Field of view 1.0, aspect 0, near 0.5, far 500 and active 1. Aspect 0 makes the camera take
	// 1920 / 1080 = 1.7777778 from the render target.
	payload.f32(1.0f).f32(0.f).f32(0.5f).f32(500.f).u8(1);
	readGraph(record(rootFields(), {record(fields, {chunk(10, payload)})}), wide);

	auto* camera =
		static_cast<CVornCameraSceneNode*>(wide->getSceneManager()->getSceneNodeFromName("eye"));
	ASSERT_NE(camera, nullptr);
	EXPECT_EQ(camera->getType(), static_cast<scene::ESCENE_NODE_TYPE>(EVNT_CAMERA));
	EXPECT_EQ(camera->getPosition(), core::vector3df(0, 0, -10));
	EXPECT_EQ(camera->getTarget(), core::vector3df(0, 0, 50));
	EXPECT_EQ(camera->getUpVector(), core::vector3df(0, 1, 0));
	EXPECT_FLOAT_EQ(camera->getFOV(), 1.0f);
	EXPECT_FLOAT_EQ(camera->getNearValue(), 0.5f);
	EXPECT_FLOAT_EQ(camera->getFarValue(), 500.f);
	EXPECT_TRUE(camera->isActive());
	EXPECT_TRUE(camera->isAutomaticAspect());
	EXPECT_FLOAT_EQ(camera->getAspectRatio(), 1.7777778f);
	EXPECT_EQ(camera->getBoundingBox(), core::aabbox3df(-1, -1, -1, 1, 1, 1));
	core::matrix4 expected;
	expected.buildProjectionMatrixPerspectiveFovLH(1.0f, 1920.f / 1080.f, 0.5f, 500.f);
	EXPECT_TRUE(camera->getProjectionMatrix().equals(expected));
	wide->drop();
}

TEST_F(NodeRecordTest, DummyTransformationPlacesItsChildrenByThePayloadMatrixAlone)
{
	SNodeFields fields = meshFields("frame");
	fields.Type = "fdyt";
	fields.Position[0] = 100.f;
	fields.Rotation[2] = 45.f;
	fields.Scale[0] = 3.f;
	CByteBuilder payload;
	box(payload, -1, 1);
	// Elements 12 to 14 are the matrix's translation, here (0, 5, 0). The record's own position
	// 100, rotation 45 and scale 3 must have no effect.
	const float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 5, 0, 1};
	for (float element : matrix)
		payload.f32(element);
	SNodeFields child = meshFields("child");
	child.Position[0] = 1.f;
	readGraph(record(rootFields(),
					 {record(fields, {chunk(10, payload), record(child, {chunk(10, meshPayload({}))})})}));

	scene::ISceneNode* node = manager()->getSceneNodeFromName("child");
	ASSERT_NE(node, nullptr);
	// Animating the root updates absolute positions: the child's (1, 0, 0) plus the matrix's (0,
	// 5, 0) gives (1, 5, 0).
	root()->OnAnimate(0);
	EXPECT_EQ(node->getAbsolutePosition(), core::vector3df(1, 5, 0));
}

TEST_F(NodeRecordTest, SkyBoxRecordReplacesTheCubeAndClampsLayerZero)
{
	SNodeFields fields = meshFields("sky");
	fields.Type = "fsky";
	// One buffer replaces the sky's cube, so there is exactly one buffer and its colour is kept.
	readGraph(record(rootFields(), {record(fields, {chunk(10, meshPayload({triangleBuffer(0xFF0000FF)}))})}));

	auto* sky = static_cast<CVornMeshSceneNode*>(manager()->getSceneNodeFromName("sky"));
	ASSERT_NE(sky, nullptr);
	ASSERT_EQ(sky->getMesh()->getMeshBufferCount(), 1u);
	EXPECT_EQ(sky->getMaterial(0).DiffuseColor.color, 0xFF0000FFu);
	EXPECT_EQ(sky->getMaterial(0).TextureLayer[0].TextureWrapU, video::ETC_CLAMP_TO_EDGE);
	EXPECT_EQ(sky->getMaterial(0).TextureLayer[0].TextureWrapV, video::ETC_CLAMP_TO_EDGE);
}

TEST_F(NodeRecordTest, MaterialRecordFieldsInOrder)
{
	CByteBuilder bytes;
	bytes.s32(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
	// Ambient, diffuse, emissive and specular colours in that order, each as one packed 32-bit
	// value.
	bytes.s32(0x01020304).s32(0x05060708).s32(0x090A0B0C).s32(0x0D0E0F10);
	bytes.f32(20.f).f32(0.5f).f32(0.25f);
	bytes.u8(1).u8(0).u8(0).u8(0); // wireframe, gouraud, lighting, z-write
	bytes.u8(7);                   // z-buffer mode taken as it stands
	bytes.u8(0).u8(2).u8(1).u8(1); // back, front culling (2 reads as true), fog, normalize
	for (int layer = 0; layer < 4; ++layer)
		bytes.string("").u8(0).u8(1).u8(1).u16(static_cast<std::uint16_t>(layer));
	const CByteBuilder document = chunk(11, bytes);
	io::IReadFile* file = createReadFile(document.bytes());
	CVornDeserializer reader(file, Device, nullptr);
	reader.setTypes(&tandril::test::registeredTypes());
	file->drop();
	reader.readChunkHeader();
	const video::SMaterial m = reader.readMaterial();
	EXPECT_TRUE(reader.isAtEnd());

	EXPECT_EQ(m.MaterialType, video::EMT_TRANSPARENT_ALPHA_CHANNEL);
	EXPECT_EQ(m.AmbientColor.color, 0x01020304u);
	EXPECT_EQ(m.DiffuseColor.color, 0x05060708u);
	EXPECT_EQ(m.EmissiveColor.color, 0x090A0B0Cu);
	EXPECT_EQ(m.SpecularColor.color, 0x0D0E0F10u);
	EXPECT_FLOAT_EQ(m.Shininess, 20.f);
	EXPECT_FLOAT_EQ(m.MaterialTypeParam, 0.5f);
	EXPECT_FLOAT_EQ(m.MaterialTypeParam2, 0.25f);
	EXPECT_TRUE(m.Wireframe);
	EXPECT_FALSE(m.GouraudShading);
	EXPECT_FALSE(m.Lighting);
	EXPECT_FALSE(m.ZWriteEnable);
	EXPECT_EQ(m.ZBuffer, 7);
	EXPECT_FALSE(m.BackfaceCulling);
	EXPECT_TRUE(m.FrontfaceCulling);
	EXPECT_TRUE(m.FogEnable);
	EXPECT_TRUE(m.NormalizeNormals);
	for (u32 layer = 0; layer < 4; ++layer)
	{
		EXPECT_EQ(m.TextureLayer[layer].Texture, nullptr);
		EXPECT_FALSE(m.TextureLayer[layer].BilinearFilter);
		EXPECT_TRUE(m.TextureLayer[layer].TrilinearFilter);
		EXPECT_NE(m.TextureLayer[layer].AnisotropicFilter, 0);
		EXPECT_EQ(m.TextureLayer[layer].TextureWrapU, layer);
		EXPECT_EQ(m.TextureLayer[layer].TextureWrapV, layer);
	}
}

} // namespace

namespace
{

class MaterialTypeTest : public CNullDeviceTest
{
};

TEST_F(MaterialTypeTest, NegativeTypesFallBackToSolidAndAddedTypesAreKept)
{
	// Both -5 and the most negative s32 fall back to EMT_SOLID, while 40 is kept, so only the sign
	// decides the fallback.
	for (const auto& [stored, expected] : {std::pair<s32, s32>{-5, video::EMT_SOLID},
										   std::pair<s32, s32>{static_cast<s32>(0x80000000u), video::EMT_SOLID},
										   std::pair<s32, s32>{40, 40}})
	{
		const CByteBuilder document = chunk(11, material(stored, 0));
		io::IReadFile* file = createReadFile(document.bytes());
		CVornDeserializer reader(file, Device, nullptr);
		reader.setTypes(&tandril::test::registeredTypes());
		file->drop();
		reader.readChunkHeader();
		EXPECT_EQ(static_cast<s32>(reader.readMaterial().MaterialType), expected) << stored;
	}
}

} // namespace

namespace
{

class LightRecordTest : public NodeRecordTest
{
};

TEST_F(LightRecordTest, LightRecordBecomesALightThatKeepsItsChildren)
{
	SNodeFields fields = meshFields("lamp");
	fields.Type = "flgh";
	fields.Position[1] = 10.f;
	CByteBuilder payload;
	box(payload, -2, 2);
	payload.s32(0);                              // point
	payload.f32(1.f).f32(0.f).f32(0.f).f32(1.f); // diffuse
	payload.f32(1.f).f32(1.f).f32(1.f).f32(1.f); // specular
	payload.u8(0);                               // no shadows
	vector3(payload, 0, 0, 1);                   // direction
	// Radius 25 must give a linear attenuation of 1 / 25 = 0.04 with no constant or quadratic
	// term.
	payload.f32(25.f);                           // radius
	readGraph(record(rootFields(),
					 {record(fields, {chunk(10, payload), record(meshFields("shade"), {chunk(10, meshPayload({}))})})}));

	auto* lamp = dynamic_cast<scene::ILightSceneNode*>(manager()->getSceneNodeFromName("lamp"));
	ASSERT_NE(lamp, nullptr);
	EXPECT_EQ(lamp->getType(), static_cast<scene::ESCENE_NODE_TYPE>(EVNT_LIGHT));
	EXPECT_EQ(lamp->getPosition(), core::vector3df(0.f, 10.f, 0.f));
	EXPECT_EQ(lamp->getLightData().Attenuation, core::vector3df(0.f, 0.04f, 0.f));
	EXPECT_FALSE(lamp->getCastShadow());
	scene::ISceneNode* shade = manager()->getSceneNodeFromName("shade");
	ASSERT_NE(shade, nullptr);
	// The light takes the place of the mesh node in the graph, and the child record read after its
	// payload still attaches to it.
	EXPECT_EQ(shade->getParent(), lamp);
}

} // namespace
