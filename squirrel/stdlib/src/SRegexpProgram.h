#ifndef SQSTD_S_REGEXP_PROGRAM_H
#define SQSTD_S_REGEXP_PROGRAM_H

#include <bitset>
#include <memory>
#include <vector>

namespace sqstd
{

//! Elements that match by themselves.
enum ERegexpOp
{
	ERO_CHAR,  //!< A: byte to match
	ERO_ANY,   //!< any byte
	ERO_CLASS, //!< A: index into Classes
	ERO_BEGIN, //!< start of the string
	ERO_END,   //!< end of the string
	ERO_WORD_BOUNDARY,
	ERO_NOT_WORD_BOUNDARY,
	ERO_BALANCED //!< A opens, B closes a balanced run (\m)
};

//! One element of the pattern tree.
struct SRegexpNode
{
	enum EKind
	{
		EK_EMPTY,
		EK_LEAF,
		EK_CONCAT,
		EK_ALTERNATION,
		EK_GROUP,
		EK_REPEAT
	};

	explicit SRegexpNode(EKind kind) : Kind(kind) {}

	//! True for leaves that consume no character.
	bool isZeroWidthLeaf() const
	{
		return Kind == EK_LEAF && LeafOp != ERO_CHAR && LeafOp != ERO_ANY && LeafOp != ERO_CLASS &&
			LeafOp != ERO_BALANCED;
	}

	EKind Kind;
	ERegexpOp LeafOp = ERO_CHAR;
	int A = 0;
	int B = 0;
	int Group = -1; //!< capture number of a group, -1: not capturing
	int Min = 0;
	int Max = 0; //!< -1: unbounded
	std::vector<std::unique_ptr<SRegexpNode>> Children;
};

//! Compiled pattern: the tree under a capturing group 0 (the whole match).
struct SRegexpProgram
{
	std::unique_ptr<SRegexpNode> Root;
	std::vector<std::bitset<256>> Classes;
	int GroupCount = 0;
};

} // end namespace sqstd

#endif
