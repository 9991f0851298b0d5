#ifndef TANDRIL_TOOLS_CQUIETDEVICEFACTORY_H
#define TANDRIL_TOOLS_CQUIETDEVICEFACTORY_H

#include "platform/CIrrlichtDeviceFactory.h"

namespace tandril::tools
{

//! The engine's device creation, with its messages kept to warnings and
//! errors (they reach the player's debug console). Once the device exists,
//! information is logged too: scripts print at that level.
class CQuietDeviceFactory : public IDeviceFactory
{
public:
	irr::IrrlichtDevice* createDevice(const irr::SIrrlichtCreationParameters& params) override;

private:
	CIrrlichtDeviceFactory Engine;
};

} // namespace tandril::tools

#endif
