#ifndef SQSTD_S_REGEXP_PROGRAM_H
#define SQSTD_S_REGEXP_PROGRAM_H

#include <bitset>
#include <vector>

namespace sqstd
{

//! Instructions of the backtracking matcher.
enum ERegexpOp
{
	ERO_CHAR,           //!< A: byte to match
	ERO_ANY,            //!< any byte
	ERO_CLASS,          //!< A: index into Classes
	ERO_BEGIN,          //!< start of the string
	ERO_END,            //!< end of the string
	ERO_WORD_BOUNDARY,
	ERO_NOT_WORD_BOUNDARY,
	ERO_SPLIT,          //!< try A first, B on backtrack
	ERO_JUMP,           //!< continue at A
	ERO_SAVE,           //!< store the position in slot A
	ERO_CHECK_PROGRESS, //!< fail when the position equals slot A (empty loop iteration)
	ERO_MATCH
};

struct SRegexpInstruction
{
	ERegexpOp Op;
	int A;
	int B;
};

//! Compiled pattern: slots 0..2*GroupCount+1 hold capture bounds (group 0
//! is the whole match), the following MarkCount slots hold loop marks.
struct SRegexpProgram
{
	std::vector<SRegexpInstruction> Code;
	std::vector<std::bitset<256>> Classes;
	int GroupCount = 0;
	int MarkCount = 0;
};

} // end namespace sqstd

#endif
