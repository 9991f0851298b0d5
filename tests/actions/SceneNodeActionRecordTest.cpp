// The scene-node actions as records: payloads read from hand-assembled
// bytes and written back byte for byte, the animated flag's rule, clones,
// and the authoring tool's attributes.
#include "actions/CTDActionChangeSceneNodePosition.h"
#include "actions/CTDActionChangeSceneNodeRotation.h"
#include "actions/CTDActionChangeSceneNodeScale.h"
#include "actions/CTDActionChangeSceneNodeTexture.h"
#include "actions/CTDActionHandler.h"
#include "actions/CTDActionMakeSceneNodeInvisible.h"
#include "actions/CTDActionSetActiveCamera.h"
#include "actions/CTDActionSetCameraTarget.h"
#include "actions/CTDActionSetSceneNodeAnimation.h"
#include "actions/ETDActionType.h"
#include "format/CVornDeserializer.h"
#include "format/CVornSerializer.h"
#include "format/CVornTypeRegistry.h"
#include "nodes/CVornAnimatedMeshSceneNode.h"
#include "scene/CVornSkinnedMesh.h"
#include "support/CByteBuilder.h"
#include "support/CNullDeviceTest.h"
#include "support/CRegisteredTypes.h"
#include "support/CSceneNodeActionPayloads.h"

#include <irrlicht.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace irr;
using namespace tandril;
using namespace tandril::test;
using P = CSceneNodeActionPayloads;
using F = CVornFixtures;
using Bytes = CVornFixtures::Bytes;

namespace
{

// Fixture that reads action lists and writes single action chunks for byte comparison.
class SceneNodeActionRecordTest : public CNullDeviceTest
{
protected:
	// Drops whatever list the last read left.
	void TearDown() override
	{
		if (List)
			List->drop();
		CNullDeviceTest::TearDown();
	}

	//! Reads a list holding the given action chunks; the list must be read
	//! to its last byte.
	void read(const std::vector<Bytes>& actions)
	{
		// Wraps the action chunks, each a chunk 30, in the list chunk 29.
		const Bytes bytes = F::chunk(29, F::join(actions));
		io::IReadFile* file = createReadFile(bytes);
		// On the stack, so it is gone when read returns; the list keeps no use of it after
		// readContent.
		CVornDeserializer reader(file, Device, nullptr);
		reader.setTypes(&registeredTypes());
		// Unlike a plain reassignment, this drops the previous list, so a test may call read more
		// than once.
		if (List)
			List->drop();
		List = new CTDActionHandler(nullptr, nullptr);
		List->readContent(&reader);
		// A list read short or long fails here.
		EXPECT_EQ(reader.getFile()->getPos(), long(bytes.size()));
		file->drop();
	}

	//! The chunk of one action as a list writes it.
	static Bytes written(const ITDAction* action)
	{
		// Writes chunk 30 with the type number before the content, the same shape each action has
		// inside a list, so the result compares directly with the payload builders.
		CVornSerializer writer;
		writer.beginChunk(30);
		writer.writeInt(action->getType());
		action->writeContent(&writer);
		writer.endChunk();
		EXPECT_FALSE(writer.hasFailed());
		return writer.getBuffer();
	}

	template <typename T>
	T* only()
	{
		// A wrong count is reported and gives nullptr rather than an action.
		EXPECT_EQ(List->getActionCount(), 1);
		// Also nullptr when the only action is not a T.
		return List->getActionCount() == 1 ? dynamic_cast<T*>(List->getAction(0)) : nullptr;
	}

