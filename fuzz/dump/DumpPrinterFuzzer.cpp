// Arbitrary bytes through dump's printer: the chunk tree and the field
// lists of every registered record type, with nothing but the bytes to go by.
#include "document/registerVornTypes.h"
#include "dump/CChunkTreePrinter.h"
#include "format/CVornTypeRegistry.h"

#include <cstddef>
#include <cstdint>
#include <ostream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
	static const tandril::CVornTypeRegistry types = [] {
		tandril::CVornTypeRegistry filled;
		tandril::registerVornTypes(filled);
		return filled;
	}();
	// Lines are formatted in full and then dropped.
	std::ostream discard(nullptr);
	tandril::tools::CChunkTreePrinter printer(data, size, 0, discard, types);
	printer.print();
	return 0;
}
