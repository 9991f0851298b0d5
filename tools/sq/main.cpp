// sq: runs Squirrel scripts, compiles them to bytecode files, or offers an
// interactive prompt. Exit status 0 on success, 1 on any error.
#include "sq/CInteractiveConsole.h"

#include <sqstdaux.h>
#include <sqstdblob.h>
#include <sqstdio.h>
#include <sqstdmath.h>
#include <sqstdstring.h>
#include <sqstdsystem.h>
#include <squirrel.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// Command-line settings; Output defaults to out.cnut and is used only with -c.
struct SOptions
{
	bool CompileOnly = false;
	bool DebugInfo = false;
	bool ShowVersion = false;
	bool ShowHelp = false;
	std::string Output = "out.cnut";
	std::string Script;
	std::vector<std::string> Arguments;
};

// Receives the VM's print output; printToStderr takes its error output.
void printToStdout(HSQUIRRELVM, const SQChar* format, ...)
{
	va_list args;
	va_start(args, format);
	vfprintf(stdout, format, args);
	va_end(args);
}

void printToStderr(HSQUIRRELVM, const SQChar* format, ...)
{
	va_list args;
	va_start(args, format);
	vfprintf(stderr, format, args);
	va_end(args);
}

void printUsage(FILE* out)
{
	fprintf(out,
		"usage: sq <options> <scriptpath [args]>.\n"
		"Available options are:\n"
		"   -c              compiles the file to bytecode (default output 'out.cnut')\n"
		"   -o              specifies output file for the -c option\n"
		"   -d              generates debug infos\n"
		"   -v              displays version infos\n"
		"   -h, --help      prints help\n");
}

//! Returns false after reporting a malformed command line.
bool parseOptions(int argc, char** argv, SOptions& options)
{
	int i = 1;
	// Options end at the first argument not starting with '-', or at a lone "-", which is taken as
	// the script name.
	for (; i < argc && argv[i][0] == '-' && argv[i][1] != 0; ++i)
	{
		const std::string option = argv[i];
		if (option == "-c")
			options.CompileOnly = true;
		else if (option == "-d")
			options.DebugInfo = true;
		else if (option == "-v")
			options.ShowVersion = true;
		else if (option == "-h" || option == "--help" || option == "-?")
			options.ShowHelp = true;
		else if (option == "-o")
		{
			if (++i >= argc)
			{
				fprintf(stderr, "sq: -o needs a file name\n");
				return false;
			}
			options.Output = argv[i];
		}
		else if (option == "--")
		{
			// "--" ends the options, so the next argument is the script even if it starts with
			// '-'.
			++i;
			break;
		}
		else
		{
			fprintf(stderr, "sq: unknown option '%s'\n", argv[i]);
			printUsage(stderr);
			return false;
		}
	}
	// Everything after the script is passed to it, except in compile mode.
	if (i < argc)
		options.Script = argv[i++];
	if (options.CompileOnly)
	{
		// "sq -c FILE -o OUT": the output may also follow the script.
		for (; i < argc; ++i)
		{
			// Only "-o OUT" pairs may follow the script. E.g. "sq -c a.nut -o b.cnut" sets Output
			// to b.cnut; any other word, or a trailing -o, is refused.
			if (std::strcmp(argv[i], "-o") != 0 || i + 1 >= argc)
			{
				fprintf(stderr, "sq: unexpected argument '%s' after the script to compile\n", argv[i]);
				return false;
			}
			options.Output = argv[++i];
		}
		if (options.Script.empty())
		{
			fprintf(stderr, "sq: -c needs a script\n");
			return false;
		}
	}
	for (; i < argc; ++i)
		options.Arguments.emplace_back(argv[i]);
	return true;
}

void registerLibraries(HSQUIRRELVM v)
{
	// The libraries go into the root table, which is then popped; the error handlers print compile
	// and run-time errors.
	sq_pushroottable(v);
	sqstd_register_bloblib(v);
	sqstd_register_iolib(v);
	sqstd_register_systemlib(v);
	sqstd_register_mathlib(v);
	sqstd_register_stringlib(v);
	sq_pop(v, 1);
	sqstd_seterrorhandlers(v);
}