	CTDActionHandler* List = nullptr;
};

// Compares each component with a float tolerance instead of exact vector equality.
void expectVector(const core::vector3df& actual, const core::vector3df& expected)
{
	EXPECT_FLOAT_EQ(actual.X, expected.X);
	EXPECT_FLOAT_EQ(actual.Y, expected.Y);
	EXPECT_FLOAT_EQ(actual.Z, expected.Z);
}

TEST_F(SceneNodeActionRecordTest, EveryPayloadIsReadFromItsFieldTableAndWrittenBackAsItWas)
{
	// Eight actions of seven kinds; the last is a position payload whose final argument true makes
	// it the camera-target type.
	const std::vector<Bytes> chunks = {
		P::visibility(1, 12, false),
		P::position(3, 13, true, {1.5f, -2.f, 10.f}, true, 14, 250),
		P::rotation(1, 15, false, {0.f, 90.f, -45.f}, 2000),
		P::scale(1, 16, true, {2.f, 3.f, 0.5f}),
		P::texture(7, 17, false, ""),
		P::animation(18, true, true, "Walk"),
		P::activeCamera(19),
		P::position(2, 20, false, {0.f, 1.f, 0.f}, false, 21, P::NotAnimated, true),
	};
	// A single list, so each chunk must be read exactly or every later action fails.
	read(chunks);
	ASSERT_EQ(List->getActionCount(), 8);

	auto* visibility = dynamic_cast<CTDActionMakeSceneNodeInvisible*>(List->getAction(0));
	ASSERT_NE(visibility, nullptr);
	EXPECT_EQ(visibility->VisibilityChange, 1);
	EXPECT_EQ(visibility->Target.Id, 12);
	EXPECT_FALSE(visibility->Target.UseCurrentNode);

	auto* position = dynamic_cast<CTDActionChangeSceneNodePosition*>(List->getAction(1));
	ASSERT_NE(position, nullptr);
	EXPECT_EQ(position->getType(), ETAT_CHANGE_SCENE_NODE_POSITION);
	// Fields follow the builder's arguments: mode 3, target 13 with its flag, the vector, the
	// relative flag and id 14, then time 250, which makes the move animated.
	EXPECT_EQ(position->PositionMode, 3);
	EXPECT_EQ(position->Target.Id, 13);
	EXPECT_TRUE(position->Target.UseCurrentNode);
	expectVector(position->Vector, {1.5f, -2.f, 10.f});
	EXPECT_TRUE(position->Relative.UseCurrentNode);
	EXPECT_EQ(position->Relative.Id, 14);
	EXPECT_TRUE(position->MoveAnimated);
	EXPECT_EQ(position->TimeMs, 250);

	auto* rotation = dynamic_cast<CTDActionChangeSceneNodeRotation*>(List->getAction(2));
	ASSERT_NE(rotation, nullptr);
	EXPECT_EQ(rotation->RotationMode, 1);
	EXPECT_EQ(rotation->Target.Id, 15);
	expectVector(rotation->Vector, {0.f, 90.f, -45.f});
	// Giving a time of 2000 marks the rotation as animated.
	EXPECT_TRUE(rotation->RotateAnimated);
	EXPECT_EQ(rotation->TimeMs, 2000);

	auto* scale = dynamic_cast<CTDActionChangeSceneNodeScale*>(List->getAction(3));
	ASSERT_NE(scale, nullptr);
	EXPECT_EQ(scale->ScaleMode, 1);
	EXPECT_EQ(scale->Target.Id, 16);
	EXPECT_TRUE(scale->Target.UseCurrentNode);
	expectVector(scale->Vector, {2.f, 3.f, 0.5f});

	auto* texture = dynamic_cast<CTDActionChangeSceneNodeTexture*>(List->getAction(4));
	ASSERT_NE(texture, nullptr);
	EXPECT_EQ(texture->Mode, 7);
	EXPECT_EQ(texture->Target.Id, 17);
	// An empty texture name loads no texture.
	EXPECT_EQ(texture->getTexture(), nullptr);

	auto* animation = dynamic_cast<CTDActionSetSceneNodeAnimation*>(List->getAction(5));
	ASSERT_NE(animation, nullptr);
	EXPECT_EQ(animation->Target.Id, 18);
	EXPECT_TRUE(animation->Target.UseCurrentNode);
	EXPECT_TRUE(animation->Loop);
	EXPECT_EQ(animation->AnimationName, "Walk");

	auto* camera = dynamic_cast<CTDActionSetActiveCamera*>(List->getAction(6));
	ASSERT_NE(camera, nullptr);
	EXPECT_EQ(camera->CameraId, 19);

	auto* aim = dynamic_cast<CTDActionSetCameraTarget*>(List->getAction(7));
	ASSERT_NE(aim, nullptr);
	EXPECT_EQ(aim->getType(), ETAT_SET_CAMERA_TARGET);
	EXPECT_EQ(aim->PositionMode, 2);
	EXPECT_EQ(aim->Relative.Id, 21);
	EXPECT_FALSE(aim->MoveAnimated);
	// Not animated, so no time was stored and the default 1000 stays.
	EXPECT_EQ(aim->TimeMs, 1000);

	for (s32 i = 0; i < List->getActionCount(); ++i)
	{
		SCOPED_TRACE(i);
		// Each action's rewritten chunk must equal the chunk it was read from.
		EXPECT_EQ(written(List->getAction(i)), chunks[size_t(i)]);
	}
}

TEST_F(SceneNodeActionRecordTest, DefaultsAreTheFieldTablesDefaults)
{
	const CVornTypeRegistry& types = registeredTypes();
	// A default creation context, so only the type picks the action.
	const SVornCreation creation;
	// Creates an action as the registry would while loading, with no payload read.
	auto make = [&](ETDActionType type) { return types.create(EVRF_ACTION, u32(type), creation); };

	IReferenceCounted* made = make(ETAT_MAKE_SCENE_NODE_INVISIBLE);
	// The invisible action defaults to change 2 on no node.
	EXPECT_EQ(written(dynamic_cast<ITDAction*>(made)), P::visibility(2, -1, false));
	made->drop();
	made = make(ETAT_CHANGE_SCENE_NODE_POSITION);
	EXPECT_EQ(written(dynamic_cast<ITDAction*>(made)), P::position(0, -1, false, {}, false, -1));
	// The time is checked on the field, since an action that is not animated stores no time.
	EXPECT_EQ(dynamic_cast<CTDActionChangeSceneNodePosition*>(made)->TimeMs, 1000);
	made->drop();
	made = make(ETAT_CHANGE_SCENE_NODE_ROTATION);
	EXPECT_EQ(written(dynamic_cast<ITDAction*>(made)), P::rotation(0, -1, false, {}));
	EXPECT_EQ(dynamic_cast<CTDActionChangeSceneNodeRotation*>(made)->TimeMs, 1000);
	made->drop();
	made = make(ETAT_CHANGE_SCENE_NODE_SCALE);
	EXPECT_EQ(written(dynamic_cast<ITDAction*>(made)), P::scale(0, -1, false, {}));
	made->drop();
	made = make(ETAT_CHANGE_SCENE_NODE_TEXTURE);
	EXPECT_EQ(written(dynamic_cast<ITDAction*>(made)), P::texture(0, -1, false, ""));
	made->drop();
	made = make(ETAT_SET_SCENE_NODE_ANIMATION);
	// The animation name defaults to "All".
	EXPECT_EQ(written(dynamic_cast<ITDAction*>(made)), P::animation(-1, false, false, "All"));
	made->drop();
	made = make(ETAT_SET_ACTIVE_CAMERA);
	EXPECT_EQ(written(dynamic_cast<ITDAction*>(made)), P::activeCamera(-1));
	made->drop();
	made = make(ETAT_SET_CAMERA_TARGET);
	// The camera target is the position layout with the same defaults.
	EXPECT_EQ(written(dynamic_cast<ITDAction*>(made)), P::position(0, -1, false, {}, false, -1, P::NotAnimated, true));
	made->drop();
}

TEST_F(SceneNodeActionRecordTest, OnlyBitZeroOfTheAnimatedFlagBringsATime)
{
	// Flag 2 has bit 0 clear: no time follows, and the next action is read
	// from the following bytes.
	CByteBuilder odd;
	// Type 2, read as a rotation action, then mode 1, target 30, flag 0, the vector and the
	// animated flag 2.
	odd.s32(2).s32(1).s32(30).u8(0);
	F::vector3(odd, {1.f, 0.f, 0.f});
	odd.s32(2);
	CByteBuilder three;
	// A position action: mode 1, target 31, flag 0, then the vector.
	three.s32(1).s32(1).s32(31).u8(0);
	F::vector3(three, {0.f, 0.f, 1.f});
	// Relative flag 0 and id -1, then flag 3, whose bit 0 is set, so the s32 400 after it is the
	// time.
	three.u8(0).s32(-1).s32(3).s32(400);
	// The scale chunk comes last so a wrong byte count in the first two would spoil its target id.
	read({F::chunk(30, odd.bytes()), F::chunk(30, three.bytes()), P::scale(0, 32, false, {1, 1, 1})});
	ASSERT_EQ(List->getActionCount(), 3);
	auto* rotation = dynamic_cast<CTDActionChangeSceneNodeRotation*>(List->getAction(0));
	EXPECT_FALSE(rotation->RotateAnimated);
	// Nothing was read into the time, so it keeps 1000.
	EXPECT_EQ(rotation->TimeMs, 1000);
	auto* position = dynamic_cast<CTDActionChangeSceneNodePosition*>(List->getAction(1));
	EXPECT_TRUE(position->MoveAnimated);
	EXPECT_EQ(position->TimeMs, 400);
	EXPECT_EQ(dynamic_cast<CTDActionChangeSceneNodeScale*>(List->getAction(2))->Target.Id, 32);
}

TEST_F(SceneNodeActionRecordTest, ATextureIsFoundByNameAndHeldAndAClonesharesIt)
{
	video::ITexture* stone = Device->getVideoDriver()->addTexture(core::dimension2du(2, 2), "stone.png");
	ASSERT_NE(stone, nullptr);
	// The driver's own cache holds references; counts below are measured against this one.
	const s32 cached = stone->getReferenceCount();
	read({P::texture(0, 40, false, "stone.png")});
	auto* action = only<CTDActionChangeSceneNodeTexture>();
	ASSERT_NE(action, nullptr);
	EXPECT_EQ(action->getTexture(), stone);
	// Loading by name finds the added texture and takes one reference to it.
	EXPECT_EQ(stone->getReferenceCount(), cached + 1);
	EXPECT_EQ(written(action), P::texture(0, 40, false, "stone.png"));

	ITDAction* copy = action->clone();
	EXPECT_EQ(dynamic_cast<CTDActionChangeSceneNodeTexture*>(copy)->getTexture(), stone);
	// The clone takes a second reference of its own.
	EXPECT_EQ(stone->getReferenceCount(), cached + 2);
	List->drop();
	List = nullptr;
	// Dropping the list releases the original's reference only.
	EXPECT_EQ(stone->getReferenceCount(), cached + 1);
	copy->drop();
	EXPECT_EQ(stone->getReferenceCount(), cached);
}

TEST_F(SceneNodeActionRecordTest, ClonesCopyEveryFieldAndAreIndependent)
{
	// Every kind with values different from their defaults, so a field left out of a clone would
	// show.
	read({P::visibility(0, 50, true), P::position(2, 51, false, {1, 2, 3}, true, 52, 700),
		P::rotation(1, 53, true, {4, 5, 6}, 800), P::scale(1, 54, false, {7, 8, 9}),
		P::texture(3, 55, true, ""), P::animation(56, false, true, "Run"), P::activeCamera(57),
		P::position(1, 58, true, {1, 1, 1}, false, 59, 900, true)});
	ASSERT_EQ(List->getActionCount(), 8);
	// Cloning the handler clones each of its actions.
	CTDActionHandler* copy = List->clone();
	ASSERT_EQ(copy->getActionCount(), 8);
	for (s32 i = 0; i < 8; ++i)
	{
		SCOPED_TRACE(i);
		EXPECT_NE(copy->getAction(i), List->getAction(i));
		EXPECT_EQ(copy->getAction(i)->getType(), List->getAction(i)->getType());
		// Same bytes means the same settings in every field.
		EXPECT_EQ(written(copy->getAction(i)), written(List->getAction(i)));
	}
	// Changing the copy leaves the original as it was.
	dynamic_cast<CTDActionChangeSceneNodePosition*>(copy->getAction(1))->Vector.X = 100.f;
	dynamic_cast<CTDActionSetSceneNodeAnimation*>(copy->getAction(5))->AnimationName = "Jump";
	// 1 is still the original's x, so the vector was copied, not shared.
	EXPECT_FLOAT_EQ(dynamic_cast<CTDActionChangeSceneNodePosition*>(List->getAction(1))->Vector.X, 1.f);
	EXPECT_EQ(dynamic_cast<CTDActionSetSceneNodeAnimation*>(List->getAction(5))->AnimationName, "Run");
	copy->drop();
}

TEST_F(SceneNodeActionRecordTest, TruncatedPayloadsLoadNothingHalfAndNeverCrash)
{
	// Three actions with variable-length fields, including a texture name that matches no texture.
	const Bytes whole = F::chunk(29, F::join({P::position(3, 60, false, {1, 2, 3}, false, -1, 500),
		P::texture(0, 61, false, "missing.png"), P::animation(62, false, false, "All")}));
	// Every prefix from zero bytes up to one short of the whole list is read.
	for (size_t length = 0; length < whole.size(); ++length)
	{
		SCOPED_TRACE(length);
		io::IReadFile* file = createReadFile(Bytes(whole.begin(), whole.begin() + long(length)));
		CVornDeserializer reader(file, Device, nullptr);
		reader.setTypes(&registeredTypes());
		CTDActionHandler* list = new CTDActionHandler(nullptr, nullptr);
		list->readContent(&reader);
		// A cut list never yields more than the three actions it held.
		EXPECT_LE(list->getActionCount(), 3);
		CVornSerializer writer;
		list->writeContent(&writer);
		// Writing and cloning a partly read list must still work; the clone is dropped at once.
		list->clone()->drop();
		list->drop();
		file->drop();
	}
}

class SceneNodeActionAttributeTest : public SceneNodeActionRecordTest
{
protected:
	// Box 70 named "box" and camera 71 named "eye" are what the attribute names resolve to.
	void SetUp() override
	{
		SceneNodeActionRecordTest::SetUp();
		Manager = Device->getSceneManager();
		scene::ISceneNode* box = Manager->addCubeSceneNode(1.f, nullptr, 70);
		box->setName("box");
		scene::ISceneNode* camera = Manager->addCameraSceneNode(nullptr, {}, {0, 0, 1}, 71);
		camera->setName("eye");
		// Created with the video driver, so texture attributes can be stored in the set.
		Attributes = Device->getFileSystem()->createEmptyAttributes(Device->getVideoDriver());
	}
	void TearDown() override
	{
		if (Attributes)
			Attributes->drop();
		SceneNodeActionRecordTest::TearDown();
	}

