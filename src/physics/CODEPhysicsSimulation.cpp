/*
 * Runs a rigid-body world on ODE. addBody checks its arguments and creates CODEBody objects in one
 * simple space beside the static world mesh. update turns elapsed clock time into a bounded number
 * of fixed steps. Each step stands characters upright and collides every pair in the space through
 * nearCallback, which makes contact joints with friction chosen per pair; it then quick-steps the
 * world and empties the contact group, so contacts last one step only. The simulation holds a
 * reference to each body it creates and detaches them all before it destroys the ODE world.
 */
#include "physics/CODEPhysicsSimulation.h"

#include "physics/CODEBody.h"
#include "physics/EBodyKind.h"
#include "platform/IClock.h"

#include <ITriangleSelector.h>
#include <IrrlichtDevice.h>

#include <algorithm>
#include <cmath>

using namespace irr;

namespace tandril
{

namespace
{

constexpr dReal Gravity = -10.5;
constexpr dReal StepSize = 0.1;
constexpr u32 MaxStepsPerUpdate = 5;
constexpr int MaxContacts = 30;
constexpr dReal CharacterFloorFriction = 30000;
constexpr dReal BodyBodyFriction = 1000;

bool isFinite(const core::vector3df& v)
{
	return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z);
}

bool isWithin(const core::vector3df& v, f32 limit)
{
	return isFinite(v) && std::fabs(v.X) <= limit && std::fabs(v.Y) <= limit && std::fabs(v.Z) <= limit;
}

bool isSizeInRange(f32 value)
{
	return std::isfinite(value) && value >= CODEPhysicsSimulation::MinSize && value <= CODEPhysicsSimulation::MaxMagnitude;
}

//! Whether the components of size that kind uses are from MinSize to MaxMagnitude.
bool isValidSize(s32 kind, const core::vector3df& size)
{
	// Only the components the kind reads are bounded: a sphere of size (2, 0, 0) passes here,
	// though addBody has already required all three components to be finite.
	switch (kind)
	{
	case EBK_SPHERE:
		return isSizeInRange(size.X);
	case EBK_CAPSULE:
		return isSizeInRange(size.X) && isSizeInRange(size.Y);
	case EBK_CHARACTER:
		return isSizeInRange(size.X) && isSizeInRange(size.Z);
	// Unknown kinds fall through to the box rule, the same shape CODEBody builds for them.
	default:
		return isSizeInRange(size.X) && isSizeInRange(size.Y) && isSizeInRange(size.Z);
	}
}

} // namespace

CODEPhysicsSimulation::CODEPhysicsSimulation(IrrlichtDevice* device, IClock* clock)
	: Device(device), Clock(clock), ODEWorld(dWorldCreate()), Contacts(dJointGroupCreate(0)),
	  Space(dSimpleSpaceCreate(nullptr))
{
	if (Device)
		Device->grab();
	if (Clock)
		Clock->grab();
	// Y is up: gravity pulls along negative Y.
	dWorldSetGravity(ODEWorld, 0, Gravity, 0);
	dWorldSetERP(ODEWorld, 0.2);
	dWorldSetContactSurfaceLayer(ODEWorld, 0.0001);
	dWorldSetContactMaxCorrectingVel(ODEWorld, 10);
	dWorldSetCFM(ODEWorld, 1e-9);
	// The space must not destroy the geometries: bodies and the world mesh own theirs.
	dSpaceSetCleanup(Space, 0);
}

CODEPhysicsSimulation::~CODEPhysicsSimulation()
{
	// A body may outlive the simulation in a holder's hands; it must not keep
	// ODE objects of a world that is gone.
	for (CODEBody* body : Bodies)
	{
		body->detach();
		body->drop();
	}
	// The mesh geometry sits in Space, so it is destroyed before the space; the space does not
	// destroy geometries itself because its cleanup was switched off.
	WorldMesh.clear();
	if (World)
		World->drop();
	dSpaceDestroy(Space);
	dJointGroupDestroy(Contacts);
	// The world goes last, after the bodies and the joints that live in it.
	dWorldDestroy(ODEWorld);
	if (Clock)
		Clock->drop();
	if (Device)
		Device->drop();
}

void CODEPhysicsSimulation::setWorld(scene::ITriangleSelector* world)
{
	// Grabbing before dropping keeps the selector alive when the same one is set again.
	if (world)
		world->grab();
	if (World)
		World->drop();
	World = world;
	// Clearing the flag forces a rebuild even for the same selector; a null selector leaves the
	// mesh empty.
	WorldMeshBuilt = false;
	buildWorldMesh();
}

scene::ITriangleSelector* CODEPhysicsSimulation::getWorld() const
{
	return World;
}

