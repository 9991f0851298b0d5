#ifndef TANDRIL_TESTS_CGOLDENFILE_H
#define TANDRIL_TESTS_CGOLDENFILE_H

#include <string>

namespace tandril::test
{

//! A checked-in listing under tests/tools/golden/. With TANDRIL_UPDATE_GOLDEN
//! set in the environment, the listing given replaces it first.
class CGoldenFile
{
public:
	//! Records a test failure unless listing is the golden file's content.
	static void expectEqual(const std::string& name, const std::string& listing);
};

} // namespace tandril::test

#endif
