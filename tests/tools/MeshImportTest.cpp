// Mesh import in a child process: hostile files give an error naming the
// asset (or a correct, small result) and never crash or hang pack; a skinned
// glTF made here comes through with its joints, weights and animation, and
// one with rigid parts and several animations with all of them.
#include "document/CVornDocument.h"
#include "json/CDocumentPackage.h"
#include "import/CIsolatedImport.h"
#include "nodes/CVornMeshSceneNode.h"
#include "document/CVornScene.h"
#include "scene/CVornSkinnedMesh.h"
#include "support/CNullDeviceTest.h"
#include "support/CTemporaryDirectory.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <sstream>

using namespace irr;
using namespace tandril;
using namespace tandril::test;
using namespace tandril::tools;

namespace
{

// The Mesh field sits on the text's second line, which is why failures are expected to cite
// "doc.json:2:"; the file name is spliced in unescaped, so it must need no JSON escaping.
std::string meshDescription(const std::string& file)
{
	return R"({"Scenes": [{"SceneType": "3d", "SceneGraph": [{"children": [
		{"type": "fmsh", "name": "m", "payload": {"Mesh": ")"
		+ file + R"("}}]}]}]})";
}

// Counts are taken as strings so that absurd ones such as "4294967295" can be written; listType
// gives the face list's count and index types, as "uchar int".
std::string plyHeader(const std::string& format, const std::string& vertices, const std::string& faces,
	const std::string& listType)
{
	return "ply\nformat " + format + " 1.0\nelement vertex " + vertices
		+ "\nproperty float x\nproperty float y\nproperty float z\nelement face " + faces + "\nproperty list "
		+ listType + " vertex_indices\nend_header\n";
}

// Copies each float's bytes in host order, so it matches a binary_little_endian header only on a
// little-endian host.
std::string binaryFloats(std::initializer_list<float> values)
{
	std::string out;
	for (float v : values)
		out.append(reinterpret_cast<const char*>(&v), sizeof(v));
	return out;
}

struct SHostileMesh
{
	const char* Name;
	const char* File;
	// A std::string so that binary content with zero bytes survives.
	std::string Content;
};

// Each case is a file that lies about its own size or indices, is cut short, is not a mesh at all,
// or names a device as its buffer with a length of a billion bytes.
const SHostileMesh HostileMeshes[] = {
	{"obj_face_index_out_of_range", "bad.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 99\nf 1 2 -70000\n"},
	{"binary_ply_face_list_of_4G", "bad.ply",
		plyHeader("binary_little_endian", "3", "1", "uint uint") + binaryFloats({0, 0, 0, 1, 0, 0, 0, 1, 0})
			+ std::string("\xff\xff\xff\xff\x00\x00\x00\x00\x01\x00\x00\x00", 12)},
	{"ascii_ply_claiming_4G_vertices", "bad.ply",
		plyHeader("ascii", "4294967295", "1", "uchar int") + "0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"},
	{"empty_ply", "bad.ply", ""},
	{"ply_header_cut_short", "bad.ply", "ply\nformat ascii 1.0\nelement vertex 3\nproperty fl"},
	{"ply_claiming_10M_faces_with_one", "bad.ply",
		plyHeader("ascii", "3", "10000000", "uchar int") + "0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"},
	{"ply_end_header_running_on", "bad.ply",
		"ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\nend_header0 0\n"
		"1 0 0\n0 1 0\n"},
	{"obj_of_words", "bad.obj", "this is not a mesh\n"},
	{"gltf_naming_a_device_as_buffer", "bad.gltf",
		R"({"asset": {"version": "2.0"}, "buffers": [{"uri": "/dev/zero", "byteLength": 1000000000}]})"},
};

class HostileMeshTest : public ::testing::TestWithParam<SHostileMesh>
{
};

TEST_P(HostileMeshTest, GivesAnErrorNamingTheAssetOrASmallCorrectMesh)
{
	const SHostileMesh& hostile = GetParam();
	CTemporaryDirectory folder;
	folder.write(hostile.File, hostile.Content);
	const std::string description = folder.write("doc.json", meshDescription(hostile.File));
	std::vector<u8> document;
	std::ostringstream log;
	std::string error;
	// Either outcome passes: success must give a small document, failure an error that points at
	// the description and the file.
	if (CDocumentPackage::pack(description, document, log, error))
	{
		EXPECT_LT(document.size(), 4096u) << "a few triangles at most";
		return;
	}
	EXPECT_NE(error.find("doc.json:2:"), std::string::npos) << error;
	// The file name followed by a quote shows the name appears quoted in the error.
	EXPECT_NE(error.find(std::string(hostile.File) + "\""), std::string::npos) << error;
}

