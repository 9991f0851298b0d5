#ifndef TANDRIL_TESTS_CMEMORYPRESENTATION_H
#define TANDRIL_TESTS_CMEMORYPRESENTATION_H

#include "player/SPresentation.h"

#include <cstdint>
#include <vector>

namespace tandril::test
{

//! A presentation for the player over a document held in memory.
class CMemoryPresentation
{
public:
	//! Settings for a 640x480 window on the null renderer.
	static SExecutableTrailer nullRendererSettings();

	explicit CMemoryPresentation(const std::vector<std::uint8_t>& document,
		const SExecutableTrailer& settings = nullRendererSettings());
	~CMemoryPresentation();

	CMemoryPresentation(const CMemoryPresentation&) = delete;
	CMemoryPresentation& operator=(const CMemoryPresentation&) = delete;

	const SPresentation& get() const { return Presentation; }

private:
	SPresentation Presentation;
};

} // namespace tandril::test

#endif
