/*
 * Forks a child that runs the import under processor, memory and core-file limits and writes one
 * reply into a pipe. The parent reads the pipe against a wall-clock deadline and a size cap, reaps
 * the child, and turns how it ended into a result or an error text. The reply is an ok byte and a
 * warning count, then each warning as a length and its text, then the record or error text as a
 * length and its bytes. Every length is a little-endian 32-bit word, so encodeReply and
 * decodeReply must change together.
 */
#include "import/CIsolatedImport.h"

#include <cerrno>
#include <fcntl.h>
#include <chrono>
#include <csignal>
#include <cstring>
#include <new>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TANDRIL_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TANDRIL_UNDER_ASAN 1
#endif

namespace tandril::tools
{

namespace
{

// Least significant byte first: 0x01020304 is written as 04 03 02 01.
void appendWord(std::vector<irr::u8>& out, irr::u32 value)
{
	for (int i = 0; i < 4; ++i)
		out.push_back(irr::u8(value >> (8 * i)));
}

void appendText(std::vector<irr::u8>& out, const std::string& text)
{
	appendWord(out, irr::u32(text.size()));
	out.insert(out.end(), text.begin(), text.end());
}

//! The child's reply: ok byte, warnings, then the record or the error.
std::vector<irr::u8> encodeReply(bool ok, const SImportResult& result, const std::string& error)
{
	std::vector<irr::u8> out = {irr::u8(ok ? 1 : 0)};
	appendWord(out, irr::u32(result.Warnings.size()));
	for (const std::string& warning : result.Warnings)
		appendText(out, warning);
	if (ok)
	{
		appendWord(out, irr::u32(result.Record.size()));
		out.insert(out.end(), result.Record.begin(), result.Record.end());
	}
	else
	{
		appendText(out, error);
	}
	return out;
}

struct SReplyReader
{
	const std::vector<irr::u8>& Bytes;
	size_t At = 0;

	bool word(irr::u32& value)
	{
		// At never passes Bytes.size(), so the subtraction cannot wrap. With too few bytes left it
		// fails without moving At.
		if (Bytes.size() - At < 4)
			return false;
		value = 0;
		for (int i = 0; i < 4; ++i)
			value |= irr::u32(Bytes[At + size_t(i)]) << (8 * i);
		At += 4;
		return true;
	}