void CODEPhysicsSimulation::updateWorldGeometry(const core::vector3df&, f32)
{
	buildWorldMesh();
}

void CODEPhysicsSimulation::update()
{
	// With no bodies the clock is not read and LastStepTime stays where it was, so the first
	// update after addBody measures from the last step, or from 0.
	if (Bodies.empty())
		return;
	const u32 now = Clock ? Clock->getVirtualTime() : 0;
	// Integer division: at the default 60 steps per second a step is 16 ms, and at 1000 it is 1
	// ms; the rate limit keeps this above 0 for the division below.
	const u32 stepLength = u32(1000 / StepsPerSecond);
	// Unsigned, so a clock that goes back wraps to a large value and yields the five-step cap
	// instead of a negative count.
	const u32 elapsed = now - LastStepTime;
	// A gap of exactly one step length waits for the next update.
	if (elapsed <= stepLength)
		return;
	// At 60 steps per second, 50 ms elapsed gives 50 / 16 = 3 steps, while 500 ms gives 31, capped
	// at 5; the remaining time is dropped because LastStepTime jumps to now.
	u32 steps = std::min(elapsed / stepLength, MaxStepsPerUpdate);
	// The very first step is made alone, however long the clock ran before it.
	if (StepCount == 0)
		steps = std::min(steps, 1u);
	for (u32 i = 0; i < steps; ++i)
	{
		LastStepTime = now;
		// Each step advances ODE by the fixed StepSize, whatever the rate.
		step();
	}
}

IBody* CODEPhysicsSimulation::addBody(s32 kind, const core::vector3df& position, const core::vector3df& rotation,
	const core::vector3df& size, f32 density)
{
	// Checked before the arguments, so a full simulation refuses even a valid body.
	if (Bodies.size() >= MaxBodies)
	{
		warn("Could not add a physics body: at most " + std::to_string(MaxBodies) + " bodies are allowed");
		return nullptr;
	}
	// Rotation is only checked for being finite, not for a bound.
	if (!isWithin(position, MaxMagnitude) || !isFinite(rotation))
	{
		warn("Could not add a physics body: its position or rotation is not a finite number in range");
		return nullptr;
	}
	if (!isFinite(size) || !isValidSize(kind, size) || !isSizeInRange(density))
	{
		warn("Could not add a physics body: its size and density must be numbers from 0.001 to 1000000");
		return nullptr;
	}
	// An unknown kind gets a warning but is still created, as a box.
	if (kind < EBK_SPHERE || kind > EBK_CHARACTER)
		warn("Warning: Creating a box physics body for unknown type " + std::to_string(kind));
	// The reference that new gives belongs to the simulation and is dropped in its destructor; the
	// returned pointer carries none of its own.
	CODEBody* body = new CODEBody(this, ODEWorld, Space, kind, position, rotation, size, density);
	Bodies.push_back(body);
	return body;
}

u32 CODEPhysicsSimulation::getBodyCount() const
{
	return u32(Bodies.size());
}

void CODEPhysicsSimulation::removeBody(IBody*)
{
}

IBody* CODEPhysicsSimulation::getBody(s32 index) const
{
	// Negative indices are tested before the cast to size_t.
	if (index < 0 || std::size_t(index) >= Bodies.size())
		return nullptr;
	return Bodies[std::size_t(index)];
}

s32 CODEPhysicsSimulation::getStepsPerSecond() const
{
	return StepsPerSecond;
}

void CODEPhysicsSimulation::setStepsPerSecond(s32 steps)
{
	// Above 1000 the step length in update would be 0 ms and its division undefined.
	if (steps < 1 || steps > MaxStepsPerSecond)
	{
		warn("Could not set " + std::to_string(steps) + " physics steps per second: it must be 1 to " +
			std::to_string(MaxStepsPerSecond));
		return;
	}
	StepsPerSecond = steps;
}

bool CODEPhysicsSimulation::getCollisionPointWithWorld(const core::vector3df& start, const core::vector3df& end,
	core::vector3df& point) const
{
	// Without a built world there is nothing to hit, so the ends are not checked either.
	if (!WorldMesh.getGeom())
		return false;
	if (!isWithin(start, MaxMagnitude) || !isWithin(end, MaxMagnitude))
	{
		warn("Could not cast a physics ray: its ends are not finite numbers in range");
		return false;
	}
	// Subtracting in double keeps a short segment between large coordinates from rounding to zero
	// length.
	const core::vector3d<f64> direction(f64(end.X) - start.X, f64(end.Y) - start.Y, f64(end.Z) - start.Z);
	const f64 length = direction.getLength();
	// ODE cannot aim a ray without a direction.
	if (length <= 0)
		return false;
	// The ray's length is the segment's, so a hit beyond end is not reported; the ray is made
	// outside any space, so it never joins the simulation's collisions.
	dGeomID ray = dCreateRay(nullptr, length);
	dGeomRaySet(ray, start.X, start.Y, start.Z, direction.X, direction.Y, direction.Z);
	// Closest-hit mode makes the single contact the one nearest to start rather than any one.
	dGeomRaySetClosestHit(ray, 1);
	dContactGeom contact;
	const int hits = dCollide(ray, WorldMesh.getGeom(), 1, &contact, sizeof(dContactGeom));
	// The contact is a local copy, so the ray can be destroyed before the contact is read.
	dGeomDestroy(ray);
	if (hits < 1)
		return false;
	point.set(f32(contact.pos[0]), f32(contact.pos[1]), f32(contact.pos[2]));
	return true;
}

