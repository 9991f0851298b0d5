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

	//! The id of the first window whose name contains the text, waiting up to
	//! the timeout for it to appear; empty when none did.
	std::string waitForWindow(const std::string& name, int timeoutMilliseconds) const;

private:
	int Pid = -1;
	std::string Display;
};

} // namespace tandril::test

#endif