	bool bytes(irr::u32 count, const irr::u8*& data)
	{
		if (Bytes.size() - At < count)
			return false;
		data = Bytes.data() + At;
		At += count;
		return true;
	}
};

bool decodeReply(const std::vector<irr::u8>& bytes, SImportResult& result, std::string& error)
{
	SReplyReader reader{bytes};
	const irr::u8* ok = nullptr;
	irr::u32 warnings = 0;
	if (!reader.bytes(1, ok) || !reader.word(warnings))
		return false;
	for (irr::u32 i = 0; i < warnings; ++i)
	{
		irr::u32 size = 0;
		const irr::u8* text = nullptr;
		if (!reader.word(size) || !reader.bytes(size, text))
			return false;
		result.Warnings.emplace_back(reinterpret_cast<const char*>(text), size);
	}
	irr::u32 size = 0;
	const irr::u8* data = nullptr;
	// The last block must end the reply exactly; leftover bytes make it unreadable.
	if (!reader.word(size) || !reader.bytes(size, data) || reader.At != bytes.size())
		return false;
	// A failed import sends its error text where the record would go; an empty text becomes a
	// generic message.
	if (*ok != 1)
	{
		error.assign(reinterpret_cast<const char*>(data), size);
		if (error.empty())
			error = "the importer failed";
		return false;
	}
	result.Record.assign(data, data + size);
	return true;
}

[[noreturn]] void runChild(int out, pid_t parent, const std::function<bool(SImportResult&, std::string&)>& work)
{
	// The parent's interrupt cleanup is not the child's to run, and a crash
	// should end the child by its signal for the parent to name.
	for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
		std::signal(signal, SIG_DFL);
	// The import is the tool's: it ends when the tool does, however the tool
	// ends (an interrupt, a kill, a crash), even if the tool went before this line.
	prctl(PR_SET_PDEATHSIG, SIGKILL);
	// parent was read before the fork. If the child already has a different parent, the death
	// signal set above would never come, so it quits with status 4.
	if (getppid() != parent)
		_exit(4);
	// At the soft limit the child gets SIGXCPU, which run reports as too much processor time. The
	// hard limit one second later ends it outright.
	rlimit cpu = {CIsolatedImport::CpuSeconds, CIsolatedImport::CpuSeconds + 1};
	setrlimit(RLIMIT_CPU, &cpu);
	rlimit core = {0, 0};
	setrlimit(RLIMIT_CORE, &core);
#ifndef TANDRIL_UNDER_ASAN
	rlimit memory = {CIsolatedImport::MemoryLimit, CIsolatedImport::MemoryLimit};
	setrlimit(RLIMIT_AS, &memory);
#endif
	SImportResult result;
	std::string error;
	bool ok = false;
	// An exception from the work becomes an error reply rather than ending the child abnormally.
	try
	{
		ok = work(result, error);
	}
	catch (const std::bad_alloc&)
	{
		error = "the importer ran out of memory";
	}
	catch (const std::exception& e)
	{
		error = std::string("the importer failed: ") + e.what();
	}
	catch (...)
	{
		error = "the importer failed";
	}
	const std::vector<irr::u8> reply = encodeReply(ok, result, error);
	size_t done = 0;
	// Writes until the whole reply is in the pipe and retries after a signal. A failed write ends
	// the child with status 3.
	while (done < reply.size())
	{
		const ssize_t written = write(out, reply.data() + done, reply.size() - done);
		if (written < 0 && errno == EINTR)
			continue;
		if (written <= 0)
			_exit(3);
		done += size_t(written);
	}
	_exit(0);
}

} // namespace

bool CIsolatedImport::run(const std::function<bool(SImportResult& result, std::string& error)>& work,
	size_t recordLimit, SImportResult& result, std::string& error)
{
	int pipeEnds[2];
	if (pipe2(pipeEnds, O_CLOEXEC) != 0)
	{
		error = std::string("cannot start the importer: ") + std::strerror(errno);
		return false;
	}
	// Read before the fork so the child can tell whether its parent has changed.
	const pid_t parent = getpid();
	const pid_t child = fork();
	if (child < 0)
	{
		close(pipeEnds[0]);
		close(pipeEnds[1]);
		error = std::string("cannot start the importer: ") + std::strerror(errno);
		return false;
	}
	if (child == 0)
	{
		close(pipeEnds[0]);
		runChild(pipeEnds[1], parent, work);
	}
	// With its write end closed, the parent sees end of file once the child exits or closes its
	// own end.
	close(pipeEnds[1]);

	// Read the reply while the child writes it, within the wall-clock limit.
	std::vector<irr::u8> reply;
	// Leaves room for the warnings and framing beside the record: a recordLimit of 64 MiB allows
	// 65 MiB of reply.
	const size_t replyLimit = recordLimit + (size_t(1) << 20);
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(WallSeconds);
	bool timedOut = false;
	bool tooLarge = false;
	std::vector<irr::u8> buffer(1 << 16);
	for (;;)
	{
		const auto left =
			std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
		if (left.count() <= 0)
		{
			timedOut = true;
			break;
		}
		pollfd ready = {pipeEnds[0], POLLIN, 0};
		// Waits no later than the deadline. A poll timeout returns 0, and the next pass finds no
		// time left.
		const int polled = poll(&ready, 1, int(left.count()));
		if (polled < 0 && errno == EINTR)
			continue;
		if (polled <= 0)
			continue;
		const ssize_t got = read(pipeEnds[0], buffer.data(), buffer.size());
		if (got < 0 && errno == EINTR)
			continue;
		if (got <= 0)
			break;
		if (reply.size() + size_t(got) > replyLimit)
		{
			tooLarge = true;
			break;
		}
		reply.insert(reply.end(), buffer.begin(), buffer.begin() + got);
	}
	close(pipeEnds[0]);
	// Only a child that may still be running is killed. Otherwise it has ended its reply, and
	// waitpid just reaps it.
	if (timedOut || tooLarge)
		kill(child, SIGKILL);
	int status = 0;
	// The child is always reaped, whatever the outcome.
	while (waitpid(child, &status, 0) < 0 && errno == EINTR)
	{
	}
	if (timedOut)
	{
		error = "the importer took longer than " + std::to_string(WallSeconds) + " seconds";
		return false;
	}
	if (tooLarge)
	{
		error = "the imported mesh is larger than " + std::to_string(recordLimit >> 20) + " MiB";
		return false;
	}
	if (WIFSIGNALED(status))
	{
		const int signal = WTERMSIG(status);
		error = signal == SIGXCPU
			? "the importer used more than " + std::to_string(CpuSeconds) + " seconds of processor time"
			: "the importer crashed (" + std::string(strsignal(signal)) + ")";
		return false;
	}
	// Exit status 0 still fails if the reply does not decode. When the child reported the work's
	// failure, decodeReply has already set error.
	if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !decodeReply(reply, result, error))
	{
		if (error.empty())
			error = "the importer ended without an answer (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
		return false;
	}
	return true;
}

} // namespace tandril::tools
