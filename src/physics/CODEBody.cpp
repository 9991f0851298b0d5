/*
 * Pairs an ODE geom with a rigid body for one body kind. The constructor builds the shape and its
 * mass from size and density, points both data pointers back to this object and sets the pose.
 * Position is read from the geom and rotation from the body, with the 3x3 part transposed between
 * ODE's layout and the engine's. push, addForce and addImpulse reject non-finite input with a
 * warning through the simulation. detach destroys both handles and nulls them, after which every
 * method returns early or a zero vector; the destructor calls it.
 */
#include "physics/CODEBody.h"

#include "physics/CODEPhysicsSimulation.h"
#include "physics/EBodyKind.h"

#include <matrix4.h>

#include <cmath>

using namespace irr;

namespace tandril
{

namespace
{

//! ODE's axis number for x, along which the mass of round bodies lies.
constexpr int MassAxis = 1;

//! Force of a push, whatever its strength.
constexpr dReal PushForce = 350000;

//! A character keeps this share of its sideways speed every step.
constexpr dReal CharacterDamping = 0.9090909;

} // namespace

CODEBody::CODEBody(CODEPhysicsSimulation* simulation, dWorldID world, dSpaceID space, s32 kind,
	const core::vector3df& position, const core::vector3df& rotation, const core::vector3df& size, f32 density)
	: Simulation(simulation), Kind(kind)
{
	dMass mass;
	switch (kind)
	{
	case EBK_SPHERE:
		// size.X is the diameter.
		Geom = dCreateSphere(space, size.X / 2);
		dMassSetSphere(&mass, density, size.X / 2);
		break;
	case EBK_CYLINDER:
	{
		// For example, X = 2 and Z = 4 give a radius of sqrt(16) = 4; the mass uses a capsule of
		// the same radius and length.
		const dReal radius = std::sqrt(2 * dReal(size.X) * dReal(size.Z));
		Geom = dCreateCylinder(space, radius, size.Y);
		dMassSetCapsule(&mass, density, MassAxis, radius, size.Y);
		break;
	}
	case EBK_CAPSULE:
		Geom = dCreateCapsule(space, size.X / 2, size.Y);
		dMassSetCapsule(&mass, density, MassAxis, size.X / 2, size.Y);
		break;
	case EBK_CHARACTER:
		// A character's capsule takes its length from size.Z, not size.Y.
		Geom = dCreateCapsule(space, size.X / 2, size.Z);
		dMassSetCapsule(&mass, density, MassAxis, size.X / 2, size.Z);
		break;
	default:
		// Any unknown kind is stored as a box.
		Kind = EBK_BOX;
		Geom = dCreateBox(space, size.X, size.Y, size.Z);
		dMassSetBox(&mass, density, size.X, size.Y, size.Z);
		break;
	}
	Body = dBodyCreate(world);
	dGeomSetBody(Geom, Body);
	dBodySetMass(Body, &mass);
	dBodySetPosition(Body, position.X, position.Y, position.Z);
	dMatrix3 turned;
	toODERotation(rotation, turned);
	dBodySetRotation(Body, turned);
	// The data pointers let code that holds only the ODE handles get this object back.
	dBodySetData(Body, this);
	dGeomSetData(Geom, this);
}

CODEBody::~CODEBody()
{
	detach();
}

core::vector3df CODEBody::getPosition() const
{
	if (!Geom)
		return {};
	const dReal* position = dGeomGetPosition(Geom);
	return core::vector3df(f32(position[0]), f32(position[1]), f32(position[2]));
}

core::vector3df CODEBody::getRotation() const
{
	if (!Body)
		return {};
	// ODE turns column vectors, the engine row vectors: one is the other's transpose.
	const dReal* rotation = dBodyGetRotation(Body);
	// The default matrix is identity, so its translation stays zero while the 3x3 part is copied
	// transposed.
	core::matrix4 turned;
	for (int row = 0; row < 3; ++row)
		for (int column = 0; column < 3; ++column)
			turned[column * 4 + row] = f32(rotation[row * 4 + column]);
	return turned.getRotationDegrees();
}

s32 CODEBody::getBodyKind() const
{
	return Kind;
}

void CODEBody::push(const core::vector3df& direction, f32 strength)
{
	if (!Body)
		return;
	if (!std::isfinite(direction.X) || !std::isfinite(direction.Y) || !std::isfinite(direction.Z) ||
		!std::isfinite(strength))
	{
		Simulation->warn("Could not push a physics body: its direction or strength is not a finite number");
		return;
	}
	// Clearing the force first means pushes never add up, and a zero strength only clears.
	dBodySetForce(Body, 0, 0, 0);
	if (strength == 0)
		return;
	// Normalised in double precision so that no finite direction overflows.
	core::vector3d<f64> unit(direction.X, direction.Y, direction.Z);
	unit.normalize();
	const dReal* at = dGeomGetPosition(Geom);
	// The force always has magnitude PushForce, whatever the strength. It acts at the geom's
	// centre.
	dBodyAddForceAtPos(Body, unit.X * PushForce, unit.Y * PushForce, unit.Z * PushForce, at[0], at[1], at[2]);
}

core::vector3df CODEBody::getVelocity() const
{
	if (!Body)
		return core::vector3df(0.f, 0.f, 0.f);
	const dReal* v = dBodyGetLinearVel(Body);
	return core::vector3df(f32(v[0]), f32(v[1]), f32(v[2]));
}

namespace
{

bool isFiniteVector(const core::vector3df& v)
{
	return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z);
}

} // namespace

