#include "CSoundCore.h"

#include <AL/alext.h>

namespace audrel
{

void CSoundCore::makeCurrent() const
{
	// Thread-local contexts let several engines live in one process.
	if (Context && alcGetThreadContext() != Context)
		alcSetThreadContext(Context);
}

} // namespace audrel
