/*
 * Wraps a Squirrel VM for tests. The constructor opens the VM, stores the harness as its foreign
 * pointer and registers the math, blob, system, string and io libraries in the root table. The
 * static print callbacks then use that pointer to append formatted text to Output or ErrorOutput.
 * run and runReportingErrors both go through execute, which compiles the code, calls it with the
 * root table as this, copies any error message into LastError and restores the stack top. CTempDir
 * and the two file helpers give tests a scratch directory and raw byte access to the files that
 * scripts read and write.
 */
#include "CScriptHarness.h"

#include <sqstdaux.h>
#include <sqstdblob.h>
#include <sqstdio.h>
#include <sqstdmath.h>
#include <sqstdstring.h>
#include <sqstdsystem.h>

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
// Formats printf-style text into a std::string sized exactly to the output. For example, "%d" with
// 123 measures 3, fills a 4-byte buffer and keeps 3 characters.
std::string formatText(const SQChar* format, va_list args)
{
	va_list copy;
	// vsnprintf consumes a va_list, so the measuring pass runs on a copy and args stays usable for
	// the real write below.
	va_copy(copy, args);
	const int needed = vsnprintf(nullptr, 0, format, copy);
	va_end(copy);
	// An empty result and an encoding error (a negative count) both give an empty string.
	if (needed <= 0)
		return std::string();
	std::vector<char> buffer(static_cast<size_t>(needed) + 1);
	vsnprintf(buffer.data(), buffer.size(), format, args);
	return std::string(buffer.data(), static_cast<size_t>(needed));
}
}

CScriptHarness::CScriptHarness(bool separateErrors) : Vm(sq_open(1024))
{
	// This must be set before anything prints, because the callbacks find the harness only through
	// this pointer.
	sq_setforeignptr(Vm, this);
	sq_setprintfunc(Vm, print, separateErrors ? printError : nullptr);
	sq_pushroottable(Vm);
	EXPECT_TRUE(SQ_SUCCEEDED(sqstd_register_mathlib(Vm)));
	EXPECT_TRUE(SQ_SUCCEEDED(sqstd_register_bloblib(Vm)));
	EXPECT_TRUE(SQ_SUCCEEDED(sqstd_register_systemlib(Vm)));
	EXPECT_TRUE(SQ_SUCCEEDED(sqstd_register_stringlib(Vm)));
	EXPECT_TRUE(SQ_SUCCEEDED(sqstd_register_iolib(Vm)));
	// Pops the root table that was pushed for registration, so every test starts from an empty
	// stack, as the next check confirms.
	sq_pop(Vm, 1);
	EXPECT_EQ(sq_gettop(Vm), 0);
}

CScriptHarness::~CScriptHarness()
{
	sq_close(Vm);
}

void CScriptHarness::print(HSQUIRRELVM v, const SQChar* format, ...)
{
	va_list args;
	va_start(args, format);
	static_cast<CScriptHarness*>(sq_getforeignptr(v))->Output += formatText(format, args);
	va_end(args);
}

void CScriptHarness::printError(HSQUIRRELVM v, const SQChar* format, ...)
{
	va_list args;
	va_start(args, format);
	static_cast<CScriptHarness*>(sq_getforeignptr(v))->ErrorOutput += formatText(format, args);
	va_end(args);
}

bool CScriptHarness::run(const std::string& code)
{
	return execute(code, "test", false);
}

bool CScriptHarness::runReportingErrors(const std::string& code, const char* sourceName)
{
	// The handlers stay set on the VM after this call returns.
	sqstd_seterrorhandlers(Vm);
	return execute(code, sourceName, true);
}

bool CScriptHarness::execute(const std::string& code, const char* sourceName, bool raise)
{
	LastError.clear();
	// Saving the top lets the function discard whatever is left on the stack at the end, whichever
	// path was taken: the closure, the root table or the error value.
	const SQInteger top = sq_gettop(Vm);
	bool ok = SQ_SUCCEEDED(sq_compilebuffer(Vm, code.data(), static_cast<SQInteger>(code.size()), sourceName,
		raise ? SQTrue : SQFalse));
	if (ok)
	{
		sq_pushroottable(Vm);
		// Calls the closure with one argument, the root table, which becomes its this. The return
		// value is not kept.
		ok = SQ_SUCCEEDED(sq_call(Vm, 1, SQFalse, raise ? SQTrue : SQFalse));
	}
	if (!ok)
	{
		// Pushes the last error. Only a string error is copied, so a non-string thrown value
		// leaves LastError empty.
		sq_getlasterror(Vm);
		const SQChar* message = nullptr;
		if (SQ_SUCCEEDED(sq_getstring(Vm, -1, &message)))
			LastError = message;
	}
	sq_settop(Vm, top);
	return ok;
}

CTempDir::CTempDir()
{
	std::string pattern = (std::filesystem::temp_directory_path() / "sqstd-test-XXXXXX").string();
	std::vector<char> buffer(pattern.begin(), pattern.end());
	buffer.push_back(0);
	// mkdtemp rewrites the trailing XXXXXX in place, which is why the pattern is copied into a
	// writable, zero-terminated buffer.
	const char* made = mkdtemp(buffer.data());
	EXPECT_NE(made, nullptr);
	// On failure Dir stays empty, so path() gives names directly under "/" and the destructor
	// removes nothing.
	Dir = made ? made : "";
}

CTempDir::~CTempDir()
{
	// The error_code overload keeps a failed removal from throwing out of the destructor.
	std::error_code ec;
	if (!Dir.empty())
		std::filesystem::remove_all(Dir, ec);
}

std::string readFileBytes(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	// Reads to end of file. A missing or unreadable file gives an empty string rather than an
	// error.
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFileBytes(const std::string& path, const std::string& bytes)
{
	// Creates or truncates the file. The explicit length lets the bytes contain zeros.
	std::ofstream out(path, std::ios::binary);
	out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