void CODEBody::addForce(const core::vector3df& force)
{
	if (!Body)
		return;
	if (!isFiniteVector(force))
	{
		Simulation->warn("Could not add a force to a physics body: it is not a finite number");
		return;
	}
	// The body is enabled so the force takes effect even when the body was disabled.
	dBodyEnable(Body);
	dBodyAddForce(Body, force.X, force.Y, force.Z);
}

void CODEBody::addImpulse(const core::vector3df& impulse)
{
	if (!Body)
		return;
	if (!isFiniteVector(impulse))
	{
		Simulation->warn("Could not add an impulse to a physics body: it is not a finite number");
		return;
	}
	dMass mass;
	dBodyGetMass(Body, &mass);
	// The negated test also rejects a NaN mass.
	if (!(mass.mass > 0))
		return;
	const dReal* v = dBodyGetLinearVel(Body);
	dBodyEnable(Body);
	// Velocity changes by impulse over mass: an impulse of (10,0,0) on mass 2 adds 5 to x.
	dBodySetLinearVel(Body, v[0] + impulse.X / mass.mass, v[1] + impulse.Y / mass.mass, v[2] + impulse.Z / mass.mass);
}

void CODEBody::setUpright()
{
	if (!Body)
		return;
	// Its capsule's axis, the body's own z axis, turned to point up.
	struct SUpright
	{
		// Built once, on first use: -90 degrees about x.
		SUpright() { toODERotation(core::vector3df(-90, 0, 0), Rotation); }
		dMatrix3 Rotation;
	};
	static const SUpright upright;
	dBodySetAngularVel(Body, 0, 0, 0);
	const dReal* velocity = dBodyGetLinearVel(Body);
	// Only the horizontal x and z speeds are damped, so 11 becomes 10; vertical speed is kept.
	dBodySetLinearVel(Body, velocity[0] * CharacterDamping, velocity[1], velocity[2] * CharacterDamping);
	// The spin is zeroed and the orientation is replaced outright, whatever it was.
	dBodySetRotation(Body, upright.Rotation);
}

void CODEBody::detach()
{
	if (Geom)
		dGeomDestroy(Geom);
	if (Body)
		dBodyDestroy(Body);
	// Nulling both handles makes detach repeatable, so the destructor never destroys them twice.
	Geom = nullptr;
	Body = nullptr;
}

void CODEBody::toODERotation(const core::vector3df& degrees, dMatrix3 rotation)
{
	core::matrix4 turned;
	turned.setRotationDegrees(degrees);
	for (int row = 0; row < 3; ++row)
	{
		for (int column = 0; column < 3; ++column)
			rotation[row * 4 + column] = turned[column * 4 + row];
		// dMatrix3 rows hold four entries; the fourth is set to zero.
		rotation[row * 4 + 3] = 0;
	}
}

} // namespace tandril
