#ifndef TANDRIL_SCENE_IVORNCOLLISIONWORLDUSER_H
#define TANDRIL_SCENE_IVORNCOLLISIONWORLDUSER_H

namespace irr::scene
{
class ITriangleSelector;
}

namespace tandril
{

//! A behaviour that tests against its scene's collision world (collision
//! response, click, game AI). The player hands the world over when the
//! scene is first shown.
class IVornCollisionWorldUser
{
public:
	//! Behaviour types that receive the world.
	static constexpr int CollisionResponseType = 103;
	static constexpr int OnClickType = 107;
	static constexpr int GameAIType = 113;

	virtual ~IVornCollisionWorldUser() = default;

	//! The world of the scene (may be null); how much of a reference the
	//! behaviour keeps is its own affair.
	virtual void setCollisionWorld(irr::scene::ITriangleSelector* world) = 0;
};

} // namespace tandril

#endif
