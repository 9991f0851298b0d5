#ifndef SQSTD_TEST_C_SCRIPT_HARNESS_H
#define SQSTD_TEST_C_SCRIPT_HARNESS_H

#include <squirrel.h>

#include <string>

//! A VM with every standard library registered whose printed text is captured.
class CScriptHarness
{
public:
	//! With separateErrors the error handlers write to ErrorOutput, else to Output.
	explicit CScriptHarness(bool separateErrors = false);
	~CScriptHarness();
	CScriptHarness(const CScriptHarness&) = delete;
	CScriptHarness& operator=(const CScriptHarness&) = delete;

	//! Compiles and runs the code with the root table as 'this'. Errors do not
	//! reach the handlers; the message is kept in LastError.
	bool run(const std::string& code);
	//! Same, but compile and run-time errors go through the standard handlers.
	bool runReportingErrors(const std::string& code, const char* sourceName = "test");

	HSQUIRRELVM getVm() const { return Vm; }

	std::string Output;
	std::string ErrorOutput;
	std::string LastError;

private:
	static void print(HSQUIRRELVM v, const SQChar* format, ...);
	static void printError(HSQUIRRELVM v, const SQChar* format, ...);
	bool execute(const std::string& code, const char* sourceName, bool raise);

	HSQUIRRELVM Vm;
};

//! A fresh directory for the files of one test; removed with its content.
class CTempDir
{
public:
	CTempDir();
	~CTempDir();
	CTempDir(const CTempDir&) = delete;
	CTempDir& operator=(const CTempDir&) = delete;

	std::string path(const std::string& name) const { return Dir + "/" + name; }

private:
	std::string Dir;
};

std::string readFileBytes(const std::string& path);
void writeFileBytes(const std::string& path, const std::string& bytes);


//! A script and the text it prints.
struct SScriptCase
{
	const char* Code;
	const char* Expected;
};

//! A script that must fail, and a part of the error message it must raise.
struct SScriptErrorCase
{
	const char* Code;
	const char* Error;
};

#endif
