/*
 * Counts the live holders, so that the first one initialises ODE and the last one closes it.
 */
#include "physics/CODELibrary.h"

#include <ode/ode.h>

namespace tandril
{

namespace
{

int Holders = 0;

} // namespace

CODELibrary::CODELibrary()
{
	if (Holders++ == 0)
	{
		dInitODE2(0);
		dAllocateODEDataForThread(dAllocateMaskAll);
	}
}

CODELibrary::~CODELibrary()
{
	if (--Holders == 0)
		dCloseODE();
}

} // namespace tandril
