/*
 * Fills a CVornTypeRegistry with one entry per record type of the document format, grouped as
 * shared structure records, scene and metadata types, nodes, behaviours and actions. Each entry
 * pairs a family and an id within it with a name and exactly one of two functions. The other slot
 * is left null. A creation function serves types built as objects, and a field-describing function
 * serves records given as field lists. The function keeps no state of its own and only calls add,
 * once per line, in the order shown.
 */
#include "document/registerVornTypes.h"

#include "actions/CTDActionChangeSceneNodePosition.h"
#include "actions/CTDActionChangeSceneNodeRotation.h"
#include "actions/CTDActionChangeSceneNodeScale.h"
#include "actions/CTDActionChangeSceneNodeTexture.h"
#include "actions/CTDActionExecuteJavaScript.h"
#include "actions/CTDActionHandler.h"
#include "actions/CTDActionIf.h"
#include "actions/CTDActionMakeSceneNodeInvisible.h"
#include "actions/CTDActionOpenWebpage.h"
#include "actions/CTDActionPlaySound.h"
#include "actions/CTDActionQuitApplication.h"
#include "actions/CTDActionRestartBehaviors.h"
#include "actions/CTDActionSetActiveCamera.h"
#include "actions/CTDActionSetCameraTarget.h"
#include "actions/CTDActionSetOrChangeAVariable.h"
#include "actions/CTDActionSetOverlayText.h"
#include "actions/CTDActionSetSceneNodeAnimation.h"
#include "actions/CTDActionStopSound.h"
#include "actions/CTDActionSwitchToScene.h"
#include "actions/ETDActionType.h"
#include "behaviours/CVornAnimatorAnimateTextures.h"
#include "behaviours/CVornAnimatorCameraFPS.h"
#include "behaviours/CVornAnimatorCameraModelViewer.h"
#include "behaviours/CVornAnimatorCollisionResponse.h"
#include "behaviours/CVornAnimatorFlyCircle.h"
#include "behaviours/CVornAnimatorFlyStraight.h"
#include "behaviours/CVornAnimatorFollowPath.h"
#include "behaviours/CVornAnimatorOnClick.h"
#include "behaviours/CVornAnimatorOnCollide.h"
#include "behaviours/CVornAnimatorOnKeyPress.h"
#include "behaviours/CVornAnimatorOnMouseMove.h"
#include "behaviours/CVornAnimatorRotation.h"
#include "behaviours/CVornAnimatorTimer.h"
#include "behaviours/EVornBehaviourType.h"
#include "document/CVorn3DScene.h"
#include "document/CVornDocument.h"
#include "document/CVornPanoramaScene.h"
#include "document/CVornSceneGraphReader.h"
#include "document/SDocumentSettings.h"
#include "format/CVornTypeRegistry.h"
#include "games/CTDActionShoot.h"
#include "games/CVornAnimatorGameAI.h"
#include "nodes/CVorn2DOverlayNode.h"
#include "nodes/CVorn3DSoundSceneNode.h"
#include "nodes/CVornAnimatedMeshSceneNode.h"
#include "nodes/CVornBillboardSceneNode.h"
#include "nodes/CVornCameraSceneNode.h"
#include "nodes/CVornDummyTransformationSceneNode.h"
#include "nodes/CVornHotspotNode.h"
#include "nodes/CVornLightSceneNode.h"
#include "nodes/CVornMeshSceneNode.h"
#include "nodes/CVornMetaDataEntryRoomMesh.h"
#include "nodes/CVornPathSceneNode.h"
#include "nodes/CVornSkyBoxSceneNode.h"
#include "nodes/EVornNodeType.h"