void CODEPhysicsSimulation::warn(const std::string& text) const
{
	if (Device && Device->getLogger())
		Device->getLogger()->log(text.c_str(), ELL_WARNING);
}

void CODEPhysicsSimulation::buildWorldMesh()
{
	// setWorld clears the flag before calling this, so the early return only skips calls from
	// updateWorldGeometry.
	if (WorldMeshBuilt)
		return;
	WorldMeshBuilt = true;
	WorldMesh.build(Space, World, Device ? Device->getLogger() : nullptr);
}

void CODEPhysicsSimulation::step()
{
	// Characters are set upright before the contacts for this step are made.
	for (CODEBody* body : Bodies)
		if (body->getBodyKind() == EBK_CHARACTER)
			body->setUpright();
	// The contacts made here go into Contacts, act in the quick step below and are removed when
	// the group is emptied.
	dSpaceCollide(Space, this, &CODEPhysicsSimulation::nearCallback);
	// The quick step shuffles its constraints with ODE's process-wide random
	// generator; each simulation keeps its own state so that a run repeats.
	dRandSetSeed(RandomSeed);
	dWorldQuickStep(ODEWorld, StepSize);
	RandomSeed = dRandGetSeed();
	dJointGroupEmpty(Contacts);
	++StepCount;
}

void CODEPhysicsSimulation::nearCallback(void* data, dGeomID first, dGeomID second)
{
	static_cast<CODEPhysicsSimulation*>(data)->collide(first, second);
}

void CODEPhysicsSimulation::collide(dGeomID first, dGeomID second)
{
	const dBodyID firstBody = dGeomGetBody(first);
	const dBodyID secondBody = dGeomGetBody(second);
	// The owning CODEBody is read from each ODE body's user data; the world mesh has no body, so
	// its side stays null.
	const auto* firstOwner = firstBody ? static_cast<const CODEBody*>(dBodyGetData(firstBody)) : nullptr;
	const auto* secondOwner = secondBody ? static_cast<const CODEBody*>(dBodyGetData(secondBody)) : nullptr;
	// If either side is a character, the whole pair is treated as a character contact, even
	// against another body.
	const bool character = (firstOwner && firstOwner->getBodyKind() == EBK_CHARACTER) ||
		(secondOwner && secondOwner->getBodyKind() == EBK_CHARACTER);

	dContact contacts[MaxContacts] = {};
	for (dContact& contact : contacts)
	{
		// Mode 0 is plain friction with mu alone, so mu2 is unused; infinite mu, which a
		// non-character body keeps against the world mesh, means no sliding.
		contact.surface.mode = 0;
		contact.surface.mu = dInfinity;
		contact.surface.mu2 = 0;
	}
	// ODE writes each contact's geometry into the geom field of consecutive dContact entries,
	// stepping by sizeof(dContact).
	const int count = dCollide(first, second, MaxContacts, &contacts[0].geom, sizeof(dContact));
	for (int i = 0; i < count; ++i)
	{
		dContact& contact = contacts[i];
		if (character)
		{
			// Floors hold a character; walls let it slide along them.
			const dReal* normal = contact.geom.normal;
			// The normal's Y part must strictly exceed both others: (0, 1, 0) is a floor, while a
			// 45-degree normal such as (0.7, 0.7, 0) ties and counts as a wall with no friction.
			const bool floor = std::fabs(normal[1]) > std::fabs(normal[0]) && std::fabs(normal[1]) > std::fabs(normal[2]);
			contact.surface.mu = floor ? CharacterFloorFriction : 0;
		}
		else if (firstBody && secondBody)
			contact.surface.mu = BodyBodyFriction;
		dJointID joint = dJointCreateContact(ODEWorld, Contacts, &contact);
		// A null body attaches the contact to the static environment, which is how world-mesh
		// contacts hold bodies.
		dJointAttach(joint, firstBody, secondBody);
	}
}

} // namespace tandril