	scene::ISceneManager* Manager = nullptr;
	io::IAttributes* Attributes = nullptr;
};

// Modes 0 and 2 name the vector "Position", 1 and 3 name it "Vector"; only mode 2 shows the
// relative node.
TEST_F(SceneNodeActionAttributeTest, ThePositionVectorIsNamedByTheModeAndTheRelativeNodeShownOnlyInModeTwo)
{
	const struct
	{
		s32 Mode;
		const char* VectorName;
		bool Relative;
	} cases[] = {{0, "Position", false}, {1, "Vector", false}, {2, "Position", true}, {3, "Vector", false}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Mode);
		CTDActionChangeSceneNodePosition action;
		action.PositionMode = c.Mode;
		action.Target.Id = 70;
		action.Relative.Id = 70;
		action.Vector = {1.f, 2.f, 3.f};
		// The same set serves every case, so the previous mode's attributes are cleared first.
		Attributes->clear();
		action.writeAttributes(Attributes, Manager);
		EXPECT_STREQ(Attributes->getAttributeAsEnumeration("Set position type"),
			CTDActionChangeSceneNodePosition::ModeNames[c.Mode]);
		// The target is shown by the node's name, "box" for id 70.
		EXPECT_EQ(Attributes->getAttributeAsString("Change which SceneNode"), "box");
		expectVector(Attributes->getAttributeAsVector3d(c.VectorName), {1.f, 2.f, 3.f});
		EXPECT_EQ(Attributes->existsAttribute("Relative to which SceneNode"), c.Relative);
		// Not animated, so no time is shown.
		EXPECT_FALSE(Attributes->existsAttribute("Time to move (ms)"));

		// The tool reads the attributes back into the action it showed,
		// which knows its nodes by id.
		CTDActionChangeSceneNodePosition back;
		// Preset to 70, because a node name read back only keeps a node that was already chosen.
		back.Target.Id = 70;
		back.Relative.Id = 70;
		back.readAttributes(Attributes, Manager);
		EXPECT_EQ(written(&back), written(&action));
	}
}

