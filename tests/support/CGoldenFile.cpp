/*
 * Checks a listing against its checked-in golden file and records a gtest failure when the file is
 * missing or its content differs.
 */
#include "support/CGoldenFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tandril::test
{

void CGoldenFile::expectEqual(const std::string& name, const std::string& listing)
{
	const std::string golden = std::string(TANDRIL_SOURCE_DIR) + "/tests/tools/golden/" + name;
	// The write comes before the read, so on an update run the read below finds the listing just
	// written.
	if (std::getenv("TANDRIL_UPDATE_GOLDEN"))
		std::ofstream(golden, std::ios::binary) << listing;
	std::ifstream in(golden, std::ios::binary);
	if (!in)
	{
		ADD_FAILURE() << "no " << golden << " (TANDRIL_UPDATE_GOLDEN=1 writes it from this run)";
		return;
	}
	std::ostringstream expected;
	expected << in.rdbuf();
	EXPECT_EQ(listing, expected.str()) << name;
}

} // namespace tandril::test
