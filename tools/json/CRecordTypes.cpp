/*
 * Builds the shared record type registry once, on first call, through a function-local static
 * whose initialization C++ makes thread-safe.
 */
#include "json/CRecordTypes.h"

#include "document/registerVornTypes.h"
#include "format/CVornTypeRegistry.h"

namespace tandril::tools
{

const CVornTypeRegistry& CRecordTypes::get()
{
	static const CVornTypeRegistry types = [] {
		CVornTypeRegistry filled;
		registerVornTypes(filled);
		return filled;
	}();
	return types;
}

} // namespace tandril::tools
