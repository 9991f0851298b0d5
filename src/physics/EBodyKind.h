#ifndef TANDRIL_PHYSICS_EBODYKIND_H
#define TANDRIL_PHYSICS_EBODYKIND_H

namespace tandril
{

//! The shapes a physics body can take; sizes are the vector given when the
//! body is added.
enum EBodyKind
{
	//! Radius size.x / 2.
	EBK_SPHERE = 0,
	//! Extents size.x, size.y, size.z.
	EBK_BOX = 1,
	//! Radius sqrt(2 size.x size.z), length size.y.
	EBK_CYLINDER = 2,
	//! Radius size.x / 2, length size.y.
	EBK_CAPSULE = 3,
	//! An upright capsule of radius size.x / 2 and length size.z that never
	//! tips and has no friction on walls.
	EBK_CHARACTER = 4
};

} // namespace tandril

#endif
