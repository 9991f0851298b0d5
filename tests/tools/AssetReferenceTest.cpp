// Asset import reads only files inside the asset's own folder: a reference
// that climbs out, is absolute, leads out through a symbolic link or names
// a FIFO is refused with an error naming the asset and the reference, soon
// and without anything of the file it names in the error or a document.
#include "json/CDocumentPackage.h"
#include "support/CTemporaryDirectory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <sys/stat.h>

using namespace tandril::test;
using namespace tandril::tools;

namespace
{

//! Three corners as 36 bytes of floats, for a buffer given as a data URI.
const char TriangleData[] = "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA";

//! A glTF triangle whose buffer is bufferUri; with imageUri, its material's
//! base colour is that image.
std::string gltf(const std::string& bufferUri, const std::string& imageUri = "")
{
	std::string text = R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
		"meshes": [{"primitives": [{"attributes": {"POSITION": 0})";
	if (!imageUri.empty())
		text += R"(, "material": 0)";
	text += R"(}]}], "buffers": [{"uri": ")" + bufferUri + R"(", "byteLength": 36}],
		"bufferViews": [{"buffer": 0, "byteLength": 36}],
		"accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]}])";
	if (!imageUri.empty())
		text += R"(, "materials": [{"pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}}],
		"textures": [{"source": 0}], "images": [{"uri": ")" + imageUri + R"("}])";
	return text + "}";
}

const char TriangleObj[] = "v 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl m\nf 1 2 3\n";

//! A DirectX triangle (read by the engine, not Assimp) textured with texture.
std::string directX(const std::string& texture)
{
	return "xof 0303txt 0032\nMesh {\n 3;\n 0.0;0.0;0.0;,\n 1.0;0.0;0.0;,\n 0.0;1.0;0.0;;\n 1;\n 3;0,1,2;;\n"
		   " MeshMaterialList {\n  1;\n  1;\n  0;;\n  Material {\n   1.0;1.0;1.0;1.0;;\n   0.0;\n   0.0;0.0;0.0;;\n"
		   "   0.0;0.0;0.0;;\n   TextureFilename {\n    \""
		+ texture + "\";\n   }\n  }\n }\n}\n";
}

std::string meshDescription(const std::string& file)
{
	return R"({"Scenes": [{"SceneType": "3d", "SceneGraph": [{"children": [
		{"type": "fmsh", "name": "m", "payload": {"Mesh": ")"
		+ file + R"("}}]}]}]})";
}

//! The folder of a case: the asset lives in ROOT/a/b, a secret in ROOT.
struct SLayout
{
	const CTemporaryDirectory& Root;

	std::string asset(const std::string& name, const std::string& content) const
	{
		std::filesystem::create_directories(std::filesystem::path(Root.file("a/b/" + name)).parent_path());
		return Root.write("a/b/" + name, content);
	}
};

struct SRefused
{
	const char* Name;
	//! Writes the asset (and whatever it names) and returns the asset's name in a/b.
	std::function<std::string(const SLayout&)> Prepare;
	//! The reference as the error names it; empty: the secret's absolute path.
	std::string Reference;
	const char* Why;
};

const SRefused RefusedReferences[] = {
	{"gltf_buffer_climbing_out",
		[](const SLayout& l) {
			l.asset("model.gltf", gltf("../../secret.bin"));
			return "model.gltf";
		},
		"../../secret.bin", "leads out of its folder"},
	{"gltf_buffer_by_absolute_path",
		[](const SLayout& l) {
			l.asset("model.gltf", gltf(l.Root.file("secret.bin")));
			return "model.gltf";
		},
		"", "is an absolute path"},
	{"gltf_buffer_through_a_link_leading_out",
		[](const SLayout& l) {
			l.asset("model.gltf", gltf("inside.bin"));
			std::filesystem::create_symlink("../../secret.bin", l.Root.file("a/b/inside.bin"));
			return "model.gltf";
		},
		"inside.bin", "is a symbolic link leading out of its folder"},
	{"gltf_buffer_naming_a_fifo",
		[](const SLayout& l) {
			l.asset("model.gltf", gltf("pipe.bin"));
			mkfifo(l.Root.file("a/b/pipe.bin").c_str(), 0600);
			return "model.gltf";
		},
		"pipe.bin", "is not a regular file"},
	{"gltf_buffer_naming_a_folder",
		[](const SLayout& l) {
			l.asset("model.gltf", gltf("data"));
			std::filesystem::create_directories(l.Root.file("a/b/data"));
			return "model.gltf";
		},
		"data", "is not a regular file"},
	{"gltf_image_climbing_out",
		[](const SLayout& l) {
			l.asset("model.gltf", gltf(TriangleData, "../../secret.png"));
			return "model.gltf";
		},
		"../../secret.png", "leads out of its folder"},
	{"obj_material_library_climbing_out",
		[](const SLayout& l) {
			l.Root.write("a/x.mtl", std::string("newmtl SECRET-LINE-OF-THE-FILE\n"));
			l.asset("model.obj", std::string("mtllib ../x.mtl\n") + TriangleObj);
			return "model.obj";
		},
		"../x.mtl", "leads out of its folder"},
	{"obj_material_library_naming_a_fifo",
		[](const SLayout& l) {
			l.asset("model.obj", std::string("mtllib pipe.mtl\n") + TriangleObj);
			mkfifo(l.Root.file("a/b/pipe.mtl").c_str(), 0600);
			return "model.obj";
		},
		"pipe.mtl", "is not a regular file"},
	{"obj_texture_climbing_out",
		[](const SLayout& l) {
			l.asset("model.mtl", std::string("newmtl m\nmap_Kd ../../secret.png\n"));
			l.asset("model.obj", std::string("mtllib model.mtl\n") + TriangleObj);
			return "model.obj";
		},
		"../../secret.png", "leads out of its folder"},
	{"directx_texture_by_absolute_path",
		[](const SLayout& l) {
			l.asset("model.x", directX(l.Root.file("secret.png")));
			return "model.x";
		},
		"", "leads out of its folder"},
	{"directx_texture_naming_a_fifo",
		[](const SLayout& l) {
			l.asset("model.x", directX("pipe.png"));
			mkfifo(l.Root.file("a/b/pipe.png").c_str(), 0600);
			return "model.x";
		},
		"pipe.png", "is not a regular file"},
};

