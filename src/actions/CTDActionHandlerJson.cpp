// The JSON form of an action list, beside CTDActionHandler's readContent and
// writeContent: {"Actions": [{"type": "If", ...}, ...]}.
#include "actions/CTDActionHandler.h"
#include "format/EVornChunkTag.h"
#include "format/CVornRecordDescriptions.h"

using namespace irr;

namespace tandril
{

namespace
{

void describeActionList(IVornRecordFields& f)
{
	f.fieldChunk(EVCT_ACTION_LIST, [&f] {
		f.chunks(EVCT_ACTION, "Actions", [&f] { f.typed(EVRF_ACTION, "type"); });
	}, true);
}

const CVornRecordDescriptions::SRegistrar Registrar(EVRF_STRUCTURE, EVRS_ACTION_LIST, "action list",
	describeActionList);

} // namespace

} // namespace tandril
