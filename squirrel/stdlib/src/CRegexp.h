#ifndef SQSTD_C_REGEXP_H
#define SQSTD_C_REGEXP_H

#include "SRegexpProgram.h"

#include <cstddef>
#include <string>
#include <vector>

namespace sqstd
{

enum ERegexpResult
{
	ERR_MATCH,
	ERR_NO_MATCH,
	//! The backtracking budget ran out: the pattern is too costly for this text.
	ERR_TOO_COMPLEX
};

//! Bounds of one capture; both -1 when the group took no part in the match.
struct SRegexpMatch
{
	int Begin;
	int End;
};

//! A compiled regular expression and a bounded backtracking matcher.
class CRegexp
{
public:
	//! Compiles the pattern; returns false and keeps the message in getError() on failure.
	bool compile(const char* pattern, size_t length);
	const std::string& getError() const { return Error; }

	//! Finds the leftmost match starting at or after start.
	ERegexpResult search(const char* text, size_t length, size_t start);
	//! Succeeds only when the whole text matches.
	ERegexpResult match(const char* text, size_t length);

	//! Number of captures including the whole match (index 0).
	int getSubExpCount() const { return Program.GroupCount + 1; }
	//! Capture n of the last successful search or match.
	SRegexpMatch getSubExp(int n) const;

	//! Work limit per search or match, in matcher steps.
	void setStepLimit(size_t steps) { StepLimit = steps; }

private:
	struct SBacktrack
	{
		int Pc;    //!< >= 0: resume at Pc; < 0: restore slot -Pc-1
		int Value; //!< position to resume at, or the slot's old value
	};

	ERegexpResult run(size_t start, bool wholeText);

	SRegexpProgram Program;
	std::string Error;
	bool Compiled = false;
	std::vector<int> Slots;
	std::vector<SBacktrack> Stack;
	const unsigned char* Text = nullptr;
	int TextLength = 0;
	size_t Steps = 0;
	size_t StepLimit = 10000000;
};

} // end namespace sqstd

#endif
