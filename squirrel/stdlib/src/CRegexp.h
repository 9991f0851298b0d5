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

//! A compiled regular expression and the standard library's matcher: greedy,
//! without backtracking. A repetition stops as soon as it has its minimum
//! count and the element after it matches at the current position; an
//! alternative that matches is kept. Work and recursion are bounded.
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
	//! The element after the one being matched, and what follows that one.
	struct SFollow
	{
		const SRegexpNode* Node;
		const SFollow* Next;
	};

	int matchNode(const SRegexpNode& node, int pos, const SFollow* follow);
	int matchLeaf(const SRegexpNode& node, int pos) const;
	int matchSequence(const SRegexpNode& node, int pos, const SFollow* follow);
	int matchRepeat(const SRegexpNode& node, int pos, const SFollow* follow);
	ERegexpResult run(size_t start, bool wholeText);

	SRegexpProgram Program;
	std::string Error;
	bool Compiled = false;
	std::vector<int> Slots;
	const unsigned char* Text = nullptr;
	int TextLength = 0;
	size_t Steps = 0;
	size_t StepLimit = 10000000;
	int Depth = 0;
	bool Aborted = false;
};

} // end namespace sqstd

#endif
