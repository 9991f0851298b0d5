#ifndef TANDRIL_TESTS_CCHILDPROCESS_H
#define TANDRIL_TESTS_CCHILDPROCESS_H

#include <string>
#include <vector>

namespace tandril::test
{

//! A program started by a test. It is killed if still running when the object goes.
class CChildProcess
{
public:
	//! Starts arguments[0] with the given arguments; environment entries
	//! ("NAME=value") are added to the test's own environment. With an output
	//! path, standard output and error go to that file.
	CChildProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {},
		const std::string& outputPath = "");
	~CChildProcess();

	CChildProcess(const CChildProcess&) = delete;
	CChildProcess& operator=(const CChildProcess&) = delete;

	bool isStarted() const { return Pid > 0; }
	//! The program's process id while it runs.
	int pid() const { return Pid; }
	//! Sends a signal to the running program.
	void signal(int number) const;
	//! The exit code, or -1 when it did not end within the time (it is then killed),
	//! or 128 + signal when a signal ended it.
	int wait(int timeoutMilliseconds);

	//! Runs a shell command line and returns its standard output.
	static std::string capture(const std::string& command);

private:
	int Pid = -1;
};

} // namespace tandril::test

#endif
