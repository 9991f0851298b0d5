#ifndef TANDRIL_TESTS_CXVFB_H
#define TANDRIL_TESTS_CXVFB_H

#include <string>

namespace tandril::test
{

//! A private X server for tests that open windows. It picks a free display
//! number, waits until the server answers and stops it on destruction.
class CXvfb
{
public:
	explicit CXvfb(const std::string& screen = "1024x768x24");
	~CXvfb();

	CXvfb(const CXvfb&) = delete;
	CXvfb& operator=(const CXvfb&) = delete;

	bool isRunning() const { return Pid > 0; }
	//! ":N", for the DISPLAY variable.
	const std::string& display() const { return Display; }

private:
	int Pid = -1;
	std::string Display;
};

} // namespace tandril::test

#endif
