#ifndef TANDRIL_PLAYER_CDEVICECREATOR_H
#define TANDRIL_PLAYER_CDEVICECREATOR_H

#include <SIrrCreationParameters.h>

namespace irr
{
class IrrlichtDevice;
}

namespace tandril
{

class IDeviceFactory;

//! Creates the player's device: first as asked, then through the fallback
//! passes (as asked, then windowed, then also without stencil), each trying
//! Direct3D 8 and then OpenGL.
class CDeviceCreator
{
public:
	explicit CDeviceCreator(IDeviceFactory& factory);

	//! A device with one reference for the caller, or null when every attempt failed.
	irr::IrrlichtDevice* create(const irr::SIrrlichtCreationParameters& params);

private:
	IDeviceFactory& Factory;
};

} // namespace tandril

#endif