class RefusedReferenceTest : public ::testing::TestWithParam<SRefused>
{
};

TEST_P(RefusedReferenceTest, ImportFailsNamingTheAssetAndTheReference)
{
	const SRefused& refused = GetParam();
	CTemporaryDirectory root;
	const std::string secret = root.write("secret.bin", std::string("SECRET-BYTES-OF-THE-FILE-SECRET-BYTE"));
	root.write("secret.png", std::string("SECRET-BYTES-OF-THE-FILE"));
	const std::string asset = refused.Prepare(SLayout{root});
	const std::string description = root.write("doc.json", meshDescription("a/b/" + asset));

	std::vector<irr::u8> document;
	std::ostringstream log;
	std::string error;
	const auto start = std::chrono::steady_clock::now();
	EXPECT_FALSE(CDocumentPackage::pack(description, document, log, error));
	// Well within the importer's own time limit: nothing blocked.
	EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));

	const std::string reference = refused.Reference.empty() ? root.file(asset == "model.x" ? "secret.png" : "secret.bin")
															: refused.Reference;
	const std::string expected = "\"" + root.path() + "/a/b/" + asset + "\" refers to \"" + reference + "\", which "
		+ refused.Why + " (an asset may refer only to regular files in its own folder); nothing was written";
	EXPECT_NE(error.find("doc.json:2:"), std::string::npos) << error;
	EXPECT_NE(error.find(expected), std::string::npos) << error << "\nexpected: " << expected;
	EXPECT_EQ(error.find("SECRET"), std::string::npos) << error;
	EXPECT_TRUE(document.empty());
}

INSTANTIATE_TEST_SUITE_P(References, RefusedReferenceTest, ::testing::ValuesIn(RefusedReferences),
	[](const ::testing::TestParamInfo<SRefused>& info) { return std::string(info.param.Name); });

TEST(AllowedReferenceTest, FilesInTheAssetsFolderAndDataUrisAreRead)
{
	CTemporaryDirectory root;
	const std::string triangle("\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x80\x3f\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x80\x3f\0\0\0\0", 36);
	SLayout layout{root};
	layout.asset("data.gltf", gltf(TriangleData));
	layout.asset("sub/buffer.bin", triangle);
	layout.asset("nested.gltf", gltf("sub/./buffer.bin"));
	layout.asset("back.gltf", gltf("sub/../sub/buffer.bin"));
	// A link that stays inside the folder is as good as its file.
	std::filesystem::create_symlink("sub/buffer.bin", root.file("a/b/linked.bin"));
	layout.asset("linked.gltf", gltf("linked.bin"));
	layout.asset("model.mtl", std::string("newmtl m\nKd 1 0 0\nmap_Kd textures/wall.png\n"));
	layout.asset("model.obj", std::string("mtllib model.mtl\n") + TriangleObj);
	for (const char* asset : {"data.gltf", "nested.gltf", "back.gltf", "linked.gltf", "model.obj"})
	{
		const std::string description = root.write("doc.json", meshDescription(std::string("a/b/") + asset));
		std::vector<irr::u8> document;
		std::ostringstream log;
		std::string error;
		EXPECT_TRUE(CDocumentPackage::pack(description, document, log, error)) << asset << ": " << error;
		EXPECT_FALSE(document.empty()) << asset;
	}
}

} // namespace
