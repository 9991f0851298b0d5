#ifndef TANDRIL_TESTS_SCRIPT_CSCRIPTAPITEST_H
#define TANDRIL_TESTS_SCRIPT_CSCRIPTAPITEST_H

#include "CScriptedPlayerFixture.h"

#include <string>
#include <vector>

namespace tandril::test
{

//! One call of the script API: the script code (which prints what it wants
//! checked through show) and the console lines it must leave, in order.
struct SApiCase
{
	std::string Code;
	std::vector<std::string> Lines;
};

//! A player on the two-scene document whose global script defines show(v):
//! "null", "node NAME" (or "invalid node" after that function's log line),
//! "vector (x, y, z)" or "TYPE VALUE".
class CScriptApiTest : public CScriptedPlayerFixture, public ::testing::WithParamInterface<SApiCase>
{
protected:
	void SetUp() override;
	//! The console lines that running code leaves.
	std::vector<std::string> linesOf(const std::string& code);
	//! Runs the case's code and compares the console lines.
	void check(const SApiCase& c);
};

//! Prints a case by its code in test names' failure output.
std::ostream& operator<<(std::ostream& out, const SApiCase& c);

} // namespace tandril::test

#endif
