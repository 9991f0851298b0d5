/*
 * Moves a node along a path scene node found by name, taking TimeNeeded virtual milliseconds from
 * the start to the end of the path. animateNode first records a new node and whether it is a
 * camera, then resolves the path by name on each pass. It settles the start time, turns the
 * elapsed time into a path parameter with pathParameter, places the node and, if asked, turns it
 * with look. pathParameter applies the end rule for open paths and switches the camera at most
 * once per pass over the end. Attribute reading and writing use their own names and write some
 * fields only when they apply, while describe covers the record fields in a fixed order.
 */
#include "behaviours/CVornAnimatorFollowPath.h"

#include "behaviours/EVornBehaviourType.h"
#include "format/CVornDeserializer.h"
#include "format/IVornRecordFields.h"
#include "nodes/CVornPathSceneNode.h"
#include "nodes/EVornNodeType.h"
#include "scene/CVornSceneManagerExtension.h"

#include <IAttributes.h>
#include <ICameraSceneNode.h>
#include <ILogger.h>
#include <ISceneManager.h>
#include <IrrlichtDevice.h>

#include <cmath>
#include <new>
#include <string>
#include <vector>

using namespace irr;

namespace tandril
{

namespace
{
// Null-terminated for addEnum. The index of each name is its E_END_ACTION value.
const c8* const EndActionNames[] = {"Start Again", "Stop", "Switch To Camera", nullptr};

//! The names of the nodes of type in manager's scene, for an enumeration
//! attribute; the strings live as long as the nodes keep their names.
std::vector<core::stringc> namesOfType(scene::ISceneManager* manager, u32 type)
{
	std::vector<core::stringc> names;
	core::array<scene::ISceneNode*> nodes;
	manager->getSceneNodesFromType(static_cast<scene::ESCENE_NODE_TYPE>(type), nodes);
	for (u32 i = 0; i < nodes.size(); ++i)
		names.push_back(nodes[i]->getName());
	return names;
}

//! A text attribute, or an enumeration of the names when a scene is known.
void addNameAttribute(io::IAttributes* out, const c8* attribute, const core::stringc& value,
	scene::ISceneManager* manager, u32 type)
{
	if (!manager)
	{
		out->addString(attribute, value.c_str());
		return;
	}
	// names must outlive the addEnum call, because literals point into its strings.
	const std::vector<core::stringc> names = namesOfType(manager, type);
	std::vector<const c8*> literals;
	for (const core::stringc& name : names)
		literals.push_back(name.c_str());
	// addEnum reads the list up to this null entry.
	literals.push_back(nullptr);
	out->addEnum(attribute, value.c_str(), literals.data());
}
} // namespace

CVornAnimatorFollowPath::CVornAnimatorFollowPath(scene::ISceneManager* manager) : CVornAnimator(manager)
{
}

CVornAnimatorFollowPath::~CVornAnimatorFollowPath()
{
	if (Path)
		Path->drop();
}

void CVornAnimatorFollowPath::animateNode(scene::ISceneNode* node, u32 timeMs)
{
	// A TimeNeeded of 0 never moves the node, and the division in pathParameter is never reached.
	if (!node || !SceneManager || TimeNeeded == 0)
		return;
	// The first pass with a node only records it and its camera state, so movement begins on the
	// next pass.
	if (node != Node)
	{
		Node = node;
		NodeIsCamera = static_cast<u32>(node->getType()) == EVNT_CAMERA;
		return;
	}
	resolvePath();
	if (!Path)
		return;

	if (NodeIsCamera && OnlyMoveWhenCameraActive)
	{
		// An inactive camera waits at the path's first point. Inactive makes the flight restart
		// from now once the camera becomes active again.
		if (SceneManager->getActiveCamera() != node)
		{
			if (Path->getPointCount() != 0)
				node->setPosition(Path->getPathPoint(0));
			Inactive = true;
			return;
		}
		if (StartTime == 0 || Inactive)
			StartTime = timeMs;
		Inactive = false;
	}
	// A StartTime of 0 means not yet set. It is taken from the scene's start time when the
	// extension exists, otherwise it stays 0, so time is counted from zero.
	if (StartTime == 0)
	{
		const CVornSceneManagerExtension* extension = CVornSceneManagerExtension::get(SceneManager);
		StartTime = extension ? extension->getSceneStartTime() : 0;
	}

	const f32 f = pathParameter(timeMs);
	const core::vector3df p = Path->getPointOnPath(f, false);
	node->setPosition(p);
	if (LookIntoMovementDirection && Path->getPointCount() != 0)
		look(node, f, p);
}

void CVornAnimatorFollowPath::resolvePath()
{
	if (PathToFollow.empty())
		return;
	scene::ISceneNode* found = SceneManager->getSceneNodeFromName(PathToFollow.c_str());
	// The start time is reset only when a different path node of the path type is found. A name
	// that finds nothing keeps the path already held.
	if (found && static_cast<u32>(found->getType()) == EVNT_PATH && found != Path)
	{
		setPath(static_cast<CVornPathSceneNode*>(found));
		StartTime = 0;
	}
}

void CVornAnimatorFollowPath::setPath(CVornPathSceneNode* path)
{
	if (path)
		path->grab();
	if (Path)
		Path->drop();
	Path = path;
}

f32 CVornAnimatorFollowPath::pathParameter(u32 now)
{
	// For TimeNeeded 5000, TimeDisplacement 1000, StartTime 2000 and now 9500: elapsed 8500 and f
	// = 1.7. Start Again gives 0.7, while Stop and Switch To Camera give 1.
	const u32 elapsed = now + static_cast<u32>(TimeDisplacement) - StartTime;
	f32 f = static_cast<f32>(elapsed) / static_cast<f32>(TimeNeeded);
	// Closed paths get f unclamped, beyond 1. Resetting EndHandled while f ≤ 1 lets the next pass
	// over the end switch the camera again.
	if (f <= 1.f || Path->isClosedCircle())
	{
		EndHandled = false;
		return f;
	}
	switch (WhenEndReached)
	{
	case EEA_START_AGAIN:
		f = std::fmod(f, 1.f);
		break;
	case EEA_STOP:
		f = 1.f;
		break;
	case EEA_SWITCH_TO_CAMERA:
		f = 1.f;
		if (!EndHandled)
			switchCamera();
		EndHandled = true;
		break;
	// An unknown action leaves f above 1.
	default:
		break;
	}
	return f;
}

void CVornAnimatorFollowPath::switchCamera()
{
	// In editor mode the active camera is never changed.
	if (isEditorMode())
		return;
	scene::ISceneNode* camera = SceneManager->getSceneNodeFromName(Camera.c_str());
	// Only a node of the document's camera type is made active.
	if (camera && static_cast<u32>(camera->getType()) == EVNT_CAMERA)
		SceneManager->setActiveCamera(static_cast<scene::ICameraSceneNode*>(camera));
}

void CVornAnimatorFollowPath::look(scene::ISceneNode* node, f32 f, const core::vector3df& p) const
{
	// A point a little further along gives the direction of travel. If the two points coincide,
	// the node keeps its rotation.
	const core::vector3df ahead = Path->getPointOnPath(f + 0.001f, false);
	core::vector3df d = ahead - p;
	if (d.getLength() <= 1e-6f)
		return;
	// A camera's target is put 100 units ahead along the direction of travel.
	d.setLength(100.f);
	if (NodeIsCamera)
	{
		static_cast<scene::ICameraSceneNode*>(node)->setTarget(p + d);
		return;
	}
	core::matrix4 heading;
	heading.setRotationDegrees(d.getHorizontalAngle());
	core::matrix4 additional;
	additional.setRotationDegrees(AdditionalRotation);
	// AdditionalRotation is combined with the heading by multiplying rotation matrices, not by
	// adding Euler angles.
	node->setRotation((heading * additional).getRotationDegrees());
}

scene::ISceneNodeAnimator* CVornAnimatorFollowPath::createClone(scene::ISceneNode*, scene::ISceneManager* newManager)
{
	CVornAnimatorFollowPath* clone = new CVornAnimatorFollowPath(newManager ? newManager : SceneManager);
	clone->TimeNeeded = TimeNeeded;
	clone->LookIntoMovementDirection = LookIntoMovementDirection;
	clone->PathToFollow = PathToFollow;
	clone->OnlyMoveWhenCameraActive = OnlyMoveWhenCameraActive;
	clone->AdditionalRotation = AdditionalRotation;
	clone->WhenEndReached = WhenEndReached;
	clone->Camera = Camera;
	clone->TimeDisplacement = TimeDisplacement;
	// The clone shares the path with its own reference. Node and StartTime start fresh, so the
	// clone sets itself up on its first pass.
	clone->setPath(Path);
	return clone;
}

scene::ESCENE_NODE_ANIMATOR_TYPE CVornAnimatorFollowPath::getType() const
{
	return toAnimatorType(EVBT_FOLLOW_PATH);
}

void CVornAnimatorFollowPath::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	// Each attribute is written only where it applies: the camera switch only for cameras,
	// AdditionalRotation only when a non-camera turns, and the end rule only for open or unknown
	// paths.
	out->addInt("TimeNeeded(ms)", TimeNeeded);
	out->addBool("LookIntoMovementDirection", LookIntoMovementDirection);
	addNameAttribute(out, "PathToFollow", PathToFollow, SceneManager, EVNT_PATH);
	if (NodeIsCamera)
		out->addBool("OnlyMoveWhenCameraActive", OnlyMoveWhenCameraActive);
	if (LookIntoMovementDirection && !NodeIsCamera)
		out->addVector3d("AdditionalRotation", AdditionalRotation);
	if (!(NodeIsCamera && OnlyMoveWhenCameraActive))
		out->addInt("TimeDisplacement", TimeDisplacement);
	if (!Path || !Path->isClosedCircle())
	{
		// A value outside the three actions is shown as Start Again, while the stored value stays
		// as it is.
		const s32 index = WhenEndReached >= EEA_START_AGAIN && WhenEndReached <= EEA_SWITCH_TO_CAMERA ? WhenEndReached : 0;
		out->addEnum("WhenEndReached", EndActionNames[index], EndActionNames);
		if (WhenEndReached == EEA_SWITCH_TO_CAMERA)
			addNameAttribute(out, "Camera", Camera, SceneManager, EVNT_CAMERA);
	}
}

