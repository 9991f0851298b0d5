// tandril-man: writes the manual pages of tandril, its commands and sq from
// what their --help prints, so the two never disagree.
// usage: tandril-man OUTDIR TANDRIL SQ VERSION
#include "man/CManPageWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sys/wait.h>

namespace
{

using tandril::tools::CManPageWriter;

//! The standard output of a program run with the given arguments; false when
//! it cannot run, fails or prints nothing.
bool captureHelp(const std::string& program, const std::string& arguments, std::string& text)
{
	const std::string command = "'" + program + "' " + arguments + " 2>/dev/null";
	FILE* pipe = popen(command.c_str(), "r");
	if (!pipe)
		return false;
	text.clear();
	char buffer[4096];
	size_t count;
	while ((count = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
		text.append(buffer, count);
	const int status = pclose(pipe);
	return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0 && !text.empty();
}

//! Written beside the page and renamed over it, so a failed run leaves no half page.
bool writePage(const std::filesystem::path& directory, const CManPageWriter::SPage& page)
{
	const std::filesystem::path path = directory / (page.Name + ".1");
	const std::filesystem::path temporary = directory / (page.Name + ".1.tmp");
	{
		std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
		out << CManPageWriter::write(page);
		if (!out.flush())
			return false;
	}
	std::error_code error;
	std::filesystem::rename(temporary, path, error);
	return !error;
}

} // namespace

int main(int argc, char** argv)
{
	if (argc != 5)
	{
		std::cerr << "usage: tandril-man OUTDIR TANDRIL SQ VERSION\n";
		return 2;
	}
	const std::filesystem::path directory = argv[1];
	const std::string tandril = argv[2];
	const std::string sq = argv[3];
	const std::string version = argv[4];
	std::error_code error;
	std::filesystem::create_directories(directory, error);

	std::string toolHelp;
	if (!captureHelp(tandril, "--help", toolHelp))
	{
		std::cerr << "tandril-man: '" << tandril << " --help' failed\n";
		return 1;
	}
	const std::vector<CManPageWriter::SEntry> commands = CManPageWriter::listEntries(toolHelp, "commands:");

	std::vector<CManPageWriter::SPage> pages;
	CManPageWriter::SPage toolPage{"tandril", "author, check and publish Tandril presentations", version, toolHelp, {}};
	for (const CManPageWriter::SEntry& command : commands)
	{
		CManPageWriter::SPage page{"tandril-" + command.Name, command.Summary, version, {}, {"tandril"}};
		if (!captureHelp(tandril, command.Name + " --help", page.HelpText))
		{
			std::cerr << "tandril-man: '" << tandril << " " << command.Name << " --help' failed\n";
			return 1;
		}
		pages.push_back(page);
		toolPage.SeeAlso.push_back(page.Name);
	}
	toolPage.SeeAlso.push_back("sq");
	pages.push_back(toolPage);

	CManPageWriter::SPage sqPage{"sq", "the Squirrel interpreter and bytecode compiler", version, {}, {"tandril"}};
	if (!captureHelp(sq, "--help", sqPage.HelpText))
	{
		std::cerr << "tandril-man: '" << sq << " --help' failed\n";
		return 1;
	}
	pages.push_back(sqPage);

	for (const CManPageWriter::SPage& page : pages)
		if (!writePage(directory, page))
		{
			std::cerr << "tandril-man: cannot write " << (directory / (page.Name + ".1")).string() << "\n";
			return 1;
		}
	return 0;
}
