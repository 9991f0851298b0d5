// Importing meshes made by the test: a textured OBJ into a mesh node's
// static mesh, a skinned B3D with a bone, keys and weights into an embedded
// skinned mesh with named animation ranges.
#include "document/CVornDocument.h"
#include "json/CDocumentPackage.h"
#include "nodes/CVornMeshSceneNode.h"
#include "document/CVornScene.h"
#include "scene/CVornSkinnedMesh.h"
#include "support/CByteBuilder.h"
#include "support/CNullDeviceTest.h"
#include "support/CTemporaryDirectory.h"
#include "support/CVornFixtures.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <sstream>

using namespace irr;
using namespace tandril;
using namespace tandril::test;
using namespace tandril::tools;

namespace
{

//! A B3D chunk: four-letter tag, length, content.
CByteBuilder& b3dChunk(CByteBuilder& out, const std::string& tag, const CByteBuilder& content)
{
	// The length written counts only the content, not the tag and length ahead of it; the VRTS
	// content, for example, is 3 ints plus 4 corners of 5 floats, 92 bytes.
	return out.text(tag).s32(std::int32_t(content.size())).append(content.bytes());
}

//! A quad on a root node, with one bone that moves up over 20 frames and
//! carries the quad's top two vertices.
std::vector<std::uint8_t> skinnedB3D()
{
	CByteBuilder vertices;
	vertices.s32(0).s32(1).s32(2); // no normals or colours; one set of two coordinates
	// Each corner is x, y, z, u, v; corners 2 and 3 are the top ones at y = 2.
	const float corners[4][5] = {{-1, 0, 0, 0, 1}, {1, 0, 0, 1, 1}, {1, 2, 0, 1, 0}, {-1, 2, 0, 0, 0}};
	for (const auto& c : corners)
		vertices.f32(c[0]).f32(c[1]).f32(c[2]).f32(c[3]).f32(c[4]);
	CByteBuilder triangles;
	// The -1 precedes the indices of two triangles, 0 1 2 and 0 2 3, which make the quad.
	triangles.s32(-1).s32(0).s32(1).s32(2).s32(0).s32(2).s32(3);
	CByteBuilder mesh;
	mesh.s32(-1);
	b3dChunk(mesh, "VRTS", vertices);
	b3dChunk(mesh, "TRIS", triangles);

	CByteBuilder weights;
	// Vertex 2 and vertex 3 each get weight 1, so the bone carries only the top edge.
	weights.s32(2).f32(1.f).s32(3).f32(1.f);
	CByteBuilder keys;
	keys.s32(1); // positions
	// Frame 1 at the origin and frame 20 one unit up; the test later reads y = 1 from the last
	// key.
	keys.s32(1).f32(0.f).f32(0.f).f32(0.f);
	keys.s32(20).f32(0.f).f32(1.f).f32(0.f);
	CByteBuilder bone;
	// The name ends with a zero byte, then position, scale and a rotation with w = 1.
	bone.text("bone").u8(0).f32(0.f).f32(0.f).f32(0.f).f32(1.f).f32(1.f).f32(1.f).f32(1.f).f32(0.f).f32(0.f).f32(0.f);
	b3dChunk(bone, "BONE", weights);
	b3dChunk(bone, "KEYS", keys);

	CByteBuilder animation;
	// 20 frames at 25 per second.
	animation.s32(0).s32(20).f32(25.f);
	CByteBuilder root;
	root.text("root").u8(0).f32(0.f).f32(0.f).f32(0.f).f32(1.f).f32(1.f).f32(1.f).f32(1.f).f32(0.f).f32(0.f).f32(0.f);
	b3dChunk(root, "MESH", mesh);
	b3dChunk(root, "ANIM", animation);
	b3dChunk(root, "NODE", bone);

	CByteBuilder body;
	body.s32(1);
	b3dChunk(body, "NODE", root);
	CByteBuilder file;
	b3dChunk(file, "BB3D", body);
	return file.bytes();
}

// Spans y 0 to 1, which is why the imported mesh's box must top out at 1; its material names the
// texture by a path under textures/.
const char QuadObj[] = "mtllib quad.mtl\n"
					   "v -1 0 0\nv 1 0 0\nv 1 1 0\nv -1 1 0\n"
					   "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
					   "vn 0 0 -1\n"
					   "usemtl brick\n"
					   "f 1/1/1 2/2/1 3/3/1\nf 1/1/1 3/3/1 4/4/1\n";

const char QuadMtl[] = "newmtl brick\nKd 1 1 1\nmap_Kd textures/brick.tga\n";

// The mesh node loads quad.obj by path, the texture is embedded under the bare name brick.tga, and
// the skinned mesh is embedded as walker with speed 30 and two named ranges.
const char Description[] = R"({
	"Scenes": [{"SceneType": "3d", "SceneGraph": [{"children": [
		{"type": "fmsh", "name": "quad", "payload": {"Mesh": "quad.obj"}}
	]}]}],
	"EmbeddedFiles": [
		{"kind": "texture", "name": "brick.tga", "file": "textures/brick.tga"},
		{"kind": "mesh", "name": "walker", "file": {"path": "walker.b3d", "AnimationSpeed": 30,
			"animations": [{"Name": "walk", "FirstFrame": 0, "LastFrame": 19, "Speed": 0.025},
				{"Name": "stand", "FirstFrame": 0, "LastFrame": 0}]}}
	]
})";

