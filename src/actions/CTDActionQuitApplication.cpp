#include "actions/CTDActionQuitApplication.h"

#include "actions/ETDActionType.h"
#include "format/IVornRecordFields.h"
#include "services/CarveServices.h"

#include <IrrlichtDevice.h>

using namespace irr;

namespace tandril
{

s32 CTDActionQuitApplication::getType() const
{
	return ETAT_QUIT_APPLICATION;
}

ITDAction* CTDActionQuitApplication::clone() const
{
	return new CTDActionQuitApplication();
}

void CTDActionQuitApplication::execute(scene::ISceneNode*, const STDActionContext& context)
{
	// The device comes with the run rather than with the document: a list
	// cloned for a copied node has none of its own to hand on.
	IrrlichtDevice* device = context.Services ? context.Services->getDevice() : nullptr;
	if (device)
		device->closeDevice();
}

void CTDActionQuitApplication::writeAttributes(io::IAttributes*, scene::ISceneManager*) const
{
}

void CTDActionQuitApplication::readAttributes(io::IAttributes*, scene::ISceneManager*)
{
}

void CTDActionQuitApplication::describe(IVornRecordFields& f)
{
	f.reserved();
}

IReferenceCounted* CTDActionQuitApplication::create(const SVornCreation&)
{
	return new CTDActionQuitApplication();
}

} // namespace tandril
