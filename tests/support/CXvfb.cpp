/*
 * Starts a private Xvfb server for tests, waits until it answers and stops it again. The
 * constructor walks display numbers, skipping any whose lock file or socket already exists, forks
 * and execs Xvfb on the first free one and polls it with xdpyinfo. On success it keeps the child's
 * pid and ":N"; otherwise it kills the child and tries the next number. Pid stays -1 when no
 * server came up. The destructor terminates and reaps the kept child, and waitForWindow polls
 * xdotool on the kept display.
 */
#include "support/CXvfb.h"

#include "support/CChildProcess.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tandril::test
{

namespace
{

bool displayTaken(int number)
{
	struct stat info;
	// A display counts as taken when either its lock file or its socket exists, even if no server
	// owns them any more.
	const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
	const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
	return stat(lock.c_str(), &info) == 0 || stat(socket.c_str(), &info) == 0;
}

bool serverAnswers(const std::string& display)
{
	const std::string command = "xdpyinfo -display " + display + " >/dev/null 2>&1";
	return std::system(command.c_str()) == 0;
}

} // namespace

// With a process id of 12345 the search starts at 90 + 12345 % 300 = 135 and goes no higher than
// 999.
CXvfb::CXvfb(const std::string& screen)
{
	// Start high and skip numbers in use, so parallel tests do not collide.
	for (int number = 90 + int(getpid() % 300); number < 1000; ++number)
	{
		if (displayTaken(number))
			continue;
		const std::string display = ":" + std::to_string(number);
		const pid_t pid = fork();
		if (pid == 0)
		{
			// The child's output goes to /dev/null before the exec; if the exec fails the child
			// exits with 127, and the parent sees an early exit.
			const int devNull = open("/dev/null", O_WRONLY);
			if (devNull >= 0)
			{
				dup2(devNull, 1);
				dup2(devNull, 2);
			}
			// -noreset: the server would otherwise reset when its last client leaves and refuse connections meanwhile.
			execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
				"+extension", "GLX", static_cast<char*>(nullptr));
			_exit(127);
		}
		if (pid < 0)
			return;
		// Up to 100 polls 100 ms apart, about ten seconds, before this number is given up.
		for (int attempt = 0; attempt < 100; ++attempt)
		{
			int status = 0;
			if (waitpid(pid, &status, WNOHANG) == pid)
				break; // it exited: the number was taken after all
			if (serverAnswers(display))
			{
				Pid = pid;
				Display = display;
				return;
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(100));
		}
		kill(pid, SIGTERM);
		waitpid(pid, nullptr, 0);
	}
}

CXvfb::~CXvfb()
{
	if (Pid > 0)
	{
		kill(Pid, SIGTERM);
		waitpid(Pid, nullptr, 0);
	}
}

std::string CXvfb::waitForWindow(const std::string& name, int timeoutMilliseconds) const
{
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
	while (std::chrono::steady_clock::now() < deadline)
	{
		std::string found = CChildProcess::capture(
			"DISPLAY=" + Display + " xdotool search --name '" + name + "' 2>/dev/null | head -n 1");
		// Strips the newline left by head, so a found id comes back bare.
		while (!found.empty() && (found.back() == '\n' || found.back() == ' '))
			found.pop_back();
		if (!found.empty())
			return found;
		std::this_thread::sleep_for(std::chrono::milliseconds(100));
	}
	return "";
}

} // namespace tandril::test
