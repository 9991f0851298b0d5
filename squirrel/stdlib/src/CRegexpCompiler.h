#ifndef SQSTD_C_REGEXP_COMPILER_H
#define SQSTD_C_REGEXP_COMPILER_H

#include "SRegexpProgram.h"

#include <cstddef>
#include <memory>
#include <string>

namespace sqstd
{

//! Translates a pattern in the library's syntax into a matcher program.
/** Syntax: \ quotes, ^ $ . | ( ) (?: ) [] classes, greedy * + ? {n} {n,} {n,m},
escapes \t \n \r \f, classes \a \A \w \W \s \S \d \D \x \X \c \C \p \P \l \u,
word boundaries \b \B, balanced runs \mXY. */
class CRegexpCompiler
{
public:
	//! Returns false and sets the error text when the pattern is malformed.
	bool compile(const char* pattern, size_t length, SRegexpProgram& out);
	const std::string& getError() const { return Error; }

private:
	std::unique_ptr<SRegexpNode> parseAlternation(int depth);
	std::unique_ptr<SRegexpNode> parseSequence(int depth);
	std::unique_ptr<SRegexpNode> parseAtom(int depth);
	std::unique_ptr<SRegexpNode> parseQuantifier(std::unique_ptr<SRegexpNode> atom);
	std::unique_ptr<SRegexpNode> parseClass();
	std::unique_ptr<SRegexpNode> parseEscape();
	bool parseNumber(int& value);
	bool addPredefinedClass(char c, std::bitset<256>& set) const;
	int addClass(const std::bitset<256>& set);
	bool fail(const char* message);

	const char* Pattern = nullptr;
	size_t Length = 0;
	size_t Pos = 0;
	SRegexpProgram* Program = nullptr;
	std::string Error;
};

} // end namespace sqstd

#endif
