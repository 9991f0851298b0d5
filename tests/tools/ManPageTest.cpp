/*
 * Checks the help-to-roff writer in two ways: short help texts go through CManPageWriter::write
 * and the page must contain expected roff fragments, and listEntries must read a command list. The
 * last test renders the installed page of each built program and of each of its listed commands
 * with man. Every option that the program's --help names must then appear in that rendered text.
 */
#include "man/CManPageWriter.h"
#include "support/CChildProcess.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

using tandril::test::CChildProcess;
using tandril::tools::CManPageWriter;

namespace
{

// Every case shares this page name, summary, version and see-also list, so the header test can
// expect "TANDRIL-X", "does x", "9.9" and tandril(1).
std::string page(const std::string& help)
{
	return CManPageWriter::write({"tandril-x", "does x", "9.9", help, {"tandril"}});
}

struct SLayoutCase
{
	const char* What;
	const char* Help;
	const char* Expected;
};

// Each Expected is a fragment that must occur somewhere in the page, not the whole page, so one
// case can test one rule; the escapes show "-" written as "\-", a leading "." given "\&" and "\"
// written as "\e".
const SLayoutCase LayoutCases[] = {
	{"usage continuation lines stay in the synopsis", "usage: tandril x FILE [--a N]\n           [--b]\n\nText.\n",
		".SH SYNOPSIS\n.nf\ntandril x FILE [\\-\\-a N]\n    [\\-\\-b]\n.fi\n.SH DESCRIPTION\nText.\n"},
	{"options open an OPTIONS section, bold option and italic argument", "usage: x\n\nText.\n  -o, --output FILE  where\n",
		".SH DESCRIPTION\nText.\n.SH OPTIONS\n.TP\n\\fB\\-o\\fR, \\fB\\-\\-output\\fR \\fIFILE\\fR\nwhere\n"},
	{"deeper lines continue an option", "usage: x\n\n  --shot PATH   the last frame;\n                every Nth frame\n",
		".TP\n\\fB\\-\\-shot\\fR \\fIPATH\\fR\nthe last frame;\nevery Nth frame\n"},
	{"a short heading names the list below it", "usage: x\n\ncommands:\n  pack    build\n  run     play\n",
		".SH COMMANDS\n.TP\n\\fBpack\\fR\nbuild\n.TP\n\\fBrun\\fR\nplay\n"},
	{"text after a list is a NOTES section", "usage: x\n\n  --a   one\n\nExit status: 0.\n",
		".TP\n\\fB\\-\\-a\\fR\none\n.SH NOTES\nExit status: 0.\n"},
	{"blank lines separate paragraphs", "usage: x\n\nOne.\n\nTwo.\n", ".SH DESCRIPTION\nOne.\n.PP\nTwo.\n"},
	{"a line starting with a period is not a request", "usage: x\n\n.hidden files\n", ".SH DESCRIPTION\n\\&.hidden files\n"},
	{"backslashes are printed", "usage: x\n\nC:\\dir\n", "C:\\edir\n"},
};

TEST(ManPageWriter, LaysOutHelpText)
{
	for (const SLayoutCase& c : LayoutCases)
		EXPECT_NE(page(c.Help).find(c.Expected), std::string::npos) << c.What << "\n" << page(c.Help);
}

TEST(ManPageWriter, WritesHeaderNameAndSeeAlso)
{
	const std::string roff = page("usage: x\n");
	// rfind from position 0 can only match at the start, so this checks that the page begins with
	// the .TH line.
	EXPECT_EQ(roff.rfind(".TH \"TANDRIL-X\" \"1\" \"\" \"9.9\"", 0), 0u) << roff;
	EXPECT_NE(roff.find(".SH NAME\ntandril\\-x \\- does x\n"), std::string::npos) << roff;
	EXPECT_NE(roff.find(".SH SEE ALSO\n\\fBtandril\\fR(1)\n"), std::string::npos) << roff;
}

TEST(ManPageWriter, ListsTheEntriesUnderAHeading)
{
	// "late" follows a paragraph after the list, so only the two entries directly under the
	// heading count.
	const auto entries = CManPageWriter::listEntries(
		"usage: t\n\ncommands:\n  publish   write a program\n  dump      show chunks\n\nmore text\n  late  no\n", "commands:");
	ASSERT_EQ(entries.size(), 2u);
	EXPECT_EQ(entries[0].Name, "publish");
	EXPECT_EQ(entries[0].Summary, "write a program");
	EXPECT_EQ(entries[1].Name, "dump");
	EXPECT_TRUE(CManPageWriter::listEntries("usage: t\n", "commands:").empty());
}

//! Every option named in a help text ("-o", "--width").
std::set<std::string> optionsIn(const std::string& help)
{
	std::set<std::string> options;
	// An option must start the text or follow whitespace, "[", "|" or ",", so the hyphen inside a
	// word such as "tandril-x" is not taken; group 2 is the option alone, as "--a" from "[--a N]".
	const std::regex option(R"((^|[\s\[|,])(--?[A-Za-z0-9][A-Za-z0-9-]*))");
	for (std::sregex_iterator it(help.begin(), help.end(), option), end; it != end; ++it)
		options.insert((*it)[2]);
	return options;
}

//! The page as man shows it, without the overstrikes of bold and underlined text.
std::string rendered(const std::string& name)
{
	// MANPAGER=cat prints the page instead of paging it, the wide MANWIDTH keeps long lines whole
	// so a find can match them, and 2>&1 keeps man's own errors in the captured text.
	const std::string shown = CChildProcess::capture(
		"MANWIDTH=200 MANPAGER=cat man -l '" TANDRIL_BINARY_DIR "/man/man1/" + name + ".1' 2>&1");
	std::string plain;
	for (char c : shown)
	{
		// man marks bold and underline by a character, a backspace and the character to show, so
		// dropping the one before each backspace turns "N\bN" into "N".
		if (c == '\b' && !plain.empty())
			plain.pop_back();
		else
			plain += c;
	}
	return plain;
}

// The installed pages render and name every option their program's --help names.
TEST(ManPages, RenderWithEveryOptionOfTheirHelp)
{
	const std::string bin = TANDRIL_BINARY_DIR "/bin/";
	const std::string toolHelp = CChildProcess::capture(bin + "tandril --help");
	std::vector<std::pair<std::string, std::string>> pages = {
		{"tandril", toolHelp}, {"sq", CChildProcess::capture(bin + "sq --help")}};
	for (const CManPageWriter::SEntry& command : CManPageWriter::listEntries(toolHelp, "commands:"))
		pages.push_back({"tandril-" + command.Name, CChildProcess::capture(bin + "tandril " + command.Name + " --help")});
	// The tool's page, sq's page and at least six command pages.
	ASSERT_GE(pages.size(), 8u);

	std::set<std::string> checked;
	for (const auto& [name, help] : pages)
	{
		const std::string text = rendered(name);
		EXPECT_NE(text.find("NAME"), std::string::npos) << name << ": " << text;
		// man shows the roff "tandril\-x \- does x" with plain hyphens.
		EXPECT_NE(text.find(name + " - "), std::string::npos) << name << ": " << text;
		for (const std::string& option : optionsIn(help))
		{
			EXPECT_NE(text.find(option), std::string::npos) << name << " lacks " << option << "\n" << text;
			checked.insert(option);
		}
	}
	// The option scan itself must find options (publish and sq have them).
	EXPECT_TRUE(checked.count("--width") && checked.count("-c"));
}

} // namespace
