// Processes a tool starts end with it: the importer child of pack and the
// private X server of a fixed-rate run are gone once the tool is ended by a
// signal or an abort, whatever the tool was doing.
#include "import/CIsolatedImport.h"
#include "support/CChildProcess.h"
#include "support/CTemporaryDirectory.h"
#include "support/CVornFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

using namespace tandril::test;
using namespace tandril::tools;

namespace
{

//! The second field (the name) and the state and parent of /proc/PID/stat.
struct SProcess
{
	std::string Name;
	char State = 0;
	int Parent = 0;
};

bool readProcess(int pid, SProcess& process)
{
	std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
	std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	const size_t open = text.find('(');
	const size_t close = text.rfind(')');
	if (open == std::string::npos || close == std::string::npos)
		return false;
	process.Name = text.substr(open + 1, close - open - 1);
	std::istringstream rest(text.substr(close + 1));
	rest >> process.State >> process.Parent;
	return bool(rest);
}

//! Gone or a zombie no one has reaped yet (a container's first process may never).
bool isGone(int pid)
{
	SProcess process;
	return !readProcess(pid, process) || process.State == 'Z' || process.State == 'X';
}

bool waitUntilGone(int pid, int milliseconds)
{
	const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
	while (!isGone(pid))
	{
		if (std::chrono::steady_clock::now() > end)
			return false;
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	return true;
}

//! The child of parent with that name; 0 when there is none.
int childNamed(int parent, const std::string& name)
{
	for (const auto& entry : std::filesystem::directory_iterator("/proc"))
	{
		const std::string number = entry.path().filename().string();
		if (number.find_first_not_of("0123456789") != std::string::npos)
			continue;
		SProcess process;
		if (readProcess(std::stoi(number), process) && process.Parent == parent && process.Name == name
			&& process.State != 'Z')
			return std::stoi(number);
	}
	return 0;
}

struct SEnd
{
	const char* Name;
	int Signal;
};

class ToolChildrenTest : public ::testing::TestWithParam<SEnd>
{
};

TEST_P(ToolChildrenTest, TheImporterEndsWithThePack)
{
	CTemporaryDirectory folder;
	const std::string pidFile = folder.file("importer.pid");
	const pid_t tool = fork();
	ASSERT_GE(tool, 0);
	if (tool == 0)
	{
		// The tool, importing something that never ends (a FIFO that never
		// opens, a loop within the processor limit).
		SImportResult result;
		std::string error;
		CIsolatedImport::run(
			[&](SImportResult&, std::string&) {
				std::ofstream(pidFile) << getpid() << "\n";
				for (;;)
					pause();
				return false;
			},
			1 << 20, result, error);
		_exit(0);
	}
	int importer = 0;
	const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
	while (importer == 0 && std::chrono::steady_clock::now() < end)
	{
		std::ifstream(pidFile) >> importer;
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	ASSERT_GT(importer, 0);
	EXPECT_FALSE(isGone(importer));
	kill(tool, GetParam().Signal);
	int status = 0;
	ASSERT_EQ(waitpid(tool, &status, 0), tool);
	EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().Signal) << status;
	EXPECT_TRUE(waitUntilGone(importer, 10000)) << "importer " << importer << " outlived its tool";
	if (!isGone(importer))
		kill(importer, SIGKILL);
}

TEST_P(ToolChildrenTest, TheXServerEndsWithTheRun)
{
	using F = CVornFixtures;
	CTemporaryDirectory folder;
	const F::Bytes bytes = F::document(0, F::settings("Long"), {F::scene3D("s", 0xFF000000, {0, 0, -2}, {0, 0, 1}, F::root({}))});
	const std::string document = folder.write("long.vorn", std::vector<unsigned char>(bytes.begin(), bytes.end()));
	CChildProcess run({std::string(TANDRIL_BINARY_DIR) + "/bin/tandril", "run", document, "--frames", "1000000",
						  "--size", "64x64"},
		{"DISPLAY=", "ASAN_OPTIONS=detect_leaks=0"}, folder.file("log.txt"));
	ASSERT_TRUE(run.isStarted());
	int server = 0;
	const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
	while (server == 0 && std::chrono::steady_clock::now() < end)
	{
		server = childNamed(run.pid(), "Xvfb");
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
	ASSERT_GT(server, 0) << "no X server started";
	// Well into the run: the player is drawing on the server.
	std::this_thread::sleep_for(std::chrono::milliseconds(500));
	run.signal(GetParam().Signal);
	EXPECT_EQ(run.wait(30000), 128 + GetParam().Signal);
	EXPECT_TRUE(waitUntilGone(server, 10000)) << "Xvfb " << server << " outlived its run";
	if (!isGone(server))
		kill(server, SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(Ends, ToolChildrenTest,
	::testing::Values(SEnd{"SIGTERM", SIGTERM}, SEnd{"SIGINT", SIGINT}, SEnd{"SIGHUP", SIGHUP},
		SEnd{"abort", SIGABRT}, SEnd{"SIGKILL", SIGKILL}),
	[](const ::testing::TestParamInfo<SEnd>& info) { return std::string(info.param.Name); });

} // namespace