// gtest needs each name to be letters, digits and underscores, which every Name here keeps.
INSTANTIATE_TEST_SUITE_P(Files, HostileMeshTest, ::testing::ValuesIn(HostileMeshes),
	[](const ::testing::TestParamInfo<SHostileMesh>& info) { return std::string(info.param.Name); });

struct SChildEnd
{
	const char* Name;
	// The import work, run by CIsolatedImport in place of a real importer; Succeeds and Message
	// say how its end must be reported.
	std::function<bool(SImportResult&, std::string&)> Work;
	bool Succeeds;
	const char* Message;
};

class IsolatedImportTest : public ::testing::TestWithParam<SChildEnd>
{
};

TEST_P(IsolatedImportTest, EveryEndOfTheChildIsReported)
{
	SImportResult result;
	std::string error;
	// The too_large case fills 3 << 20 = 3145728 bytes against the 1 << 20 = 1048576 passed here
	// and expects a "larger than" error.
	EXPECT_EQ(CIsolatedImport::run(GetParam().Work, 1 << 20, result, error), GetParam().Succeeds) << error;
	if (GetParam().Succeeds)
	{
		// The record and warnings set inside the work must reach the caller unchanged.
		EXPECT_EQ(result.Record, (std::vector<u8>{1, 2, 3}));
		EXPECT_EQ(result.Warnings, (std::vector<std::string>{"careful"}));
	}
	else
	{
		EXPECT_NE(error.find(GetParam().Message), std::string::npos) << error;
	}
}

INSTANTIATE_TEST_SUITE_P(Ends, IsolatedImportTest,
	::testing::Values(
		SChildEnd{"answer",
			[](SImportResult& r, std::string&) {
				r.Record = {1, 2, 3};
				r.Warnings = {"careful"};
				return true;
			},
			true, ""},
		SChildEnd{"error", [](SImportResult&, std::string& e) { e = "holds nothing"; return false; }, false,
			"holds nothing"},
		SChildEnd{"crash", [](SImportResult&, std::string&) { raise(SIGSEGV); return true; }, false, "the importer"},
		SChildEnd{"out_of_memory", [](SImportResult&, std::string&) -> bool { throw std::bad_alloc(); }, false,
			"ran out of memory"},
		SChildEnd{"too_large", [](SImportResult& r, std::string&) { r.Record.assign(3 << 20, 0); return true; }, false,
			"larger than"}),
	[](const ::testing::TestParamInfo<SChildEnd>& info) { return std::string(info.param.Name); });

