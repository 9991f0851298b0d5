/*
 * Maps each subcommand name to a summary and a function, and dispatch runs the one named by
 * argv[1]. The matched function runs under CCommandGuard with argv shifted by one, so it sees its
 * own name as argv[0] and its options from argv[1] on, which is where CArguments::parse starts. A
 * request for help prints the usage to standard output with status 0; a missing or unknown name
 * prints it to standard error with status 2.
 */
#include "cli/CCommandTable.h"

#include "common/CCommandGuard.h"
#include "publish/CPublishCommand.h"
#include "pack/CPackCommand.h"
#include "unpack/CUnpackCommand.h"
#include "run/CRunCommand.h"
#include "dump/CDumpCommand.h"
#include "sound/CSoundCommand.h"
#include "inspect/CInspectCommand.h"

#include <cstring>
#include <iostream>

namespace tandril::tools
{

namespace
{

struct SCommand
{
	const char* Name;
	const char* Summary;
	int (*Run)(int argc, char** argv);
};

int runPublish(int argc, char** argv)
{
	return CPublishCommand::run(argc, argv);
}

// Usage lists the commands in this order, and lookup takes the first exact, case-sensitive match.
const SCommand Commands[] = {
	{"publish", "write a presentation program from a document or its JSON description", runPublish},
	{"dump", "show the chunk tree of a document or presentation program", tandril::tools::runDumpCommand},
	{"sound", "play sound files through the sound engine", runSoundCommand},
	{"pack", "build a document from its JSON description", runPackCommand},
	{"unpack", "write a document's JSON description and its files", runUnpackCommand},
	{"run", "play a document headless at a fixed frame rate, with screenshots", runRunCommand},
	{"inspect", "load a document or presentation program and show what was loaded", runInspectCommand},
};

void printUsage(std::ostream& out)
{
	out << "usage: tandril COMMAND [ARGS...]\n\ncommands:\n";
	// Each name is padded to ten columns so that the summaries line up; "dump" gets six spaces.
	for (const SCommand& command : Commands)
		out << "  " << command.Name << std::string(10 - std::strlen(command.Name), ' ') << command.Summary << "\n";
	out << "\n'tandril COMMAND --help' describes a command.\n";
}

} // namespace

int CCommandTable::dispatch(int argc, char** argv)
{
	if (argc < 2)
	{
		printUsage(std::cerr);
		return 2;
	}
	const char* name = argv[1];
	if (std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0 || std::strcmp(name, "help") == 0)
	{
		printUsage(std::cout);
		return 0;
	}
	for (const SCommand& command : Commands)
		if (std::strcmp(name, command.Name) == 0)
			return CCommandGuard::run(std::string("tandril ") + command.Name,
				[&] { return command.Run(argc - 1, argv + 1); }, std::cerr);
	std::cerr << "tandril: unknown command '" << name << "'\n\n";
	printUsage(std::cerr);
	return 2;
}

} // namespace tandril::tools
