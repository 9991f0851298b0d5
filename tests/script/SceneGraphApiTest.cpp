// The scene-graph functions of the script API on a played document: finding,
// walking, typing, cloning and removing nodes, with their failure results
// and log texts for wrong counts, invalid and stale handles.
#include "CScriptApiTest.h"

using tandril::test::CScriptApiTest;
using tandril::test::SApiCase;

namespace
{

// Failed lookups log this same getter text before their own result.
const char Invalid[] = "Could not get property, provided scene node is invalid.";
// This line is logged when a handle belongs to a scene that is not the current one.
const char Stale[] = "Script node handle is not in the current scene";
//! A handle to a node of the other scene, taken while that scene was shown.
const std::string FarHandle = "tdbSwitchToScene(\"Hall\"); local far = tdbGetSceneNodeFromName(\"far\"); tdbSwitchToScene(\"Room\");\n";

class SceneGraphApiTest : public CScriptApiTest
{
};

TEST_P(SceneGraphApiTest, Call)
{
	// Each SApiCase pairs a script with the console lines it must produce.
	check(GetParam());
}

// Lookup by name is exact and case sensitive, so "Box" fails. It finds nested nodes such as lid,
// ignores extra arguments and fails for names that exist only in Hall. A failure prints an invalid
// node, a 0 handle that is not equal to null.
INSTANTIATE_TEST_SUITE_P(GetSceneNodeFromName, SceneGraphApiTest,
	::testing::Values(SApiCase{"print(show(tdbGetSceneNodeFromName(\"box\")));", {"node box"}},
		SApiCase{"print(show(tdbGetSceneNodeFromName(\"lid\")));", {"node lid"}},
		SApiCase{"print(show(tdbGetSceneNodeFromName(\"box\", 1, 2)));", {"node box"}},
		SApiCase{"print(show(tdbGetSceneNodeFromName(\"nothing\")));", {Invalid, "invalid node"}},
		SApiCase{"print(show(tdbGetSceneNodeFromName(\"Box\")));", {Invalid, "invalid node"}},
		SApiCase{"print(show(tdbGetSceneNodeFromName()));", {Invalid, "invalid node"}},
		// A 0 handle is not the script's null.
		SApiCase{"print(tdbGetSceneNodeFromName(\"nothing\") == null);", {"false"}},
		SApiCase{"print(show(tdbGetSceneNodeFromName(\"far\")));", {Invalid, "invalid node"}}));

// The root ignores extra arguments and has three children in the start scene.
INSTANTIATE_TEST_SUITE_P(GetRootSceneNode, SceneGraphApiTest,
	::testing::Values(SApiCase{"print(show(tdbGetRootSceneNode(1, 2)));", {"node root"}},
		SApiCase{"print(tdbGetSceneNodeChildCount(tdbGetRootSceneNode()));", {"3"}}));

// group has two children and a has none. Wrong counts, an unknown name and the integer 5 each
// answer 0. The far handle logs the stale line before the invalid line.
INSTANTIATE_TEST_SUITE_P(GetSceneNodeChildCount, SceneGraphApiTest,
	::testing::Values(SApiCase{"print(show(tdbGetSceneNodeChildCount(tdbGetSceneNodeFromName(\"group\"))));", {"integer 2"}},
		SApiCase{"print(show(tdbGetSceneNodeChildCount(tdbGetSceneNodeFromName(\"a\"))));", {"integer 0"}},
		SApiCase{"print(show(tdbGetSceneNodeChildCount()));",
			{"Could not get child count, wrong amount of parameters.", "integer 0"}},
		SApiCase{"print(show(tdbGetSceneNodeChildCount(tdbGetRootSceneNode(), 1)));",
			{"Could not get child count, wrong amount of parameters.", "integer 0"}},
		SApiCase{"print(show(tdbGetSceneNodeChildCount(tdbGetSceneNodeFromName(\"x\"))));",
			{"Could not get child count, provided scene node is invalid.", "integer 0"}},
		SApiCase{"print(show(tdbGetSceneNodeChildCount(5)));",
			{"Could not get child count, provided scene node is invalid.", "integer 0"}},
		SApiCase{FarHandle + "print(show(tdbGetSceneNodeChildCount(far)));",
			{Stale, "Could not get child count, provided scene node is invalid.", "integer 0"}}));

// The index may be a numeric string. An index equal to the child count (here 2), or -1, is out of
// range. A failure logs its own line, then the getter's invalid text, and returns an invalid node.
INSTANTIATE_TEST_SUITE_P(GetChildSceneNode, SceneGraphApiTest,
	::testing::Values(SApiCase{"print(show(tdbGetChildSceneNode(tdbGetSceneNodeFromName(\"group\"), 0)));", {"node a"}},
		SApiCase{"print(show(tdbGetChildSceneNode(tdbGetSceneNodeFromName(\"group\"), 1)));", {"node b"}},
		SApiCase{"print(show(tdbGetChildSceneNode(tdbGetSceneNodeFromName(\"group\"), \"1\")));", {"node b"}},
		SApiCase{"local g = tdbGetSceneNodeFromName(\"group\"); print(show(tdbGetChildSceneNode(g, tdbGetSceneNodeChildCount(g))));",
			{"Could not get child, provided index is invalid.", Invalid, "invalid node"}},
		SApiCase{"print(show(tdbGetChildSceneNode(tdbGetSceneNodeFromName(\"group\"), -1)));",
			{"Could not get child, provided index is invalid.", Invalid, "invalid node"}},
		SApiCase{"print(show(tdbGetChildSceneNode(tdbGetSceneNodeFromName(\"group\"))));",
			{"Could not get child, wrong amount of parameters.", Invalid, "invalid node"}},
		SApiCase{"print(show(tdbGetChildSceneNode(null, 0)));",
			{"Could not get child, provided scene node is invalid.", Invalid, "invalid node"}}));

// The type tags are fmsh for box, fcam for eye and fdyt for group. A wrong count, or a string in
// place of a handle, returns null.
INSTANTIATE_TEST_SUITE_P(GetSceneNodeType, SceneGraphApiTest,
	::testing::Values(SApiCase{"print(show(tdbGetSceneNodeType(tdbGetSceneNodeFromName(\"box\"))));", {"string fmsh"}},
		SApiCase{"print(show(tdbGetSceneNodeType(tdbGetSceneNodeFromName(\"eye\"))));", {"string fcam"}},
		SApiCase{"print(show(tdbGetSceneNodeType(tdbGetSceneNodeFromName(\"group\"))));", {"string fdyt"}},
		SApiCase{"print(show(tdbGetSceneNodeType()));", {"Could not get scene node type, wrong amount of parameters.", "null"}},
		SApiCase{"print(show(tdbGetSceneNodeType(\"box\")));",
			{"Could not get scene node type, provided scene node is invalid.", "null"}}));

// A clone of a joins group as its third child, index 2, under the same name. Cloning box copies
// its child lid and adds a fourth child to the root. Failed clones return null with no line,
// except the stale far handle.
INSTANTIATE_TEST_SUITE_P(CloneSceneNode, SceneGraphApiTest,
	::testing::Values(SApiCase{"local c = tdbCloneSceneNode(tdbGetSceneNodeFromName(\"a\"));\n"
							   "print(show(c) + \" \" + tdbGetSceneNodeChildCount(tdbGetSceneNodeFromName(\"group\")) + \" \" + "
							   "show(tdbGetChildSceneNode(tdbGetSceneNodeFromName(\"group\"), 2)));",
						  {"node a 3 node a"}},
		SApiCase{"local c = tdbCloneSceneNode(tdbGetSceneNodeFromName(\"box\"));\n"
				 "print(tdbGetSceneNodeChildCount(c) + \" \" + tdbGetSceneNodeChildCount(tdbGetRootSceneNode()));",
			{"1 4"}},
		SApiCase{"print(show(tdbCloneSceneNode()));", {"null"}},
		SApiCase{"print(show(tdbCloneSceneNode(tdbGetSceneNodeFromName(\"x\"))));", {"null"}},
		SApiCase{FarHandle + "print(show(tdbCloneSceneNode(far)));", {Stale, "null"}}));

// Removal returns null and leaves group with one child. Removing the same handle twice logs the
// stale line and then the removal error. Removing box also takes away its child lid, and a 0
// handle is refused.
INSTANTIATE_TEST_SUITE_P(RemoveSceneNode, SceneGraphApiTest,
	::testing::Values(SApiCase{"print(show(tdbRemoveSceneNode(tdbGetSceneNodeFromName(\"a\"))) + \" \" + "
							   "tdbGetSceneNodeChildCount(tdbGetSceneNodeFromName(\"group\")));",
						  {"null 1"}},
		SApiCase{"local a = tdbGetSceneNodeFromName(\"a\"); tdbRemoveSceneNode(a); tdbRemoveSceneNode(a);",
			{Stale, "Could not remove node, provided scene node is invalid."}},
		SApiCase{"tdbRemoveSceneNode(tdbGetSceneNodeFromName(\"box\"));\nprint(show(tdbGetSceneNodeFromName(\"lid\")));",
			{Invalid, "invalid node"}},
		// The root has no parent to leave.
		SApiCase{"tdbRemoveSceneNode(tdbGetRootSceneNode()); print(show(tdbGetSceneNodeFromName(\"box\")));", {"node box"}},
		SApiCase{"tdbRemoveSceneNode();", {"Could not remove node, wrong amount of parameters."}},
		SApiCase{"tdbRemoveSceneNode(tdbGetRootSceneNode(), 1);", {"Could not remove node, wrong amount of parameters."}},
		SApiCase{"tdbRemoveSceneNode(0);", {"Could not remove node, provided scene node is invalid."}}));

} // namespace