//! A quad skinned to two joints; the animation "lift" moves the joint
//! "bone", which carries the top two corners, up by one.
void writeSkinnedGltf(const CTemporaryDirectory& folder)
{
	// Offsets in the comments are byte ranges within walker.bin and match the bufferViews below.
	std::string bin;
	bin += binaryFloats({-1, 0, 0, 1, 0, 0, 1, 2, 0, -1, 2, 0}); // positions, 0..48
	// Four weights per vertex, each vertex carried wholly by one joint.
	bin += binaryFloats({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}); // weights, 48..112
	// Identity inverse bind matrices, so the joints rest where their nodes stand.
	for (int m = 0; m < 2; ++m) // inverse bind matrices, 112..240
		bin += binaryFloats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
	bin += binaryFloats({0, 1}); // key times, 240..248
	// The bone's translation goes from (0, 0, 0) at time 0 to (0, 1, 0) at time 1.
	bin += binaryFloats({0, 0, 0, 0, 1, 0}); // key translations, 248..272
	bin += std::string("\0\0\0\0\0\0\0\0\1\0\0\0\1\0\0\0", 16); // joints, 272..288
	// Two triangles over the corners 0, 1, 2 and 0, 2, 3 make the quad; these 12 bytes bring the
	// buffer to the 300 its byteLength states.
	const unsigned short indices[6] = {0, 1, 2, 0, 2, 3}; // 288..300
	bin.append(reinterpret_cast<const char*>(indices), sizeof(indices));
	folder.write("walker.bin", bin);
	folder.write("walker.gltf", std::string(R"({
		"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0, 2]}],
		"nodes": [{"name": "root", "children": [1]}, {"name": "bone"}, {"name": "body", "mesh": 0, "skin": 0}],
		"meshes": [{"primitives": [{"attributes": {"POSITION": 0, "JOINTS_0": 1, "WEIGHTS_0": 2}, "indices": 3}]}],
		"skins": [{"joints": [0, 1], "inverseBindMatrices": 4}],
		"animations": [{"name": "lift", "channels": [{"sampler": 0, "target": {"node": 1, "path": "translation"}}],
			"samplers": [{"input": 5, "output": 6, "interpolation": "LINEAR"}]}],
		"buffers": [{"uri": "walker.bin", "byteLength": 300}],
		"bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 48}, {"buffer": 0, "byteOffset": 272, "byteLength": 16},
			{"buffer": 0, "byteOffset": 48, "byteLength": 64}, {"buffer": 0, "byteOffset": 288, "byteLength": 12},
			{"buffer": 0, "byteOffset": 112, "byteLength": 128}, {"buffer": 0, "byteOffset": 240, "byteLength": 8},
			{"buffer": 0, "byteOffset": 248, "byteLength": 24}],
		"accessors": [
			{"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3", "min": [-1, 0, 0], "max": [1, 2, 0]},
			{"bufferView": 1, "componentType": 5121, "count": 4, "type": "VEC4"},
			{"bufferView": 2, "componentType": 5126, "count": 4, "type": "VEC4"},
			{"bufferView": 3, "componentType": 5123, "count": 6, "type": "SCALAR"},
			{"bufferView": 4, "componentType": 5126, "count": 2, "type": "MAT4"},
			{"bufferView": 5, "componentType": 5126, "count": 2, "type": "SCALAR", "min": [0], "max": [1]},
			{"bufferView": 6, "componentType": 5126, "count": 2, "type": "VEC3"}]
	})"));
}

f32 highestVertex(scene::IMesh* mesh)
{
	// An empty mesh gives -1e9, far below any height the tests expect.
	f32 highest = -1e9f;
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
		for (u32 v = 0; v < buffer->getVertexCount(); ++v)
			highest = std::max(highest, buffer->getPosition(v).Y);
	}
	return highest;
}

class GltfImportTest : public CNullDeviceTest
{
protected:
	//! Packs the description, loads the document and returns its skinned
	//! mesh of that name (null, with a failure recorded, on any error).
	CVornSkinnedMesh* packAndLoad(const std::string& description, const char* name)
	{
		std::vector<u8> bytes;
		std::ostringstream log;
		std::string error;
		if (!CDocumentPackage::pack(description, bytes, log, error))
		{
			ADD_FAILURE() << error;
			return nullptr;
		}
		io::IReadFile* file = createReadFile(bytes);
		// Kept in a member so TearDown drops it even when an ASSERT ends the test early.
		Document = new CVornDocument(Device, nullptr);
		const bool loaded = Document->load(file) == CVornDocument::ELR_LOADED;
		file->drop();
		if (!loaded)
		{
			ADD_FAILURE() << "the packed document does not load";
			return nullptr;
		}
		// The mesh is looked up under the name the description gave it; dynamic_cast gives null
		// when that mesh is absent or not a CVornSkinnedMesh.
		return dynamic_cast<CVornSkinnedMesh*>(Device->getSceneManager()->getMeshCache()->getMeshByName(name));
	}

	void TearDown() override
	{
		// The document is dropped before the base class's TearDown runs.
		if (Document)
			Document->drop();
		CNullDeviceTest::TearDown();
	}

	CVornDocument* Document = nullptr;
};

