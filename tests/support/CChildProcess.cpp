/*
 * Starts a program with fork and execv, optionally sending its standard output and error to a
 * file, and tracks it by Pid. A Pid of -1 means not started or already reaped. wait polls until
 * the program ends or a deadline passes, and the destructor kills and reaps anything still
 * running, so no child outlives the object.
 */
#include "support/CChildProcess.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tandril::test
{

CChildProcess::CChildProcess(
	const std::vector<std::string>& arguments, const std::vector<std::string>& environment, const std::string& outputPath)
{
	// With no arguments nothing is forked and Pid stays -1.
	if (arguments.empty())
		return;
	const pid_t pid = fork();
	if (pid == 0)
	{
		// This runs only in the child, so putenv changes the child's environment alone.
		for (const std::string& entry : environment)
			putenv(const_cast<char*>(entry.c_str()));
		if (!outputPath.empty())
		{
			const int output = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
			if (output >= 0)
			{
				dup2(output, 1);
				dup2(output, 2);
			}
		}
		std::vector<char*> argv;
		for (const std::string& argument : arguments)
			argv.push_back(const_cast<char*>(argument.c_str()));
		argv.push_back(nullptr);
		// execv does not search PATH, so arguments[0] must be a path. If exec fails the child
		// leaves with 127 through _exit, which skips the parent's copied exit handlers and
		// buffers.
		execv(argv[0], argv.data());
		_exit(127);
	}
	Pid = pid;
}

CChildProcess::~CChildProcess()
{
	if (Pid > 0)
	{
		// Kill, then reap, so no zombie process is left behind.
		kill(Pid, SIGKILL);
		waitpid(Pid, nullptr, 0);
	}
}

void CChildProcess::signal(int number) const
{
	if (Pid > 0)
		kill(Pid, number);
}

int CChildProcess::wait(int timeoutMilliseconds)
{
	if (Pid <= 0)
		return -1;
	// WNOHANG is polled every 20 ms. At the deadline the child is killed and reaped, and the
	// result is -1.
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
	int status = 0;
	while (true)
	{
		const pid_t done = waitpid(Pid, &status, WNOHANG);
		if (done == Pid)
			break;
		if (std::chrono::steady_clock::now() >= deadline)
		{
			kill(Pid, SIGKILL);
			waitpid(Pid, nullptr, 0);
			Pid = -1;
			return -1;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
	Pid = -1;
	if (WIFEXITED(status))
		return WEXITSTATUS(status);
	// A child ended by signal 9 reports 137. A status that is neither an exit nor a signal gives
	// -1.
	return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

std::string CChildProcess::capture(const std::string& command)
{
	std::string output;
	// Reads to the end of the output. If the pipe cannot be opened the result is an empty string.
	FILE* pipe = popen(command.c_str(), "r");
	if (!pipe)
		return output;
	char buffer[4096];
	size_t count;
	while ((count = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
		output.append(buffer, count);
	pclose(pipe);
	return output;
}

} // namespace tandril::test
