#ifndef TANDRIL_PLAYER_ISCENEDECORATION_H
#define TANDRIL_PLAYER_ISCENEDECORATION_H

namespace irr
{
namespace scene
{
class ISceneManager;
}
namespace video
{
class IVideoDriver;
}
} // namespace irr

namespace tandril
{

//! What a tool draws into every frame over the scene, before the frame
//! handler and the user interface. Published presentations draw none.
class ISceneDecoration
{
public:
	virtual ~ISceneDecoration() = default;

	//! manager is the current scene's, already drawn; never null.
	virtual void decorate(irr::scene::ISceneManager* manager, irr::video::IVideoDriver* driver) = 0;
};

} // namespace tandril

#endif
