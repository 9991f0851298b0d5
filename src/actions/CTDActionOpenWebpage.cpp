/*
 * Implements the open-webpage action, which only keeps a URL and a browser target with the
 * document. execute does nothing, and the attribute and record forms carry just the two strings.
 */
#include "actions/CTDActionOpenWebpage.h"

#include "actions/ETDActionType.h"
#include "format/IVornRecordFields.h"

using namespace irr;

namespace tandril
{

s32 CTDActionOpenWebpage::getType() const
{
	return ETAT_OPEN_WEBPAGE;
}

ITDAction* CTDActionOpenWebpage::clone() const
{
	CTDActionOpenWebpage* copy = new CTDActionOpenWebpage();
	copy->URL = URL;
	copy->Target = Target;
	return copy;
}

void CTDActionOpenWebpage::execute(scene::ISceneNode*, const STDActionContext&)
{
}

void CTDActionOpenWebpage::writeAttributes(io::IAttributes* out, scene::ISceneManager*) const
{
	writeFieldAttributes(out);
}

void CTDActionOpenWebpage::readAttributes(io::IAttributes* in, scene::ISceneManager*)
{
	readFieldAttributes(in);
}

void CTDActionOpenWebpage::describe(IVornRecordFields& f)
{
	// The reserved field comes first, then URL and Target. This order is the record layout.
	f.reserved();
	URL = f.string("URL", URL);
	Target = f.string("Target", Target);
}

IReferenceCounted* CTDActionOpenWebpage::create(const SVornCreation&)
{
	return new CTDActionOpenWebpage();
}

} // namespace tandril