TEST_F(SceneNodeActionAttributeTest, ATimeIsShownOnlyWhenAnimatedAndANegativeOneIsStoredAsZero)
{
	CTDActionChangeSceneNodeRotation rotation;
	rotation.RotateAnimated = true;
	rotation.TimeMs = 300;
	rotation.writeAttributes(Attributes, Manager);
	EXPECT_EQ(Attributes->getAttributeAsInt("Time to rotate (ms)"), 300);
	// Any negative time read becomes 0; -40 does here.
	Attributes->setAttribute("Time to rotate (ms)", -40);
	rotation.readAttributes(Attributes, Manager);
	EXPECT_EQ(rotation.TimeMs, 0);

	CTDActionSetCameraTarget aim;
	aim.MoveAnimated = true;
	aim.Target.Id = 71;
	aim.PositionMode = 1;
	aim.writeAttributes(Attributes, Manager);
	// The camera target labels its node as a camera.
	EXPECT_EQ(Attributes->getAttributeAsString("Change which Camera"), "eye");
	// Mode 1 shows the vector under "Vector", as position mode 1 does.
	EXPECT_TRUE(Attributes->existsAttribute("Vector"));
	Attributes->setAttribute("Time to move (ms)", -1);
	aim.readAttributes(Attributes, Manager);
	EXPECT_EQ(aim.TimeMs, 0);
}