void CVornAnimatorFollowPath::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	// Absent attributes keep their current values, which matches the fields the writer leaves out.
	if (in->existsAttribute("TimeNeeded(ms)"))
		TimeNeeded = in->getAttributeAsInt("TimeNeeded(ms)");
	if (in->existsAttribute("LookIntoMovementDirection"))
		LookIntoMovementDirection = in->getAttributeAsBool("LookIntoMovementDirection");
	if (in->existsAttribute("PathToFollow"))
		PathToFollow = in->getAttributeAsString("PathToFollow");
	if (in->existsAttribute("OnlyMoveWhenCameraActive"))
		OnlyMoveWhenCameraActive = in->getAttributeAsBool("OnlyMoveWhenCameraActive");
	if (in->existsAttribute("AdditionalRotation"))
		AdditionalRotation = in->getAttributeAsVector3d("AdditionalRotation");
	if (in->existsAttribute("TimeDisplacement"))
		TimeDisplacement = in->getAttributeAsInt("TimeDisplacement");
	if (in->existsAttribute("WhenEndReached"))
	{
		const core::stringc name = in->getAttributeAsEnumeration("WhenEndReached");
		// A name that matches no action leaves WhenEndReached unchanged.
		for (s32 i = 0; EndActionNames[i]; ++i)
			if (name == EndActionNames[i])
				WhenEndReached = i;
	}
	if (in->existsAttribute("Camera"))
		Camera = in->getAttributeAsString("Camera");
}