TEST_F(GltfImportTest, SkinnedGltfKeepsJointsWeightsAndItsNamedAnimation)
{
	CTemporaryDirectory folder;
	writeSkinnedGltf(folder);
	const std::string description = folder.write("doc.json", std::string(R"({"EmbeddedFiles": [
		{"kind": "mesh", "name": "walker", "file": {"path": "walker.gltf",
			"animations": [{"Name": "first half", "FirstFrame": 0, "LastFrame": 500}]}}]})"));
	CVornSkinnedMesh* walker = packAndLoad(description, "walker");
	ASSERT_NE(walker, nullptr);
	const s32 bone = walker->getJointNumber("bone");
	ASSERT_GE(bone, 0);
	const scene::ISkinnedMesh::SJoint* joint = walker->getAllJoints()[u32(bone)];
	// The bone carries the quad's two top corners, one weight each.
	EXPECT_EQ(joint->Weights.size(), 2u);
	ASSERT_GE(joint->PositionKeys.size(), 2u);
	// The last key is the end of the lift, one unit up.
	EXPECT_FLOAT_EQ(joint->PositionKeys.getLast().position.Y, 1.f);

	ASSERT_EQ(walker->getAnimationRangeCount(), 2u);
	const SNamedAnimationRange* lift = walker->findAnimationRange("lift");
	ASSERT_NE(lift, nullptr);
	EXPECT_FLOAT_EQ(lift->FirstFrame, 0.f);
	EXPECT_GT(lift->LastFrame, lift->FirstFrame);
	ASSERT_NE(walker->findAnimationRange("first half"), nullptr);

	// Posed at both ends of "lift", the top corners rise by one.
	const f32 before = highestVertex(walker->getMesh(s32(lift->FirstFrame)));
	// The top corners rest at y = 2, so after the lift they stand at 3; the wider tolerance allows
	// for interpolation at the last frame.
	const f32 after = highestVertex(walker->getMesh(s32(lift->LastFrame)));
	EXPECT_NEAR(before, 2.f, 1e-4f);
	EXPECT_NEAR(after, 3.f, 1e-3f);
}

//! Two triangles carried by nodes, no skin: the animation "up" lifts the node
//! "part" by one and "down" lowers it again. Neither animates rotation or
//! scale, so the importer fills in the resting values at each one's start.
void writeRigidPartsGltf(const CTemporaryDirectory& folder)
{
	// Both meshes share the same position and index accessors; only the animations differ.
	std::string bin;
	bin += binaryFloats({0, 0, 0, 1, 0, 0, 0, 1, 0}); // positions, 0..36
	// The accessor reads three indices over six bytes; the fourth value pads the buffer to 44, so
	// the key times that follow start on a four-byte boundary.
	const unsigned short indices[4] = {0, 1, 2, 0}; // 36..44, the last for alignment
	bin.append(reinterpret_cast<const char*>(indices), sizeof(indices));
	bin += binaryFloats({0, 1}); // key times, 44..52
	bin += binaryFloats({0, 0, 0, 0, 1, 0}); // up, 52..76
	// "down" runs the translation backwards, from one unit up to rest.
	bin += binaryFloats({0, 1, 0, 0, 0, 0}); // down, 76..100
	folder.write("parts.bin", bin);
	folder.write("parts.gltf", std::string(R"({
		"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
		"nodes": [{"name": "root", "children": [1, 2]}, {"name": "base", "mesh": 0}, {"name": "part", "mesh": 1}],
		"meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]},
			{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
		"animations": [
			{"name": "up", "channels": [{"sampler": 0, "target": {"node": 2, "path": "translation"}}],
				"samplers": [{"input": 2, "output": 3, "interpolation": "LINEAR"}]},
			{"name": "down", "channels": [{"sampler": 0, "target": {"node": 2, "path": "translation"}}],
				"samplers": [{"input": 2, "output": 4, "interpolation": "LINEAR"}]}],
		"buffers": [{"uri": "parts.bin", "byteLength": 100}],
		"bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 6},
			{"buffer": 0, "byteOffset": 44, "byteLength": 8}, {"buffer": 0, "byteOffset": 52, "byteLength": 24},
			{"buffer": 0, "byteOffset": 76, "byteLength": 24}],
		"accessors": [
			{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]},
			{"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"},
			{"bufferView": 2, "componentType": 5126, "count": 2, "type": "SCALAR", "min": [0], "max": [1]},
			{"bufferView": 3, "componentType": 5126, "count": 2, "type": "VEC3"},
			{"bufferView": 4, "componentType": 5126, "count": 2, "type": "VEC3"}]
	})"));
}