namespace tandril
{

void registerVornTypes(CVornTypeRegistry& r)
{
	// Records shared by others, and the scene types.
	r.add({EVRF_STRUCTURE, EVRS_DOCUMENT, "document", nullptr, &CVornDocument::describeRecord});
	// The settings record is described by SDocumentSettings::describeRecord, whose field order
	// follows the binary reader and writer of that chunk.
	r.add({EVRF_STRUCTURE, EVRS_SETTINGS, "settings", nullptr, &SDocumentSettings::describeRecord});
	// The shared scene base has its own describer, apart from the two concrete scene types
	// registered below it.
	r.add({EVRF_STRUCTURE, EVRS_SCENE_BASE, "scene", nullptr, &CVornScene::describeBaseRecord});
	// The root node, node, material, static mesh and mesh buffer records all take their field
	// lists from static functions of CVornSceneGraphReader.
	r.add({EVRF_STRUCTURE, EVRS_ROOT_NODE_RECORD, "root", nullptr, &CVornSceneGraphReader::describeRootNodeRecord});
	r.add({EVRF_STRUCTURE, EVRS_NODE_RECORD, "node", nullptr, &CVornSceneGraphReader::describeNodeRecord});
	r.add({EVRF_STRUCTURE, EVRS_MATERIAL, "material", nullptr, &CVornSceneGraphReader::describeMaterial});
	r.add({EVRF_STRUCTURE, EVRS_STATIC_MESH, "static mesh", nullptr, &CVornSceneGraphReader::describeStaticMesh});
	r.add({EVRF_STRUCTURE, EVRS_MESH_BUFFER, "mesh buffer", nullptr, &CVornSceneGraphReader::describeMeshBuffer});
	// The action list is the only structure-family entry with a creation function instead of a
	// field list.
	r.add({EVRF_STRUCTURE, EVRS_ACTION_LIST, "action list", &CTDActionHandler::create, nullptr});
	// Scene ids are plain numbers, 0 for the 3d scene and 1 for the panorama, not named constants,
	// so a new scene type must pick an unused number by hand.
	r.add({EVRF_SCENE, 0, "3d", nullptr, &CVorn3DScene::describeRecord});
	r.add({EVRF_SCENE, 1, "panorama", nullptr, &CVornPanoramaScene::describeRecord});
	// The metadata id comes from the entry class's own EntryType constant, not from an enum shared
	// by this list.
	r.add({EVRF_METADATA_ENTRY, CVornMetaDataEntryRoomMesh::EntryType, "RoomMesh", nullptr,
		&CVornMetaDataEntryRoomMesh::describeRecord});

	// Node types, by four-character type id.
	r.add({EVRF_NODE, EVNT_MESH, "fmsh", &CVornMeshSceneNode::create, nullptr});
	// Like the mesh entry above it, every node entry pairs an EVNT_ constant with a four-character
	// name and a creation function. There are eleven in all. The id and the function on one line
	// must name the same type; nothing here checks that pairing.
	r.add({EVRF_NODE, EVNT_SKY_BOX, "fsky", &CVornSkyBoxSceneNode::create, nullptr});
	r.add({EVRF_NODE, EVNT_DUMMY_TRANSFORMATION, "fdyt", &CVornDummyTransformationSceneNode::create, nullptr});
	r.add({EVRF_NODE, EVNT_CAMERA, "fcam", &CVornCameraSceneNode::create, nullptr});
	r.add({EVRF_NODE, EVNT_ANIMATED_MESH, "fanm", &CVornAnimatedMeshSceneNode::create, nullptr});
	r.add({EVRF_NODE, EVNT_2D_OVERLAY, "f2do", &CVorn2DOverlayNode::create, nullptr});
	// The names are used as they stand; this one does not begin with f like the others.
	r.add({EVRF_NODE, EVNT_HOTSPOT, "hspt", &CVornHotspotNode::create, nullptr});
	r.add({EVRF_NODE, EVNT_3D_SOUND, "f3ds", &CVorn3DSoundSceneNode::create, nullptr});
	r.add({EVRF_NODE, EVNT_LIGHT, "flgh", &CVornLightSceneNode::create, nullptr});
	r.add({EVRF_NODE, EVNT_BILLBOARD, "fbll", &CVornBillboardSceneNode::create, nullptr});
	r.add({EVRF_NODE, EVNT_PATH, "fpth", &CVornPathSceneNode::create, nullptr});

	// Behaviour types.
	r.add({EVRF_BEHAVIOUR, EVBT_ON_CLICK, "OnClick", &CVornAnimatorOnClick::create, nullptr});
	// Behaviour names spell out their EVBT_ constant in camel case, starting with OnClick on the
	// line above; every behaviour uses a creation function.
	r.add({EVRF_BEHAVIOUR, EVBT_ON_COLLIDE, "OnCollide", &CVornAnimatorOnCollide::create, nullptr});
	r.add({EVRF_BEHAVIOUR, EVBT_ON_MOUSE_MOVE, "OnMouseMove", &CVornAnimatorOnMouseMove::create, nullptr});
	r.add({EVRF_BEHAVIOUR, EVBT_TIMER, "Timer", &CVornAnimatorTimer::create, nullptr});
	r.add({EVRF_BEHAVIOUR, EVBT_ON_KEY_PRESS, "OnKeyPress", &CVornAnimatorOnKeyPress::create, nullptr});
	r.add({EVRF_BEHAVIOUR, EVBT_ROTATION, "Rotation", &CVornAnimatorRotation::create, nullptr});
	r.add({EVRF_BEHAVIOUR, EVBT_FLY_CIRCLE, "FlyCircle", &CVornAnimatorFlyCircle::create, nullptr});
	r.add({EVRF_BEHAVIOUR, EVBT_FLY_STRAIGHT, "FlyStraight", &CVornAnimatorFlyStraight::create, nullptr});
	r.add({EVRF_BEHAVIOUR, EVBT_FOLLOW_PATH, "FollowPath", &CVornAnimatorFollowPath::create, nullptr});
	r.add({EVRF_BEHAVIOUR, EVBT_ANIMATE_TEXTURES, "AnimateTextures", &CVornAnimatorAnimateTextures::create, nullptr});
	r.add({EVRF_BEHAVIOUR, EVBT_COLLISION_RESPONSE, "CollisionResponse", &CVornAnimatorCollisionResponse::create,
		nullptr});
	// The two camera behaviours are registered in the same family as the event and motion
	// behaviours.
	r.add({EVRF_BEHAVIOUR, EVBT_CAMERA_FPS, "CameraFPS", &CVornAnimatorCameraFPS::create, nullptr});
	r.add({EVRF_BEHAVIOUR, EVBT_CAMERA_MODEL_VIEWER, "CameraModelViewer", &CVornAnimatorCameraModelViewer::create,
		nullptr});
	// GameAI, like Shoot among the actions, comes from the games headers but registers in the same
	// family as the rest.
	r.add({EVRF_BEHAVIOUR, EVBT_GAME_AI, "GameAI", &CVornAnimatorGameAI::create, nullptr});

	// Action types.
	r.add({EVRF_ACTION, ETAT_SET_OR_CHANGE_A_VARIABLE, "SetOrChangeAVariable", &CTDActionSetOrChangeAVariable::create,
		nullptr});
	// Every action entry pairs an ETAT_ constant with a camel-case name and a creation function,
	// starting with SetOrChangeAVariable above.
	r.add({EVRF_ACTION, ETAT_IF, "If", &CTDActionIf::create, nullptr});
	r.add({EVRF_ACTION, ETAT_PLAY_SOUND, "PlaySound", &CTDActionPlaySound::create, nullptr});
	r.add({EVRF_ACTION, ETAT_STOP_SOUND, "StopSound", &CTDActionStopSound::create, nullptr});
	r.add({EVRF_ACTION, ETAT_EXECUTE_JAVA_SCRIPT, "ExecuteJavaScript", &CTDActionExecuteJavaScript::create, nullptr});
	r.add({EVRF_ACTION, ETAT_OPEN_WEBPAGE, "OpenWebpage", &CTDActionOpenWebpage::create, nullptr});
	// Ids and names must stay unique within the action family for a stored id to map to one class.
	r.add({EVRF_ACTION, ETAT_SWITCH_TO_SCENE, "SwitchToScene", &CTDActionSwitchToScene::create, nullptr});
	r.add({EVRF_ACTION, ETAT_QUIT_APPLICATION, "QuitApplication", &CTDActionQuitApplication::create, nullptr});
	r.add({EVRF_ACTION, ETAT_SET_OVERLAY_TEXT, "SetOverlayText", &CTDActionSetOverlayText::create, nullptr});
	r.add({EVRF_ACTION, ETAT_RESTART_BEHAVIORS, "RestartBehaviors", &CTDActionRestartBehaviors::create, nullptr});
	r.add({EVRF_ACTION, ETAT_MAKE_SCENE_NODE_INVISIBLE, "MakeSceneNodeInvisible",
		&CTDActionMakeSceneNodeInvisible::create, nullptr});
	r.add({EVRF_ACTION, ETAT_CHANGE_SCENE_NODE_POSITION, "ChangeSceneNodePosition",
		&CTDActionChangeSceneNodePosition::create, nullptr});
	r.add({EVRF_ACTION, ETAT_CHANGE_SCENE_NODE_ROTATION, "ChangeSceneNodeRotation",
		&CTDActionChangeSceneNodeRotation::create, nullptr});
	r.add({EVRF_ACTION, ETAT_CHANGE_SCENE_NODE_SCALE, "ChangeSceneNodeScale", &CTDActionChangeSceneNodeScale::create,
		nullptr});
	r.add({EVRF_ACTION, ETAT_CHANGE_SCENE_NODE_TEXTURE, "ChangeSceneNodeTexture",
		&CTDActionChangeSceneNodeTexture::create, nullptr});
	r.add({EVRF_ACTION, ETAT_SET_SCENE_NODE_ANIMATION, "SetSceneNodeAnimation",
		&CTDActionSetSceneNodeAnimation::create, nullptr});
	r.add({EVRF_ACTION, ETAT_SET_ACTIVE_CAMERA, "SetActiveCamera", &CTDActionSetActiveCamera::create, nullptr});
	r.add({EVRF_ACTION, ETAT_SET_CAMERA_TARGET, "SetCameraTarget", &CTDActionSetCameraTarget::create, nullptr});
	// The last entry; a new action type is added as one more line in this group.
	r.add({EVRF_ACTION, ETAT_SHOOT, "Shoot", &CTDActionShoot::create, nullptr});
}

} // namespace tandril
