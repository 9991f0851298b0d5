#include "run/CVirtualDisplay.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tandril::tools
{

CVirtualDisplay::~CVirtualDisplay()
{
	if (Pid > 0)
	{
		kill(Pid, SIGTERM);
		waitpid(Pid, nullptr, 0);
	}
}

bool CVirtualDisplay::startUnlessDisplayed(int width, int height, std::string& error)
{
	const char* existing = std::getenv("DISPLAY");
	if (existing && *existing)
		return true;
	if (!start(width, height, error))
		return false;
	setenv("DISPLAY", Display.c_str(), 1);
	return true;
}

bool CVirtualDisplay::start(int width, int height, std::string& error)
{
	int ready[2];
	if (pipe(ready) != 0)
	{
		error = "cannot create a pipe for Xvfb";
		return false;
	}
	const std::string screen = std::to_string(width < 1024 ? 1024 : width) + "x"
		+ std::to_string(height < 768 ? 768 : height) + "x24";
	const std::string fd = std::to_string(ready[1]);
	const pid_t parent = getpid();
	const pid_t pid = fork();
	if (pid == 0)
	{
		// The server is this run's alone: it ends when the run does, however
		// the run ends (a signal, an abort, a crash). The death signal stays
		// set across exec.
		// The signal mask and ignored signals outlast exec: the server must
		// not inherit the tool's.
		sigset_t none;
		sigemptyset(&none);
		sigprocmask(SIG_SETMASK, &none, nullptr);
		std::signal(SIGTERM, SIG_DFL);
		prctl(PR_SET_PDEATHSIG, SIGTERM);
		if (getppid() != parent)
			_exit(127);
		close(ready[0]);
		const int devNull = open("/dev/null", O_WRONLY);
		if (devNull >= 0)
		{
			dup2(devNull, 1);
			dup2(devNull, 2);
		}
		execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
			"+extension", "GLX", static_cast<char*>(nullptr));
		_exit(127);
	}
	close(ready[1]);
	if (pid < 0)
	{
		close(ready[0]);
		error = "cannot start Xvfb";
		return false;
	}
	// Xvfb writes its display number once it accepts clients.
	std::string number;
	pollfd waiting{ready[0], POLLIN, 0};
	while (poll(&waiting, 1, 15000) > 0)
	{
		char c = 0;
		if (read(ready[0], &c, 1) != 1 || c == '\n')
			break;
		number += c;
	}
	close(ready[0]);
	if (number.empty())
	{
		kill(pid, SIGTERM);
		waitpid(pid, nullptr, 0);
		error = "Xvfb did not start (is the xvfb package installed?)";
		return false;
	}
	Pid = pid;
	Display = ":" + number;
	return true;
}

} // namespace tandril::tools
