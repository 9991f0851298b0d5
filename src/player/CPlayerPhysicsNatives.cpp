/*
 * Script natives that give the current scene rigid-body physics. tdxCreatePhysics puts a
 * CPhysicsSceneAnimator on the root node, holding a CODEPhysicsSimulation over the scene's
 * collision world. The other natives find that animator through CPhysicsSceneAnimator::of, so they
 * fail until it exists. tdxAddPhysicsBody creates a body and binds a node to it, and the force,
 * impulse, position and velocity natives then reach that body through its node. Each failure logs
 * a single line and returns false or no value.
 */
#include "player/CPlayerPhysicsNatives.h"

#include "physics/CODEPhysicsSimulation.h"
#include "physics/CPhysicsSceneAnimator.h"
#include "physics/EBodyKind.h"
#include "physics/IBody.h"
#include "player/CPlayer.h"
#include "player/CPlayerScriptNatives.h"
#include "script/CScriptNativeCall.h"

#include <irrlicht.h>


using namespace irr;

namespace tandril
{

namespace
{

// A name's position in this list is the kind number bodyKindOf returns for it, so the order must
// follow the kinds from EBK_SPHERE to EBK_CHARACTER.
const c8* const BodyKindNames[] = {"sphere", "box", "cylinder", "capsule", "character"};

scene::ISceneManager* currentManager(const CScriptNativeCall& call)
{
	CPlayer* player = CPlayerScriptNatives::playerOf(call);
	return player ? player->getCurrentSceneManager() : nullptr;
}

int pushBool(CScriptNativeCall& call, bool value)
{
	call.engine()->pushBool(value);
	return 1;
}

int pushVector(CScriptNativeCall& call, const core::vector3df& v)
{
	return call.engine()->pushVector3d(v.X, v.Y, v.Z);
}

//! The body kind named by a script argument: a name of BodyKindNames
//! (any letter case) or its number; -1 for anything else.
s32 bodyKindOf(CScriptNativeCall& call, u32 index)
{
	// A string is matched by name ignoring case, so "Box" gives 1. Anything else is read as an
	// integer and kept only inside EBK_SPHERE to EBK_CHARACTER; an unknown name or an out-of-range
	// number gives -1.
	if (call.arguments().getKind(index) == io::EAT_STRING)
	{
		const core::stringc name = call.arguments().getText(index);
		for (s32 kind = 0; kind < s32(sizeof(BodyKindNames) / sizeof(BodyKindNames[0])); ++kind)
			if (name.equals_ignore_case(BodyKindNames[kind]))
				return kind;
		return -1;
	}
	const s32 kind = call.arguments().getInt(index);
	return kind >= EBK_SPHERE && kind <= EBK_CHARACTER ? kind : -1;
}

//! The body of the node argument 0 in the current scene's simulation, or
//! null after logging why not ("Could not " + what + ...).
IBody* bodyArgument(CScriptNativeCall& call, u32 expected, const c8* what)
{
	scene::ISceneManager* manager = currentManager(call);
	const core::stringc prefix = core::stringc("Could not ") + what;
	// Checks run in a fixed order: argument count, then physics, then node and body. Only the
	// first failure is logged; with what "apply physics force" and one argument, the line reads
	// "Could not apply physics force, wrong amount of parameters."
	if (call.count() != expected)
	{
		call.log((prefix + ", wrong amount of parameters.").c_str());
		return nullptr;
	}
	CPhysicsSceneAnimator* physics = CPhysicsSceneAnimator::of(manager);
	if (!physics)
	{
		call.log((prefix + ", the scene has no physics; call tdxCreatePhysics first.").c_str());
		return nullptr;
	}
	scene::ISceneNode* node = call.node(manager, 0);
	// A node that exists but was never bound by tdxAddPhysicsBody has no body, and gets the same
	// log line as a missing node.
	IBody* body = node ? physics->getBody(node) : nullptr;
	if (!body)
		call.log((prefix + ", provided scene node has no physics body.").c_str());
	return body;
}

int createPhysics(SQVM* vm)
{
	CScriptNativeCall call(vm);
	CPlayer* player = CPlayerScriptNatives::playerOf(call);
	scene::ISceneManager* manager = currentManager(call);
	if (!call.engine())
		return 0;
	// Unlike the natives that need a body, this pushes false rather than no value when there is no
	// current scene.
	if (!player || !manager)
	{
		call.log("Could not create physics, there is no current scene.");
		return pushBool(call, false);
	}
	// A new simulation replaces the scene's old one and its bodies.
	scene::ISceneNode* root = manager->getRootSceneNode();
	// Irrlicht's removeAnimator releases the root node's reference to the old animator.
	if (CPhysicsSceneAnimator* old = CPhysicsSceneAnimator::of(manager))
		root->removeAnimator(old);
	CODEPhysicsSimulation* simulation = new CODEPhysicsSimulation(player->getDevice(), player->getClock());
	// The collision world is read once, here, so the simulation uses the world that is current
	// when it is created.
	simulation->setWorld(player->getCurrentCollisionWorld());
	CPhysicsSceneAnimator* physics = new CPhysicsSceneAnimator(simulation);
	simulation->drop();
	// addAnimator grabs the animator, so after the drop below, the root node's reference is the
	// one that keeps it alive.
	root->addAnimator(physics);
	physics->drop();
	return pushBool(call, true);
}

int addPhysicsBody(SQVM* vm)
{
	CScriptNativeCall call(vm);
	if (!call.engine())
		return 0;
	scene::ISceneManager* manager = currentManager(call);
	// The arguments are node, body kind, size vector and density float; exactly four are required.
	if (call.count() != 4)
	{
		call.log("Could not add physics body, wrong amount of parameters.");
		return pushBool(call, false);
	}
	CPhysicsSceneAnimator* physics = CPhysicsSceneAnimator::of(manager);
	if (!physics)
	{
		call.log("Could not add physics body, the scene has no physics; call tdxCreatePhysics first.");
		return pushBool(call, false);
	}
	scene::ISceneNode* node = call.node(manager, 0);
	if (!node)
	{
		call.log("Could not add physics body, provided scene node is invalid.");
		return pushBool(call, false);
	}
	const s32 kind = bodyKindOf(call, 1);
	if (kind < 0)
	{
		call.log("Could not add physics body, unknown body kind.", "sphere, box, cylinder, capsule or character");
		return pushBool(call, false);
	}
	// This brings the absolute transform up to date, so a node moved since the last scene update
	// starts its body where it now stands.
	node->updateAbsolutePosition();
	// The simulation refuses bad sizes, densities and too many bodies with its own log line.
	IBody* body = physics->getSimulation()->addBody(kind, node->getAbsolutePosition(), node->getRotation(),
		call.arguments().getVector(2), call.arguments().getFloat(3));
	if (!body)
		return pushBool(call, false);
	// From here on, the node follows the body as the animator steps the simulation.
	physics->bind(node, body);
	return pushBool(call, true);
}

int applyPhysicsForce(SQVM* vm)
{
	CScriptNativeCall call(vm);
	if (!call.engine())
		return 0;
	// This needs the node and a force vector. The pushed result is true only when the force
	// reached a body.
	IBody* body = bodyArgument(call, 2, "apply physics force");
	if (body)
		body->addForce(call.arguments().getVector(1));
	return pushBool(call, body != nullptr);
}

int applyPhysicsImpulse(SQVM* vm)
{
	CScriptNativeCall call(vm);
	if (!call.engine())
		return 0;
	IBody* body = bodyArgument(call, 2, "apply physics impulse");
	if (body)
		body->addImpulse(call.arguments().getVector(1));
	return pushBool(call, body != nullptr);
}

int getPhysicsPosition(SQVM* vm)
{
	CScriptNativeCall call(vm);
	if (!call.engine())
		return 0;
	IBody* body = bodyArgument(call, 1, "get physics position");
	// A missing body gives no value rather than false, after its log line.
	return body ? pushVector(call, body->getPosition()) : 0;
}

int getPhysicsVelocity(SQVM* vm)
{
	CScriptNativeCall call(vm);
	if (!call.engine())
		return 0;
	IBody* body = bodyArgument(call, 1, "get physics velocity");
	return body ? pushVector(call, body->getVelocity()) : 0;
}

int castPhysicsRay(SQVM* vm)
{
	CScriptNativeCall call(vm);
	if (!call.engine())
		return 0;
	// The two arguments are vectors, passed in order to getCollisionPointWithWorld as the ray's
	// two ends.
	if (call.count() != 2)
	{
		call.log("Could not cast physics ray, wrong amount of parameters.");
		return 0;
	}
	CPhysicsSceneAnimator* physics = CPhysicsSceneAnimator::of(currentManager(call));
	if (!physics)
	{
		call.log("Could not cast physics ray, the scene has no physics; call tdxCreatePhysics first.");
		return 0;
	}
	core::vector3df point;
	// A ray that hits nothing returns no value and, unlike the other failures, logs nothing.
	if (!physics->getSimulation()->getCollisionPointWithWorld(call.arguments().getVector(0),
			call.arguments().getVector(1), point))
		return 0;
	return pushVector(call, point);
}

} // namespace

// These functions are registered with the tdx prefix, apart from the tdb natives of the other
// groups.
void CPlayerPhysicsNatives::registerOn(IScriptEngine& engine)
{
	engine.registerFunction(createPhysics, "tdxCreatePhysics");
	engine.registerFunction(addPhysicsBody, "tdxAddPhysicsBody");
	engine.registerFunction(applyPhysicsForce, "tdxApplyPhysicsForce");
	engine.registerFunction(applyPhysicsImpulse, "tdxApplyPhysicsImpulse");
	engine.registerFunction(getPhysicsPosition, "tdxGetPhysicsPosition");
	engine.registerFunction(getPhysicsVelocity, "tdxGetPhysicsVelocity");
	engine.registerFunction(castPhysicsRay, "tdxCastPhysicsRay");
}

} // namespace tandril