//! Reports the VM's last error for failures no handler has printed.
void reportLastError(HSQUIRRELVM v, const char* what)
{
	// The fallback and its length of 13 stay when the error cannot be made a string.
	const SQChar* message = "unknown error";
	SQInteger length = 13;
	sq_getlasterror(v);
	if (SQ_SUCCEEDED(sq_tostring(v, -1)))
		sq_getstringandsize(v, -1, &message, &length);
	// an error value can be a huge string: report its start only
	const int shown = 200;
	// E.g. a 5000-character message prints its first 200 characters, then "... (5000 characters)".
	if (length > shown)
		fprintf(stderr, "sq: %s: %.*s... (%d characters)\n", what, shown, message, static_cast<int>(length));
	else
		fprintf(stderr, "sq: %s: %s\n", what, message);
}

bool isReadable(const std::string& path)
{
	FILE* f = fopen(path.c_str(), "rb");
	if (!f)
		return false;
	fclose(f);
	return true;
}

//! Bytecode load failures bypass the compile-error handler and need a report of their own.
bool isBytecodeFile(const std::string& path)
{
	unsigned char tag[2] = {0, 0};
	FILE* f = fopen(path.c_str(), "rb");
	if (!f)
		return false;
	const bool read = fread(tag, 1, 2, f) == 2;
	fclose(f);
	// The first two bytes, read little-endian, are compared with the bytecode stream tag.
	return read && (tag[0] | (tag[1] << 8)) == SQ_BYTECODE_STREAM_TAG;
}

//! Loads the script; reports what the compile-error handler has not already printed.
bool loadScript(HSQUIRRELVM v, const std::string& path)
{
	// On success the loaded closure is left on the stack for the caller.
	if (SQ_SUCCEEDED(sqstd_loadfile(v, path.c_str(), SQTrue)))
		return true;
	// For source files, compile errors were already printed by the handler.
	if (isBytecodeFile(path))
		reportLastError(v, "cannot load the bytecode file");
	return false;
}

int compileScript(HSQUIRRELVM v, const SOptions& options)
{
	if (!loadScript(v, options.Script))
		return 1;
	// Writes the closure that loadScript left on top of the stack.
	if (SQ_FAILED(sqstd_writeclosuretofile(v, options.Output.c_str())))
	{
		reportLastError(v, "cannot write the bytecode file");
		return 1;
	}
	return 0;
}

int runScript(HSQUIRRELVM v, const SOptions& options)
{
	if (!loadScript(v, options.Script))
		return 1;
	sq_pushroottable(v);
	// E.g. "sq s.nut a b" calls the script with three parameters: the root table as this, then "a"
	// and "b" as strings.
	for (const std::string& a : options.Arguments)
		sq_pushstring(v, a.c_str(), static_cast<SQInteger>(a.size()));
	// Run-time errors are printed by the standard handler.
	if (SQ_FAILED(sq_call(v, 1 + static_cast<SQInteger>(options.Arguments.size()), SQFalse, SQTrue)))
		return 1;
	return 0;
}

} // namespace

int main(int argc, char** argv)
{
	SOptions options;
	if (!parseOptions(argc, argv, options))
		return 1;
	// Help wins over every other option; -v alone prints the version and exits, and with a script
	// it goes on.
	if (options.ShowHelp)
	{
		printUsage(stdout);
		return 0;
	}
	if (options.ShowVersion)
	{
		printf("%s %s\n", SQUIRREL_VERSION, SQUIRREL_COPYRIGHT);
		if (options.Script.empty())
			return 0;
	}
	// Checked before the VM exists, so an unreadable script gets a plain message.
	if (!options.Script.empty() && !isReadable(options.Script))
	{
		fprintf(stderr, "sq: cannot open '%s'\n", options.Script.c_str());
		return 1;
	}

	// 1024 is the VM's initial stack size.
	HSQUIRRELVM v = sq_open(1024);
	if (!v)
	{
		fprintf(stderr, "sq: cannot create the virtual machine\n");
		return 1;
	}
	sq_setprintfunc(v, printToStdout, printToStderr);
	// Set before any script is loaded, so it applies when the script is compiled.
	sq_enabledebuginfo(v, options.DebugInfo ? SQTrue : SQFalse);
	registerLibraries(v);

	int status = 0;
	// With no script, the console reads stdin; -c always has a script, as parseOptions ensures.
	if (options.Script.empty())
		CInteractiveConsole(v, stdin, stdout).run();
	else if (options.CompileOnly)
		status = compileScript(v, options);
	else
		status = runScript(v, options);
	sq_close(v);
	return status;
}
