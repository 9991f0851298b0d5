// Node and material properties through the script API, by name and in the
// script form of each attribute kind; positions set without collision;
// textures loaded by name.
#include "CScriptApiTest.h"

#include "script/CScriptAttributeResult.h"
#include "script/CSquirrelScriptEngine.h"
#include "script/IScriptEngine.h"

#include <irrlicht.h>

using namespace irr;
using tandril::CSquirrelScriptEngine;
using tandril::test::CScriptApiTest;
using tandril::test::SApiCase;

namespace
{

// This prefix gives each case a local handle to box.
const std::string Box = "local box = tdbGetSceneNodeFromName(\"box\");\n";
// This is the getter's text for a node that is not valid. The getter cases use it for the unknown
// name "x".
const char Invalid[] = "Could not get property, provided scene node is invalid.";

class PropertyApiTest : public CScriptApiTest
{
};

TEST_P(PropertyApiTest, Call)
{
	// Each SApiCase pairs a script with the console lines it must produce.
	check(GetParam());
}

// Property names are case sensitive, so "position" is unknown. An unknown name, one argument or
// three arguments each log a line and return false. The camera eye answers Active as true.
INSTANTIATE_TEST_SUITE_P(GetSceneNodeProperty, PropertyApiTest,
	::testing::Values(SApiCase{Box + "print(show(tdbGetSceneNodeProperty(box, \"Position\")));", {"vector (1, 2, 3)"}},
		SApiCase{Box + "print(show(tdbGetSceneNodeProperty(box, \"Name\")));", {"string box"}},
		SApiCase{Box + "print(show(tdbGetSceneNodeProperty(box, \"Visible\")));", {"bool true"}},
		SApiCase{"print(show(tdbGetSceneNodeProperty(tdbGetSceneNodeFromName(\"eye\"), \"Active\")));", {"bool true"}},
		SApiCase{Box + "print(show(tdbGetSceneNodeProperty(box, \"position\")));", {"Property does not exist: position", "bool false"}},
		SApiCase{Box + "print(show(tdbGetSceneNodeProperty(box)));", {"Could get property, wrong amount of parameters.", "bool false"}},
		SApiCase{Box + "print(show(tdbGetSceneNodeProperty(box, \"Name\", 1)));",
			{"Could get property, wrong amount of parameters.", "bool false"}},
		SApiCase{"print(show(tdbGetSceneNodeProperty(tdbGetSceneNodeFromName(\"x\"), \"Name\")));", {Invalid, "bool false"}}));

// Position takes three numbers, a comma-separated string or a vector3d, and the setter returns
// null. Two values or none is a count error. Passing the function tdbGetRootSceneNode itself, not
// its result, is refused as an invalid node.
INSTANTIATE_TEST_SUITE_P(SetSceneNodeProperty, PropertyApiTest,
	::testing::Values(SApiCase{Box + "print(show(tdbSetSceneNodeProperty(box, \"Position\", 4, 5, 6)) + \" \" + "
									 "show(tdbGetSceneNodeProperty(box, \"Position\")));",
						  {"null vector (4, 5, 6)"}},
		SApiCase{Box + "tdbSetSceneNodeProperty(box, \"Position\", \"1.5, 2, 0\"); print(show(tdbGetSceneNodeProperty(box, \"Position\")));",
			{"vector (1.5, 2, 0)"}},
		SApiCase{Box + "tdbSetSceneNodeProperty(box, \"Position\", vector3d(7, 8, 9)); print(show(tdbGetSceneNodeProperty(box, \"Position\")));",
			{"vector (7, 8, 9)"}},
		SApiCase{Box + "tdbSetSceneNodeProperty(box, \"Visible\", false); print(show(tdbGetSceneNodeProperty(box, \"Visible\")));",
			{"bool false"}},
		// Only the named property changes.
		SApiCase{Box + "tdbSetSceneNodeProperty(box, \"Name\", \"renamed\");\n"
					   "print(show(tdbGetSceneNodeFromName(\"renamed\")) + \" \" + show(tdbGetSceneNodeProperty(box, \"Position\")));",
			{"node renamed vector (1, 2, 3)"}},
		SApiCase{Box + "tdbSetSceneNodeProperty(box, \"Nope\", 1); print(show(tdbGetSceneNodeProperty(box, \"Position\")));",
			{"Property does not exist: Nope", "vector (1, 2, 3)"}},
		SApiCase{Box + "tdbSetSceneNodeProperty(box, \"Position\", 1, 2);", {"Could not set property, wrong amount of parameters."}},
		SApiCase{Box + "tdbSetSceneNodeProperty(box, \"Position\");", {"Could not set property, wrong amount of parameters."}},
		SApiCase{"tdbSetSceneNodeProperty(tdbGetRootSceneNode, \"Name\", \"x\");",
			{"Could not set property, provided scene node is invalid."}}));

// Negative and fractional coordinates are stored as given. Two coordinates give the setter's count
// text, and the integer 0 is not a node.
INSTANTIATE_TEST_SUITE_P(SetSceneNodePositionWithoutCollision, PropertyApiTest,
	::testing::Values(SApiCase{Box + "tdbSetSceneNodePositionWithoutCollision(box, -1, 0.5, 2); print(show(tdbGetSceneNodeProperty(box, \"Position\")));",
						  {"vector (-1, 0.5, 2)"}},
		SApiCase{Box + "tdbSetSceneNodePositionWithoutCollision(box, 1, 1);", {"Could not set property, wrong amount of parameters."}},
		SApiCase{"tdbSetSceneNodePositionWithoutCollision(0, 1, 1, 1);", {"Could not set property, provided scene node is invalid."}}));

// box has one material and group has none. A missing argument or null logs a line and answers
// integer 0.
INSTANTIATE_TEST_SUITE_P(GetSceneNodeMaterialCount, PropertyApiTest,
	::testing::Values(SApiCase{Box + "print(show(tdbGetSceneNodeMaterialCount(box)));", {"integer 1"}},
		SApiCase{"print(show(tdbGetSceneNodeMaterialCount(tdbGetSceneNodeFromName(\"group\"))));", {"integer 0"}},
		SApiCase{"print(show(tdbGetSceneNodeMaterialCount()));",
			{"Could not get material count, wrong amount of parameters.", "integer 0"}},
		SApiCase{"print(show(tdbGetSceneNodeMaterialCount(null)));",
			{"Could not get material count, provided scene node is invalid.", "integer 0"}}));

// Material 0 of box has lighting off, the solid type, white diffuse as 0–255 components and
// shininess 0. Index 1 is past its only material and -1 is below zero, so both are refused with
// false.
INSTANTIATE_TEST_SUITE_P(GetSceneNodeMaterialProperty, PropertyApiTest,
	::testing::Values(SApiCase{Box + "print(show(tdbGetSceneNodeMaterialProperty(box, 0, \"Lighting\")));", {"bool false"}},
		SApiCase{Box + "print(show(tdbGetSceneNodeMaterialProperty(box, 0, \"Type\")));", {"string solid"}},
		SApiCase{Box + "print(show(tdbGetSceneNodeMaterialProperty(box, 0, \"Diffuse\")));", {"vector (255, 255, 255)"}},
		SApiCase{Box + "print(show(tdbGetSceneNodeMaterialProperty(box, 0, \"Shininess\")));", {"float 0"}},
		SApiCase{Box + "print(show(tdbGetSceneNodeMaterialProperty(box, 0, \"Nope\")));", {"Property does not exist: Nope", "bool false"}},
		SApiCase{Box + "print(show(tdbGetSceneNodeMaterialProperty(box, 1, \"Type\")));",
			{"Could not get material property, invalid material index.", "bool false"}},
		SApiCase{Box + "print(show(tdbGetSceneNodeMaterialProperty(box, -1, \"Type\")));",
			{"Could not get material property, invalid material index.", "bool false"}},
		SApiCase{Box + "print(show(tdbGetSceneNodeMaterialProperty(box, 0)));",
			{"Could not get material property, wrong amount of parameters.", "bool false"}},
		SApiCase{"print(show(tdbGetSceneNodeMaterialProperty(1, 0, \"Type\")));",
			{"Could not get material property, provided scene node is invalid.", "bool false"}}));

// An unknown material property is set without any log line, unlike the node setter, so "quiet" is
// the only output. Index 3 is out of range, and the string "box" is not a node handle.
INSTANTIATE_TEST_SUITE_P(SetSceneNodeMaterialProperty, PropertyApiTest,
	::testing::Values(SApiCase{Box + "tdbSetSceneNodeMaterialProperty(box, 0, \"Lighting\", true);\n"
									 "print(show(tdbGetSceneNodeMaterialProperty(box, 0, \"Lighting\")));",
						  {"bool true"}},
		SApiCase{Box + "tdbSetSceneNodeMaterialProperty(box, 0, \"Shininess\", 2.5);\n"
					   "print(show(tdbGetSceneNodeMaterialProperty(box, 0, \"Shininess\")));",
			{"float 2.5"}},
		SApiCase{Box + "tdbSetSceneNodeMaterialProperty(box, 0, \"Nope\", 1); print(\"quiet\");", {"quiet"}},
		SApiCase{Box + "tdbSetSceneNodeMaterialProperty(box, 3, \"Lighting\", true);",
			{"Could not set material property, invalid material index."}},
		SApiCase{Box + "tdbSetSceneNodeMaterialProperty(box, 0, \"Lighting\");",
			{"Could not set material property, wrong amount of parameters."}},
		SApiCase{"tdbSetSceneNodeMaterialProperty(\"box\", 0, \"Lighting\", true);",
			{"Could not set material property, provided scene node is invalid."}}));

// Zero arguments or two arguments are count errors and return false.
INSTANTIATE_TEST_SUITE_P(LoadTexture, PropertyApiTest,
	::testing::Values(SApiCase{"print(show(tdbLoadTexture()));", {"Could not load texture, wrong amount of parameters.", "bool false"}},
		SApiCase{"print(show(tdbLoadTexture(\"a\", \"b\")));", {"Could not load texture, wrong amount of parameters.", "bool false"}}));

TEST_F(CScriptApiTest, LoadTextureLoadsIntoTheCacheAndAnswersWhetherATextureResulted)
{
	// A 2×2 TGA is written to disk, and it must not be in the driver's texture cache before the
	// script loads it.
	const std::string path = Directory.write("red.tga", tandril::test::CVornFixtures::tga(2, 2, 0xFF0000));
	video::IVideoDriver* driver = Player->getDevice()->getVideoDriver();
	EXPECT_EQ(driver->findTexture(path.c_str()), nullptr);
	// Loading by path answers true and leaves the texture findable in the cache under that same
	// path.
	linesOf("print(show(tdbLoadTexture(\"" + path + "\")));");
	EXPECT_EQ(lastLine(), "bool true");
	EXPECT_NE(driver->findTexture(path.c_str()), nullptr);
	// A path to no file answers false.
	linesOf("print(show(tdbLoadTexture(\"" + Directory.file("missing.tga") + "\")));");
	EXPECT_EQ(lastLine(), "bool false");
}

//! Pushes the attribute named by the script's argument from Kinds.
io::IAttributes* Kinds = nullptr;
// pushKind is a plain native, so it reaches the attribute set through the global Kinds. The test
// below sets Kinds and clears it again.
int pushKind(SQVM* vm)
{
	CSquirrelScriptEngine* engine = CSquirrelScriptEngine::fromVM(vm);
	// getParameters returns a set that this native must drop, which it does once the name has been
	// read.
	io::IAttributes* arguments = engine->getParameters(vm);
	const core::stringc name = arguments->getAttributeAsString(0);
	arguments->drop();
	// If push reports failure, the native returns 0 and the script gets null. Returning 1 tells
	// Squirrel that one value was pushed.
	if (!tandril::CScriptAttributeResult::push(*engine, *Kinds, name.c_str()))
		return 0;
	return 1;
}

TEST_F(CScriptApiTest, EveryAttributeKindHasItsScriptFormOrNone)
{
	// The set holds one attribute of each kind, named after that kind.
	Kinds = Player->getDevice()->getFileSystem()->createEmptyAttributes(Player->getDevice()->getVideoDriver());
	// The enum literals end with nullptr, which marks the end of the list for addEnum.
	const c8* const literals[] = {"low", "high", nullptr};
	Kinds->addInt("int", -3);
	Kinds->addFloat("float", 0.25f);
	Kinds->addString("string", "text");
	Kinds->addBool("bool", true);
	Kinds->addEnum("enum", "high", literals);
	// SColor takes alpha first, so red, green and blue are 10, 20 and 30.
	Kinds->addColor("color", video::SColor(255, 10, 20, 30));
	// SColorf takes alpha last, so its colour is (0.5, 0.25, 1).
	Kinds->addColorf("colorf", video::SColorf(0.5f, 0.25f, 1.f, 1.f));
	Kinds->addVector3d("vector", core::vector3df(1, -2, 3));
	Kinds->addTexture("texture", nullptr);
	Kinds->addRect("rect", core::rect<s32>(1, 2, 3, 4));
	Kinds->addMatrix("matrix", core::matrix4());
	Kinds->addPosition2d("position", core::position2di(1, 2));
	Player->getScriptEngine()->registerFunction(pushKind, "kind");
	// An enum shows as its literal string, and both colour kinds show as vectors of red, green and
	// blue without alpha. A null texture becomes the string "0". Rect, matrix and 2D position have
	// no script form and give null.
	const std::vector<std::pair<std::string, std::string>> expected = {{"int", "integer -3"}, {"float", "float 0.25"},
		{"string", "string text"}, {"bool", "bool true"}, {"enum", "string high"},
		{"color", "vector (10, 20, 30)"}, {"colorf", "vector (0.5, 0.25, 1)"}, {"vector", "vector (1, -2, 3)"},
		{"texture", "string 0"}, {"rect", "null"}, {"matrix", "null"}, {"position", "null"}};
	for (const auto& [name, shown] : expected)
		EXPECT_EQ(linesOf("print(show(kind(\"" + name + "\")));"), std::vector<std::string>{shown}) << name;
	// An unknown name logs a line and the script gets null.
	EXPECT_EQ(linesOf("print(show(kind(\"nothing\")));"), (std::vector<std::string>{"Property does not exist: nothing", "null"}));
	// The set is dropped and Kinds reset, so pushKind no longer points at it.
	Kinds->drop();
	Kinds = nullptr;
}

} // namespace
