// The sq interpreter as a process: arguments, exit codes, bytecode files, prompt.
#include "CScriptHarness.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace
{

struct SRunResult
{
	int Status;
	std::string Out;
	std::string Err;
};

//! Runs sq with a shell argument string, optionally feeding text to its input.
SRunResult runSq(const CTempDir& dir, const std::string& arguments, const std::string& input = "")
{
	// Input always comes from a file, an empty one by default, so sq never reads the test runner's
	// own stdin. stderr goes to a file because popen captures only stdout.
	const std::string inPath = dir.path("stdin.txt");
	const std::string errPath = dir.path("stderr.txt");
	writeFileBytes(inPath, input);
	// The command runs inside the temp directory, so scripts and outputs such as out.cnut are
	// named relative to it. Arguments are spliced in unquoted, so callers quote words for the
	// shell themselves, as in 'two words'.
	const std::string command = std::string("cd '") + dir.path("") + "' && '" SQ_EXECUTABLE "' " + arguments + " <'" +
		inPath + "' 2>'" + errPath + "'";
	SRunResult r{-1, "", ""};
	FILE* pipe = popen(command.c_str(), "r");
	if (!pipe)
		return r;
	char buffer[4096];
	size_t n = 0;
	// stdout is read to its end before pclose, which waits for the child and returns its wait
	// status.
	while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
		r.Out.append(buffer, n);
	const int status = pclose(pipe);
	// A process that did not exit normally, for example one killed by a signal, gives -1, which
	// cannot be confused with an exit code.
	r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	// stderr is read only after the process has ended, so the file is complete.
	r.Err = readFileBytes(errPath);
	return r;
}

TEST(SqInterpreter, passesArgumentsAsVargv)
{
	CTempDir dir;
	writeFileBytes(dir.path("args.nut"), "print(vargv.len()); foreach (a in vargv) print(\" \" + a);");
	const SRunResult r = runSq(dir, "args.nut one 'two words' 3");
	EXPECT_EQ(r.Status, 0) << r.Err;
	// The shell joins 'two words' into one argument, giving three. print adds no newline, so the
	// outputs run together separated only by the printed spaces.
	EXPECT_EQ(r.Out, "3 one two words 3");
}

TEST(SqInterpreter, exitCodesFollowTheOutcome)
{
	CTempDir dir;
	writeFileBytes(dir.path("ok.nut"), "local x = 1;");
	writeFileBytes(dir.path("runtime.nut"), "print(\"start\");\nlocal t = {};\nt.missing();");
	writeFileBytes(dir.path("syntax.nut"), "print(\"never\");\nlocal = ;");
	struct { const char* Arguments; int Status; const char* Err; const char* Out; } cases[] = {
		{"ok.nut", 0, "", ""},
		{"runtime.nut", 1, "\nAN ERROR HAS OCCURED [", "start"},
		{"syntax.nut", 1, "syntax.nut line = (2) column = (", ""},
		{"missing.nut", 1, "cannot open", ""},
		{"-z", 1, "unknown option", ""},
		{"-o", 1, "-o needs a file name", ""},
	};
	// Each case checks the exit status, that stderr contains the given text, and the exact stdout.
	// runtime.nut printed "start" before failing, while syntax.nut prints nothing because
	// compiling fails before anything runs.
	for (const auto& c : cases)
	{
		const SRunResult r = runSq(dir, c.Arguments);
		EXPECT_EQ(r.Status, c.Status) << c.Arguments << ": " << r.Err;
		EXPECT_NE(r.Err.find(c.Err), std::string::npos) << c.Arguments << ": " << r.Err;
		EXPECT_EQ(r.Out, c.Out) << c.Arguments;
	}
}

TEST(SqInterpreter, runtimeErrorReportShowsTheCallStack)
{
	CTempDir dir;
	writeFileBytes(dir.path("fail.nut"), "function f(n) {\n  return n.nothing;\n}\nf(5);\n");
	const SRunResult r = runSq(dir, "fail.nut");
	EXPECT_EQ(r.Status, 1);
	EXPECT_NE(r.Err.find("\nCALLSTACK\n*FUNCTION [f()] fail.nut line [2]\n"), std::string::npos) << r.Err;
	EXPECT_NE(r.Err.find("\nLOCALS\n"), std::string::npos) << r.Err;
	EXPECT_NE(r.Err.find("[n] 5\n"), std::string::npos) << r.Err;
}

TEST(SqInterpreter, threadsCallingThreadsEndInAStackOverflowError)
{
	CTempDir dir;
	// Each call starts a new thread that calls hop again, with no base case. The run must end with
	// a stack overflow error and exit code 1.
	writeFileBytes(dir.path("hop.nut"), "function hop(n) { return newthread(hop).call(n + 1); }\nhop(0);\n");
	const SRunResult r = runSq(dir, "hop.nut");
	EXPECT_EQ(r.Status, 1);
	EXPECT_NE(r.Err.find("AN ERROR HAS OCCURED [stack overflow]"), std::string::npos) << r.Err.substr(0, 400);
}

TEST(SqInterpreter, compilesToBytecodeThatRunsLikeTheSource)
{
	CTempDir dir;
	writeFileBytes(dir.path("prog.nut"), "local s = 0; foreach (a in vargv) s += a.tointeger(); print(format(\"sum=%d\", s));");
	const SRunResult compiled = runSq(dir, "-c prog.nut -o prog.cnut");
	ASSERT_EQ(compiled.Status, 0) << compiled.Err;
	EXPECT_EQ(compiled.Out, "");
	const std::string bytes = readFileBytes(dir.path("prog.cnut"));
	ASSERT_GE(bytes.size(), 2u);
	// Only the header bytes are checked here. Running the file below checks the rest.
	EXPECT_EQ(bytes.substr(0, 2), "\xFA\xFA");

	const SRunResult fromSource = runSq(dir, "prog.nut 1 2 3");
	const SRunResult fromBytecode = runSq(dir, "prog.cnut 1 2 3");
	EXPECT_EQ(fromSource.Out, "sum=6");
	EXPECT_EQ(fromBytecode.Status, 0) << fromBytecode.Err;
	EXPECT_EQ(fromBytecode.Out, "sum=6");

	// Without -o the output goes to out.cnut in the working directory, and compiling the same
	// source again must give identical bytes.
	const SRunResult defaultName = runSq(dir, "-c prog.nut");
	EXPECT_EQ(defaultName.Status, 0);
	EXPECT_EQ(readFileBytes(dir.path("out.cnut")), bytes);
}

TEST(SqInterpreter, rejectsDamagedBytecodeAndBrokenSources)
{
	CTempDir dir;
	writeFileBytes(dir.path("prog.nut"), "print(\"hi\");");
	ASSERT_EQ(runSq(dir, "-c prog.nut -o prog.cnut").Status, 0);
	const std::string bytes = readFileBytes(dir.path("prog.cnut"));
	writeFileBytes(dir.path("cut.cnut"), bytes.substr(0, bytes.size() - 3));
	writeFileBytes(dir.path("junk.cnut"), std::string("\xFA\xFA junk that is not bytecode", 28));
	writeFileBytes(dir.path("broken.nut"), "function (");
	// Each run must exit with 1, print nothing on stdout and report on stderr.
	for (const char* args : {"cut.cnut", "junk.cnut", "-c broken.nut -o x.cnut"})
	{
		const SRunResult r = runSq(dir, args);
		EXPECT_EQ(r.Status, 1) << args;
		EXPECT_EQ(r.Out, "") << args;
		EXPECT_FALSE(r.Err.empty()) << args;
	}
	// Failed compilation must leave x.cnut empty; readFileBytes also returns empty if the file was
	// never created.
	EXPECT_TRUE(readFileBytes(dir.path("x.cnut")).empty());
}

TEST(SqInterpreter, interactivePromptRunsStatementsAndPrintsExpressions)
{
	CTempDir dir;
	// The input is fed line by line. "x <- 6" creates a global, "=x*7" prints 42, a function is
	// defined over three lines, "=f()" prints multi, and a trailing backslash continues print's
	// arguments onto the next line to give pq.
	const SRunResult r = runSq(dir, "", "local unused = 1\nx <- 6\n=x*7\nfunction f() {\nreturn \"multi\"\n}\n=f()\nprint(\"p\" + \\\n\"q\")\n");
	EXPECT_EQ(r.Status, 0) << r.Err;
	EXPECT_NE(r.Out.find("sq>"), std::string::npos);
	EXPECT_NE(r.Out.find("42\n"), std::string::npos) << r.Out;
	EXPECT_NE(r.Out.find("multi\n"), std::string::npos) << r.Out;
	EXPECT_NE(r.Out.find("pq"), std::string::npos) << r.Out;
}

TEST(SqInterpreter, interactiveErrorsDoNotEndTheSessionButQuitDoes)
{
	CTempDir dir;
	// nosuchfunction() reports on stderr, but the session goes on to print 2. quit() then ends it,
	// so "=99" is never evaluated and the exit status is still 0.
	const SRunResult r = runSq(dir, "", "nosuchfunction()\n=1+1\nquit()\n=99\n");
	EXPECT_EQ(r.Status, 0);
	EXPECT_NE(r.Err.find("AN ERROR HAS OCCURED"), std::string::npos) << r.Err;
	EXPECT_NE(r.Out.find("2\n"), std::string::npos) << r.Out;
	EXPECT_EQ(r.Out.find("99"), std::string::npos) << r.Out;
}

TEST(SqInterpreter, runsTheManualsStringLibraryExample)
{
	CTempDir dir;
	writeFileBytes(dir.path("ex.nut"),
		"local ex = regexp(@\"(\\d+) ([a-zA-Z]+)(\\p)\");\n"
		"local string = \"stuff 123 Test;\";\n"
		"local res = ex.capture(string);\n"
		"foreach(i,val in res)\n"
		"{\n"
		"\tprint(format(\"match number[%02d] %s\\n\",\n"
		"\t\ti,string.slice(val.begin,val.end))); //prints \"Test\"\n"
		"}\n"
		"printf(\"%s %d 0x%02X\\n\",\"this is a test :\",123,10);\n");
	const SRunResult r = runSq(dir, "ex.nut");
	EXPECT_EQ(r.Status, 0) << r.Err;
	// Index 0 is the whole match and indices 1 to 3 are the groups, padded by %02d.
	EXPECT_EQ(r.Out, "match number[00] 123 Test;\nmatch number[01] 123\nmatch number[02] Test\nmatch number[03] ;\n"
					 "this is a test : 123 0x0A\n");
}

TEST(SqInterpreter, versionAndHelp)
{
	CTempDir dir;
	const SRunResult v = runSq(dir, "-v");
	EXPECT_EQ(v.Status, 0);
	// rfind with position 0 checks that the output starts with the version string.
	EXPECT_EQ(v.Out.rfind(SQUIRREL_VERSION, 0), 0u) << v.Out;
	const SRunResult h = runSq(dir, "-h");
	EXPECT_EQ(h.Status, 0);
	EXPECT_NE(h.Out.find("usage: sq"), std::string::npos);
}

} // namespace
