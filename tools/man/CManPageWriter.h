#ifndef TANDRIL_TOOLS_CMANPAGEWRITER_H
#define TANDRIL_TOOLS_CMANPAGEWRITER_H

#include <string>
#include <vector>

namespace tandril::tools
{

//! Turns a program's --help text into a section-1 manual page, so the manual
//! says exactly what --help says.
//!
//! The help text's shape: a "usage:" line (indented lines continue it), then
//! paragraphs separated by blank lines. A line that starts with a dash after
//! its indentation is an option; any other indented line with two or more
//! spaces inside is an entry of a list (a command and its summary). Lines
//! indented deeper than the entry above continue its description. A short
//! line ending in ':' right before a list becomes the list's section heading.
class CManPageWriter
{
public:
	struct SPage
	{
		//! The page's name, e.g. "tandril-publish".
		std::string Name;
		//! One line for the NAME section.
		std::string Summary;
		std::string Version;
		std::string HelpText;
		//! Pages listed under SEE ALSO.
		std::vector<std::string> SeeAlso;
	};

	//! The page in roff (man macros).
	static std::string write(const SPage& page);

	struct SEntry
	{
		std::string Name;
		std::string Summary;
	};

	//! The entries of the list under the heading (e.g. "commands:") of a help
	//! text: the commands of `tandril --help` and their summaries.
	static std::vector<SEntry> listEntries(const std::string& helpText, const std::string& heading);

	//! Text escaped for roff: backslashes, dashes (so options read as typed),
	//! and a leading period or apostrophe.
	static std::string escape(const std::string& text);
};

} // namespace tandril::tools

#endif
