// Sky box: the default cube and the face an orthographic camera sees.
#include "nodes/CVornSkyBoxSceneNode.h"
#include "support/CNullDeviceTest.h"

#include <IMeshBuffer.h>
#include <ISceneManager.h>

#include <gtest/gtest.h>

using namespace irr;
using namespace tandril;

namespace
{

// The fixture supplies Device. The tests below read the sky box's mesh buffers directly and call
// its static face lookup.
class SkyBoxSceneNodeTest : public tandril::test::CNullDeviceTest
{
};

TEST_F(SkyBoxSceneNodeTest, DefaultCubeFacesInOrder)
{
	// Each entry gives, for one mesh buffer, the normal and texture coordinates of vertex 0 and
	// the positions of vertices 0 and 2. With the indices 0-1-2 and 0-2-3, vertices 0 and 2 are
	// the opposite ends of the quad's shared diagonal.
	struct SFace
	{
		core::vector3df Normal;
		core::vector3df First;
		core::vector2df FirstTCoords;
		core::vector3df Third;
	};
	// Order matters: buffer i must match faces[i]. Only the last face starts at texture coordinate
	// (0,0); the others start at (1,1).
	const SFace faces[6] = {
		{{0, 0, 1}, {-1, -1, -1}, {1, 1}, {1, 1, -1}},  {{-1, 0, 0}, {1, -1, -1}, {1, 1}, {1, 1, 1}},
		{{0, 0, -1}, {1, -1, 1}, {1, 1}, {-1, 1, 1}},   {{1, 0, 0}, {-1, -1, 1}, {1, 1}, {-1, 1, -1}},
		{{0, -1, 0}, {1, 1, -1}, {1, 1}, {-1, 1, 1}},   {{0, 1, 0}, {1, -1, 1}, {0, 0}, {-1, -1, -1}},
	};
	// Parent 0 and id 1. This test holds the only reference it takes, and drops it at the end.
	CVornSkyBoxSceneNode* sky = new CVornSkyBoxSceneNode(0, Device->getSceneManager(), 1);
	EXPECT_EQ(sky->getAutomaticCulling(), static_cast<u32>(scene::EAC_OFF));
	ASSERT_NE(sky->getOwnedMesh(), nullptr);
	ASSERT_EQ(sky->getMesh()->getMeshBufferCount(), 6u);
	for (u32 i = 0; i < 6; ++i)
	{
		SCOPED_TRACE(i);
		const scene::IMeshBuffer* buffer = sky->getMesh()->getMeshBuffer(i);
		ASSERT_EQ(buffer->getVertexCount(), 4u);
		ASSERT_EQ(buffer->getIndexCount(), 6u);
		const u16 indices[6] = {0, 1, 2, 0, 2, 3};
		for (u32 k = 0; k < 6; ++k)
			EXPECT_EQ(buffer->getIndices()[k], indices[k]);
		EXPECT_EQ(buffer->getPosition(0), faces[i].First);
		EXPECT_EQ(buffer->getPosition(2), faces[i].Third);
		EXPECT_EQ(buffer->getNormal(0), faces[i].Normal);
		EXPECT_EQ(buffer->getTCoords(0), faces[i].FirstTCoords);
		const video::SMaterial& material = buffer->getMaterial();
		// Every face is unlit, has depth testing off (ZBuffer 0) and writes no depth, and clamps
		// its first texture at the edges in U.
		EXPECT_FALSE(material.Lighting);
		EXPECT_EQ(material.ZBuffer, 0);
		EXPECT_FALSE(material.ZWriteEnable);
		EXPECT_EQ(material.TextureLayer[0].TextureWrapU, video::ETC_CLAMP_TO_EDGE);
	}
	sky->drop();
}

// Signs choose within a pair: +X 0, -X 2, +Y 4, -Y 5, +Z 1, -Z 3. The ties show the order of
// preference. (1,1,0) gives 0, so X wins over Y, and (0,1,1) gives 4, so Y wins over Z. For
// (0.2,-0.3,0.9) the largest magnitude is +Z, which gives 1.
TEST(SkyBoxOrthogonalFaceTest, LargestComponentDecidesXBeforeYBeforeZ)
{
	const struct
	{
		core::vector3df Direction;
		u32 Face;
	} cases[] = {
		{{1, 0, 0}, 0},   {{-1, 0, 0}, 2},  {{0, 1, 0}, 4},     {{0, -1, 0}, 5},   {{0, 0, 1}, 1},
		{{0, 0, -1}, 3},  {{1, 1, 0}, 0},   {{-1, 1, 0}, 2},    {{0, 1, 1}, 4},    {{0.2f, -0.3f, 0.9f}, 1},
	};
	for (const auto& c : cases)
		EXPECT_EQ(CVornSkyBoxSceneNode::getOrthogonalFace(c.Direction), c.Face)
			<< c.Direction.X << " " << c.Direction.Y << " " << c.Direction.Z;
}

} // namespace