TEST_F(SceneNodeActionAttributeTest, TheActiveCameraIsChosenByIdKeptByItsNameAndClearedByAnythingElse)
{
	CTDActionSetActiveCamera action;
	action.CameraId = 71;
	action.writeAttributes(Attributes, Manager);
	EXPECT_EQ(Attributes->getAttributeAsString("New active Camera"), "eye");

	const struct
	{
		const char* Value;
		s32 Expected;
	} cases[] = {{"eye", 71}, {"70", 70}, {"9", -1}, {"<select>", -1}, {"[the current scene node]", -1}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Value);
		// Reset so every case starts from the same choice.
		action.CameraId = 71;
		Attributes->setAttribute("New active Camera", c.Value);
		action.readAttributes(Attributes, Manager);
		EXPECT_EQ(action.CameraId, c.Expected);
	}
}

TEST_F(SceneNodeActionAttributeTest, VisibilityScaleTextureAndAnimationAttributesGoBothWays)
{
	CTDActionMakeSceneNodeInvisible visibility;
	visibility.VisibilityChange = 0;
	visibility.Target.UseCurrentNode = true;
	visibility.writeAttributes(Attributes, Manager);
	// Change 0 is shown as "Make Invisible".
	EXPECT_STREQ(Attributes->getAttributeAsEnumeration("Visibility change type"), "Make Invisible");
	CTDActionMakeSceneNodeInvisible visibilityBack;
	visibilityBack.readAttributes(Attributes, Manager);
	// Reading the shown attributes into a fresh action restores it byte for byte.
	EXPECT_EQ(written(&visibilityBack), written(&visibility));

	Attributes->clear();
	CTDActionChangeSceneNodeScale scale;
	scale.ScaleMode = 1;
	scale.Target.Id = 70;
	scale.Vector = {2.f, 2.f, 2.f};
	scale.writeAttributes(Attributes, Manager);
	// Scale mode 1 is shown as "Scale by the vector".
	EXPECT_STREQ(Attributes->getAttributeAsEnumeration("Set scale type"), "Scale by the vector");
	CTDActionChangeSceneNodeScale scaleBack;
	scaleBack.Target.Id = 70;
	scaleBack.readAttributes(Attributes, Manager);
	EXPECT_EQ(written(&scaleBack), written(&scale));

	Attributes->clear();
	video::ITexture* stone = Device->getVideoDriver()->addTexture(core::dimension2du(2, 2), "slate.png");
	CTDActionChangeSceneNodeTexture texture;
	texture.setTexture(stone);
	texture.writeAttributes(Attributes, Manager);
	// The texture goes out as a texture attribute, not a name.
	EXPECT_EQ(Attributes->getAttributeAsTexture("Texture"), stone);
	CTDActionChangeSceneNodeTexture textureBack;
	textureBack.readAttributes(Attributes, Manager);
	EXPECT_EQ(textureBack.getTexture(), stone);

	Attributes->clear();
	CTDActionSetSceneNodeAnimation animation;
	animation.Target.Id = 70;
	animation.Loop = true;
	animation.AnimationName = "Wave";
	animation.writeAttributes(Attributes, Manager);
	// A box has no animation names: the name is plain text.
	EXPECT_EQ(Attributes->getAttributeType("Animation Name"), io::EAT_STRING);
	CTDActionSetSceneNodeAnimation animationBack;
	animationBack.Target.Id = 70;
	animationBack.readAttributes(Attributes, Manager);
	EXPECT_EQ(written(&animationBack), written(&animation));
}

