// Files unpack gives out: one per distinct mesh, numbered on when names
// repeat, shared by the nodes whose meshes are the same bytes.
#include "json/CDocumentPackage.h"
#include "support/CVornFixtures.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace tandril::tools;
using F = tandril::test::CVornFixtures;

namespace
{

F::Bytes meshNode(std::int32_t id, const std::string& name, float size)
{
	return F::node("fmsh", id, name, {}, {}, {1, 1, 1}, true, 0, F::meshPayload({F::quad(size, 0, "")}));
}

TEST(UnpackFileNamesTest, RepeatedNamesAreNumberedAndEqualMeshesShareAFile)
{
	// Sizes stand for distinct meshes; "box-3" takes a number that "box"
	// would otherwise get; unnamed nodes are named after the nearest named
	// record, the scene graph's root.
	const struct
	{
		const char* Name;
		float Size;
		const char* File;
	} nodes[] = {
		{"box", 1, "meshes/box.tmesh"},
		{"box-3", 4, "meshes/box-3.tmesh"},
		{"box", 2, "meshes/box-2.tmesh"},
		{"box", 1, "meshes/box.tmesh"},
		{"box", 3, "meshes/box-4.tmesh"},
		{"box", 2, "meshes/box-2.tmesh"},
		{"", 5, "meshes/root.tmesh"},
		{"", 6, "meshes/root-2.tmesh"},
	};
	std::vector<F::Bytes> children;
	for (const auto& n : nodes)
		children.push_back(meshNode(std::int32_t(children.size() + 1), n.Name, n.Size));
	const F::Bytes document =
		F::document(0, F::settings("Names"), {F::scene3D("Only", 0xFF000000, {}, {}, F::root(F::join(children)))});

	json description;
	std::map<std::string, std::vector<irr::u8>> files;
	std::vector<std::string> warnings;
	std::string error;
	ASSERT_TRUE(CDocumentPackage::unpack(document, false, description, files, warnings, error)) << error;
	const json& unpacked = description["Scenes"][0]["SceneGraph"][0]["children"];
	ASSERT_EQ(unpacked.size(), std::size(nodes));
	for (size_t i = 0; i < std::size(nodes); ++i)
	{
		EXPECT_EQ(unpacked[i]["payload"]["Mesh"], nodes[i].File) << i;
		EXPECT_EQ(files.count(nodes[i].File), 1u) << i;
	}
	EXPECT_EQ(files.size(), 6u);
	EXPECT_NE(files["meshes/box.tmesh"], files["meshes/box-2.tmesh"]);
}

} // namespace