// Takes the null-device fixture unchanged, giving these tests their own suite name.
class AssetImportTest : public CNullDeviceTest
{
};

TEST_F(AssetImportTest, ObjAndSkinnedB3DBecomeRecords)
{
	// Every file is written next to doc.json, since the description names them by paths relative
	// to it.
	CTemporaryDirectory folder;
	std::filesystem::create_directories(folder.file("textures"));
	const CVornFixtures::Bytes tga = CVornFixtures::tga(2, 2, 0x00FF00);
	folder.write("textures/brick.tga", std::vector<unsigned char>(tga.begin(), tga.end()));
	folder.write("quad.obj", std::string(QuadObj));
	folder.write("quad.mtl", std::string(QuadMtl));
	const std::vector<std::uint8_t> b3d = skinnedB3D();
	folder.write("walker.b3d", std::vector<unsigned char>(b3d.begin(), b3d.end()));
	const std::string path = folder.write("doc.json", std::string(Description));

	std::vector<u8> bytes;
	std::ostringstream log;
	std::string error;
	// Packing must succeed and its log must mention the OBJ import.
	ASSERT_TRUE(CDocumentPackage::pack(path, bytes, log, error)) << error;
	EXPECT_NE(log.str().find("importing quad.obj"), std::string::npos);

	io::IReadFile* file = createReadFile(bytes);
	CVornDocument* document = new CVornDocument(Device, nullptr);
	ASSERT_EQ(document->load(file), CVornDocument::ELR_LOADED);
	// The file is dropped only after load has read it.
	file->drop();

	// The OBJ: one buffer of two triangles, its texture bound to the
	// embedded one by file name.
	scene::ISceneManager* manager = document->getScene(0)->getSceneManager();
	// The static cast relies on the node named quad being the fmsh node from the description.
	CVornMeshSceneNode* quad = static_cast<CVornMeshSceneNode*>(manager->getSceneNodeFromName("quad"));
	ASSERT_NE(quad, nullptr);
	ASSERT_NE(quad->getMesh(), nullptr);
	ASSERT_EQ(quad->getMesh()->getMeshBufferCount(), 1u);
	const scene::IMeshBuffer* buffer = quad->getMesh()->getMeshBuffer(0);
	EXPECT_EQ(buffer->getIndexCount(), 6u);
	EXPECT_EQ(buffer->getVertexCount(), 4u);
	ASSERT_NE(buffer->getMaterial().getTexture(0), nullptr);
	// The material's texture is the embedded one named brick.tga, not the path textures/brick.tga
	// written in the MTL.
	EXPECT_STREQ(buffer->getMaterial().getTexture(0)->getName().getPath().c_str(), "brick.tga");
	EXPECT_FLOAT_EQ(quad->getMesh()->getBoundingBox().MaxEdge.Y, 1.f);

		// The B3D (its frames 1 to 20 counted from 0 by the engine): joints with keys and weights, and the declared ranges.
	scene::IAnimatedMesh* cached = Device->getSceneManager()->getMeshCache()->getMeshByName("walker");
	CVornSkinnedMesh* walker = dynamic_cast<CVornSkinnedMesh*>(cached);
	ASSERT_NE(walker, nullptr);
	EXPECT_FLOAT_EQ(walker->getAnimationSpeed(), 30.f);
	const s32 bone = walker->getJointNumber("bone");
	ASSERT_GE(bone, 0);
	const scene::ISkinnedMesh::SJoint* joint = walker->getAllJoints()[u32(bone)];
	EXPECT_GE(joint->PositionKeys.size(), 2u);
	EXPECT_FLOAT_EQ(joint->PositionKeys.getLast().position.Y, 1.f);
	EXPECT_EQ(joint->Weights.size(), 2u);
	ASSERT_EQ(walker->getAnimationRangeCount(), 2u);
	EXPECT_STREQ(walker->getAnimationRange(0)->Name.c_str(), "walk");
	// LastFrame comes back as declared in the JSON, 19.
	EXPECT_FLOAT_EQ(walker->getAnimationRange(0)->LastFrame, 19.f);
	EXPECT_FLOAT_EQ(walker->getAnimationRange(0)->Speed, 0.025f);
	// Looking up STAND finds the range declared as stand, so range lookup ignores case.
	ASSERT_NE(walker->findAnimationRange("STAND"), nullptr);
	EXPECT_EQ(walker->getMeshBufferCount(), 1u);
	// The document is dropped last, after all its nodes and meshes have been read.
	document->drop();
}

TEST_F(AssetImportTest, AnimationRangeOutsideTheMeshIsAnError)
{
	CTemporaryDirectory folder;
	const std::vector<std::uint8_t> b3d = skinnedB3D();
	folder.write("walker.b3d", std::vector<unsigned char>(b3d.begin(), b3d.end()));
	const std::string path = folder.write("doc.json", std::string(R"({"EmbeddedFiles": [
		{"kind": "mesh", "name": "walker", "file": {"path": "walker.b3d",
			"animations": [{"Name": "run", "FirstFrame": 5, "LastFrame": 500}]}}]})"));
	std::vector<u8> bytes;
	std::ostringstream log;
	std::string error;
	ASSERT_FALSE(CDocumentPackage::pack(path, bytes, log, error));
	EXPECT_NE(error.find("doc.json:3:"), std::string::npos) << error;
	EXPECT_NE(error.find("lies outside the mesh's frames"), std::string::npos) << error;
}

} // namespace
