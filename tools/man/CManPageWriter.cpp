/*
 * Turns a command's plain-text help into a roff man page. A leading "usage:" line becomes
 * SYNOPSIS; short unindented lines ending in ':' that are followed by entries become sections;
 * indented entries become .TP items with styled terms; other text flows into DESCRIPTION, or into
 * NOTES after a list. listEntries pulls term and description pairs out from under a named heading,
 * and escape guards roff's control characters.
 */
#include "man/CManPageWriter.h"

#include <cctype>
#include <sstream>

namespace tandril::tools
{

namespace
{

std::vector<std::string> splitLines(const std::string& text)
{
	std::vector<std::string> lines;
	std::istringstream in(text);
	for (std::string line; std::getline(in, line);)
	{
		// Strips CR so help text with CRLF line endings splits cleanly.
		if (!line.empty() && line.back() == '\r')
			line.pop_back();
		lines.push_back(line);
	}
	return lines;
}

size_t indentOf(const std::string& line)
{
	// Counts leading spaces only, not tabs; a line of only spaces returns its full length.
	const size_t first = line.find_first_not_of(' ');
	return first == std::string::npos ? line.size() : first;
}

std::string trim(const std::string& text)
{
	const size_t first = text.find_first_not_of(" \t");
	if (first == std::string::npos)
		return {};
	return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string upper(std::string text)
{
	for (char& c : text)
		c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
	return text;
}

bool startsWithNoCase(const std::string& text, const std::string& prefix)
{
	return text.size() >= prefix.size() && upper(text.substr(0, prefix.size())) == upper(prefix);
}

bool isBlank(const std::string& line)
{
	return trim(line).empty();
}

bool isOption(const std::string& line)
{
	const std::string text = trim(line);
	// Must be indented, with '-' followed by '-' or a letter or digit: "  -v" and "  --out FILE"
	// qualify, while an unindented "-x" does not.
	return indentOf(line) > 0 && text.size() > 1 && text[0] == '-'
		&& (text[1] == '-' || std::isalnum(static_cast<unsigned char>(text[1])));
}

//! An indented line of a list: an option, or a term and its description
//! separated by two or more spaces.
bool isEntry(const std::string& line)
{
	return isOption(line) || (indentOf(line) > 0 && trim(line).find("  ") != std::string::npos);
}

//! A short unindented line ending in ':' that introduces the list below it.
bool isHeading(const std::vector<std::string>& lines, size_t i)
{
	const std::string& line = lines[i];
	if (indentOf(line) != 0 || line.empty() || line.back() != ':' || i + 1 >= lines.size() || !isEntry(lines[i + 1]))
		return false;
	// At most one space (find equals rfind), so "Options:" or "Output options:" qualify but a
	// longer sentence does not.
	return line.find(' ') == std::string::npos || line.find(' ') == line.rfind(' ');
}

//! Options in bold, their arguments in italics.
std::string formatTerm(const std::string& term)
{
	std::istringstream words(term);
	std::string out;
	for (std::string word; words >> word;)
	{
		std::string tail;
		if (word.size() > 1 && word.back() == ',')
		{
			tail = ",";
			word.pop_back();
		}
		if (!out.empty())
			out += ' ';
		// A leading '-' or any lowercase letter makes a word bold, otherwise italic: "--out FILE,"
		// gives \fB\-\-out\fR \fIFILE\fR, with the comma kept outside the font change.
		const bool option = word[0] == '-' || word.find_first_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos;
		out += (option ? "\\fB" : "\\fI") + CManPageWriter::escape(word) + "\\fR" + tail;
	}
	return out;
}

} // namespace

std::string CManPageWriter::escape(const std::string& text)
{
	std::string out;
	// A leading '.' or '\'' would start a roff request, so "\&" neutralizes it; a backslash
	// becomes \e and a hyphen \- .
	if (!text.empty() && (text[0] == '.' || text[0] == '\''))
		out = "\\&";
	for (char c : text)
	{
		if (c == '\\')
			out += "\\e";
		else if (c == '-')
			out += "\\-";
		else
			out += c;
	}
	return out;
}

std::vector<CManPageWriter::SEntry> CManPageWriter::listEntries(const std::string& helpText, const std::string& heading)
{
	const std::vector<std::string> lines = splitLines(helpText);
	std::vector<SEntry> entries;
	size_t i = 0;
	// The heading is matched trimmed and case-insensitively; if it is missing, i runs past the end
	// and no entries are returned.
	while (i < lines.size() && upper(trim(lines[i])) != upper(heading))
		++i;
	// Takes only the consecutive entry lines after the heading, stopping at the first blank or
	// other line.
	for (++i; i < lines.size() && isEntry(lines[i]); ++i)
	{
		const std::string text = trim(lines[i]);
		const size_t gap = text.find("  ");
		entries.push_back({text.substr(0, gap), gap == std::string::npos ? std::string() : trim(text.substr(gap))});
	}
	return entries;
}

std::string CManPageWriter::write(const SPage& page)
{
	std::ostringstream out;
	// .nh turns off hyphenation and .ad l sets left-aligned text.
	out << ".TH \"" << upper(page.Name) << "\" \"1\" \"\" \"" << page.Version << "\" \"User Commands\"\n"
		<< ".nh\n.ad l\n"
		<< ".SH NAME\n" << escape(page.Name) << " \\- " << escape(page.Summary) << "\n";

	const std::vector<std::string> lines = splitLines(page.HelpText);
	size_t i = 0;
	while (i < lines.size() && isBlank(lines[i]))
		++i;
	if (i < lines.size() && startsWithNoCase(trim(lines[i]), "usage:"))
	{
		// The six characters of "usage:" are dropped; indented lines that follow are kept as
		// continuation lines in no-fill mode.
		out << ".SH SYNOPSIS\n.nf\n" << escape(trim(trim(lines[i]).substr(6))) << "\n";
		for (++i; i < lines.size() && !isBlank(lines[i]) && indentOf(lines[i]) > 0; ++i)
			out << "    " << escape(trim(lines[i])) << "\n";
		out << ".fi\n";
	}

	bool inDescription = false;
	bool inList = false;
	bool afterList = false;
	bool paragraphPending = false;
	bool hasOptionsSection = false;
	size_t entryIndent = 0;
	for (; i < lines.size(); ++i)
	{
		const std::string& line = lines[i];
		if (isBlank(line))
		{
			paragraphPending = true;
			continue;
		}
		const size_t indent = indentOf(line);
		// A line indented deeper than the current entry that is not an option continues that
		// entry's description.
		if (inList && indent > entryIndent && !isOption(line))
		{
			out << escape(trim(line)) << "\n";
			continue;
		}
		if (isHeading(lines, i))
		{
			const std::string title = upper(line.substr(0, line.size() - 1));
			hasOptionsSection = hasOptionsSection || title == "OPTIONS";
			out << ".SH " << escape(title) << "\n";
			inList = true;
			paragraphPending = false;
			entryIndent = indentOf(lines[i + 1]);
			continue;
		}
		if (isEntry(line))
		{
			// Option entries that appear under no heading get a single implicit OPTIONS section.
			if (!inList && isOption(line) && !hasOptionsSection)
			{
				out << ".SH OPTIONS\n";
				hasOptionsSection = true;
			}
			const std::string text = trim(line);
			const size_t gap = text.find("  ");
			out << ".TP\n" << formatTerm(text.substr(0, gap)) << "\n";
			if (gap != std::string::npos)
				out << escape(trim(text.substr(gap))) << "\n";
			inList = true;
			paragraphPending = false;
			entryIndent = indent;
			continue;
		}
		// The first plain line after a list opens NOTES, the first before any list opens
		// DESCRIPTION, and later paragraphs separated by blank lines get .PP.
		if (inList)
		{
			inList = false;
			afterList = true;
			out << ".SH NOTES\n";
		}
		else if (!inDescription && !afterList)
			out << ".SH DESCRIPTION\n";
		else if (paragraphPending)
			out << ".PP\n";
		inDescription = true;
		paragraphPending = false;
		out << escape(trim(line)) << "\n";
	}

	if (!page.SeeAlso.empty())
	{
		out << ".SH SEE ALSO\n";
		// Each name is shown in bold with section (1), separated by commas.
		for (size_t n = 0; n < page.SeeAlso.size(); ++n)
			out << "\\fB" << escape(page.SeeAlso[n]) << "\\fR(1)" << (n + 1 < page.SeeAlso.size() ? ",\n" : "\n");
	}
	return out.str();
}

} // namespace tandril::tools