IReferenceCounted* CVornAnimatorFollowPath::create(const SVornCreation& creation)
{
	return new (std::nothrow) CVornAnimatorFollowPath(creation.SceneManager);
}

void CVornAnimatorFollowPath::describe(IVornRecordFields& f)
{
	// The order of these calls is the record's field order.
	TimeNeeded = f.int32("TimeNeeded", TimeNeeded);
	LookIntoMovementDirection = f.bool8("LookIntoMovementDirection", LookIntoMovementDirection);
	PathToFollow = f.string("PathToFollow", PathToFollow);
	OnlyMoveWhenCameraActive = f.bool8("OnlyMoveWhenCameraActive", OnlyMoveWhenCameraActive);
	AdditionalRotation = f.vector3("AdditionalRotation", AdditionalRotation);
	// Stored as a byte but read as a signed one.
	WhenEndReached = static_cast<s8>(f.byte8("WhenEndReached", static_cast<u8>(WhenEndReached)));
	Camera = f.string("Camera", Camera);
	f.reserved();
}

void CVornAnimatorFollowPath::afterRead(CVornDeserializer* reader)
{
	// Only zero or negative times are reported, as a warning, when a reader and logger exist.
	if (TimeNeeded > 0)
		return;
	IrrlichtDevice* device = reader ? reader->getDevice() : nullptr;
	if (!device || !device->getLogger())
		return;
	const std::string line = TimeNeeded == 0
		? "Follow path behaviour with a TimeNeeded of 0: it does not move its node"
		: "Follow path behaviour with the negative TimeNeeded " + std::to_string(TimeNeeded) +
			": its node runs backwards, standing at the start of an open path";
	device->getLogger()->log(line.c_str(), ELL_WARNING);
}

} // namespace tandril