TEST_F(SceneNodeActionAttributeTest, TheAnimationNameListsTheRangesOfAKnownSkinnedMesh)
{
	scene::ISkinnedMesh* engine = Manager->createSkinnedMesh();
	CVornSkinnedMesh* mesh = new CVornSkinnedMesh(engine);
	engine->drop();
	// One joint with a key at frame 10, so the ranges 0..5 and 5..10 lie within the key's frames.
	mesh->addPositionKey(mesh->addJoint())->frame = 10.f;
	mesh->finalize();
	mesh->addAnimationRange({"walk", 0.f, 5.f, 0.f});
	mesh->addAnimationRange({"run", 5.f, 10.f, 0.f});
	// Id 72 under the root node, so the manager finds it when the action looks up its target.
	CVornAnimatedMeshSceneNode* node =
		new CVornAnimatedMeshSceneNode(mesh, Manager->getRootSceneNode(), Manager, 72, Device->getTimer());
	// The node is used later, after this drop, so it keeps its own reference to the mesh.
	mesh->drop();

	CTDActionSetSceneNodeAnimation action;
	action.Target.Id = 72;
	action.AnimationName = "run";
	action.writeAttributes(Attributes, Manager);
	// A node whose mesh has named ranges turns the name into an enumeration.
	EXPECT_EQ(Attributes->getAttributeType("Animation Name"), io::EAT_ENUM);
	core::array<core::stringc> literals;
	Attributes->getAttributeEnumerationLiteralsOfEnumeration("Animation Name", literals);
	// One literal per range in the order added, with no empty or "<select>" entry.
	ASSERT_EQ(literals.size(), 2u);
	EXPECT_EQ(literals[0], "walk");
	EXPECT_EQ(literals[1], "run");
	EXPECT_STREQ(Attributes->getAttributeAsEnumeration("Animation Name"), "run");
	// Releases the test's reference; the node stays attached to the root.
	node->drop();
}

} // namespace