TEST_F(GltfImportTest, RigidPartsWithSeveralAnimationsReadBackAndMove)
{
	CTemporaryDirectory folder;
	writeRigidPartsGltf(folder);
	const std::string description = folder.write("doc.json", std::string(R"({"EmbeddedFiles": [
		{"kind": "mesh", "name": "parts", "file": "parts.gltf"}]})"));
	CVornSkinnedMesh* parts = packAndLoad(description, "parts");
	ASSERT_NE(parts, nullptr);
	const SNamedAnimationRange* up = parts->findAnimationRange("up");
	const SNamedAnimationRange* down = parts->findAnimationRange("down");
	ASSERT_NE(up, nullptr);
	ASSERT_NE(down, nullptr);
	// The two animations lie one after the other on a single frame timeline.
	EXPECT_LT(up->LastFrame, down->FirstFrame);
	// The animated node "part" comes through as a joint, which is how its pose is read.
	const s32 part = parts->getJointNumber("part");
	ASSERT_GE(part, 0);

	// The part rides its node: up at the end of "up", down at the end of "down".
	const struct
	{
		f32 Frame;
		f32 Height;
	} poses[] = {{up->FirstFrame, 0.f}, {up->LastFrame, 1.f}, {down->FirstFrame, 1.f}, {down->LastFrame, 0.f}};
	for (const auto& pose : poses)
	{
		// Called for its effect: posing the mesh at a frame updates each joint's
		// GlobalAnimatedMatrix read on the next line.
		parts->getMesh(s32(pose.Frame));
		EXPECT_NEAR(parts->getAllJoints()[u32(part)]->GlobalAnimatedMatrix.getTranslation().Y, pose.Height, 1e-3f)
			<< "frame " << pose.Frame;
	}
}

TEST_F(GltfImportTest, StaticGltfBecomesAMeshNodesMesh)
{
	CTemporaryDirectory folder;
	writeSkinnedGltf(folder);
	// Naming the glTF directly as the node's mesh, rather than as an embedded mesh, makes it a
	// plain mesh of the node.
	const std::string description = folder.write("doc.json", meshDescription("walker.gltf"));
	std::vector<u8> bytes;
	std::ostringstream log;
	std::string error;
	ASSERT_TRUE(CDocumentPackage::pack(description, bytes, log, error)) << error;
	io::IReadFile* file = createReadFile(bytes);
	CVornDocument* document = new CVornDocument(Device, nullptr);
	ASSERT_EQ(document->load(file), CVornDocument::ELR_LOADED);
	file->drop();
	CVornMeshSceneNode* node = static_cast<CVornMeshSceneNode*>(
		document->getScene(0)->getSceneManager()->getSceneNodeFromName("m"));
	ASSERT_NE(node, nullptr);
	ASSERT_NE(node->getMesh(), nullptr);
	ASSERT_EQ(node->getMesh()->getMeshBufferCount(), 1u);
	// Six indices are the quad's two triangles, and a highest y of 2 is its unanimated pose.
	EXPECT_EQ(node->getMesh()->getMeshBuffer(0)->getIndexCount(), 6u);
	EXPECT_NEAR(highestVertex(node->getMesh()), 2.f, 1e-4f);
	document->drop();
}

TEST_F(GltfImportTest, PlyFilesAreReadZUpAsBefore)
{
	// A thin triangle standing 8 units along the file's z axis becomes 8 units tall.
	CTemporaryDirectory folder;
	// The third vertex lies 8 units along the file's z axis.
	folder.write("post.ply", plyHeader("ascii", "3", "1", "uchar int") + "0 0 0\n1 0 0\n0 0 8\n3 0 1 2\n");
	const std::string description = folder.write("doc.json", meshDescription("post.ply"));
	std::vector<u8> bytes;
	std::ostringstream log;
	std::string error;
	ASSERT_TRUE(CDocumentPackage::pack(description, bytes, log, error)) << error;
	io::IReadFile* file = createReadFile(bytes);
	CVornDocument* document = new CVornDocument(Device, nullptr);
	ASSERT_EQ(document->load(file), CVornDocument::ELR_LOADED);
	file->drop();
	CVornMeshSceneNode* node = static_cast<CVornMeshSceneNode*>(
		document->getScene(0)->getSceneManager()->getSceneNodeFromName("m"));
	ASSERT_NE(node, nullptr);
	ASSERT_NE(node->getMesh(), nullptr);
	// The file's z becomes the height, y, while its x stays x.
	EXPECT_NEAR(highestVertex(node->getMesh()), 8.f, 1e-4f);
	const core::aabbox3df box = node->getMesh()->getBoundingBox();
	EXPECT_NEAR(box.MaxEdge.X, 1.f, 1e-4f);
	// The file's y values are all zero, so the box has no depth along z.
	EXPECT_NEAR(box.MinEdge.Z, 0.f, 1e-4f);
	EXPECT_NEAR(box.MaxEdge.Z, 0.f, 1e-4f);
	document->drop();
}

} // namespace

namespace
{

//! Seeded byte mutations of a valid file: flips, insertions, deletions and
//! numbers made huge, as a fuzzer's first steps would.
std::string mutate(const std::string& original, unsigned seed)
{
	std::string text = original;
	// Spreads the seed over the state, so neighbouring seeds start far apart.
	unsigned state = seed * 2654435761u + 1u;
	// One linear congruential step per call; the low eight bits are dropped from each result.
	auto next = [&state] { return (state = state * 1103515245u + 12345u) >> 8; };
	// Between one and six mutations per seed; the loop stops early if deletions empty the text.
	const unsigned steps = 1 + next() % 6;
	for (unsigned s = 0; s < steps && !text.empty(); ++s)
	{
		const size_t at = next() % text.size();
		switch (next() % 4)
		{
		case 0:
			// Overwrites one byte with the low bits of the next value.
			text[at] = char(next());
			break;
		case 1:
			text.insert(at, 1, char('0' + next() % 10));
			break;
		case 2:
			// Removes one to eight bytes; erase stops at the end of the text when fewer remain.
			text.erase(at, 1 + next() % 8);
			break;
		default:
			// The largest 32-bit unsigned value, inserted so that a count or index becomes huge.
			text.insert(at, "4294967295");
			break;
		}
	}
	return text;
}

struct SMutationSource
{
	const char* Name;
	const char* File;
	std::string Content;
};

class MutatedMeshTest : public ::testing::TestWithParam<SMutationSource>
{
};

TEST_P(MutatedMeshTest, PackEndsWithAMeshOrAnErrorNamingTheFile)
{
	CTemporaryDirectory folder;
	// The description never changes; each seed only rewrites the mesh file it names.
	const std::string description = folder.write("doc.json", meshDescription(GetParam().File));
	// Seeds are fixed, so a failure printed with its seed can be reproduced.
	for (unsigned seed = 0; seed < 40; ++seed)
	{
		folder.write(GetParam().File, mutate(GetParam().Content, seed));
		std::vector<u8> document;
		std::ostringstream log;
		std::string error;
		// A pack that succeeds is accepted without further checks; only the error of a failed one
		// is examined.
		if (!CDocumentPackage::pack(description, document, log, error))
			EXPECT_NE(error.find(std::string(GetParam().File) + "\""), std::string::npos) << "seed " << seed << ": " << error;
	}
}

// Each source is a small valid mesh in one of the formats under test, so that the mutations start
// from a file the importer accepts.
INSTANTIATE_TEST_SUITE_P(Files, MutatedMeshTest,
	::testing::Values(SMutationSource{"obj", "m.obj",
						  "v -1 0 0\nv 1 0 0\nv 1 1 0\nv -1 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvn 0 0 -1\n"
						  "f 1/1/1 2/2/1 3/3/1\nf 1/1/1 3/3/1 4/2/1\n"},
		SMutationSource{"ascii_ply", "m.ply",
			plyHeader("ascii", "4", "2", "uchar int") + "0 0 0\n1 0 0\n1 1 0\n0 1 0\n3 0 1 2\n3 0 2 3\n"},
		SMutationSource{"binary_ply", "m.ply",
			plyHeader("binary_little_endian", "3", "1", "uchar uint") + binaryFloats({0, 0, 0, 1, 0, 0, 0, 1, 0})
				+ std::string("\x03\x00\x00\x00\x00\x01\x00\x00\x00\x02\x00\x00\x00", 13)}),
	[](const ::testing::TestParamInfo<SMutationSource>& info) { return std::string(info.param.Name); });

} // namespace
