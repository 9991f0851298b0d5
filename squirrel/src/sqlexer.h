// Tokenizer for Squirrel source text.
#pragma once
#include "squirrel.h"
#include <string>

enum SQToken : SQInteger
{
	TK_EOF = 0,
	TK_IDENTIFIER = 258,
	TK_STRING_LITERAL,
	TK_INTEGER,
	TK_FLOAT,
	TK_EQ,
	TK_NE,
	TK_LE,
	TK_GE,
	TK_AND,
	TK_OR,
	TK_NEWSLOT,
	TK_SHIFTL,
	TK_SHIFTR,
	TK_USHIFTR,
	TK_PLUSEQ,
	TK_MINUSEQ,
	TK_MULEQ,
	TK_DIVEQ,
	TK_MODEQ,
	TK_PLUSPLUS,
	TK_MINUSMINUS,
	TK_DOUBLE_COLON,
	TK_3WAYSCMP,
	TK_ATTR_OPEN,
	TK_ATTR_CLOSE,
	TK_VARPARAMS,
	// keywords
	TK_WHILE,
	TK_DO,
	TK_IF,
	TK_ELSE,
	TK_BREAK,
	TK_CONTINUE,
	TK_RETURN,
	TK_NULL,
	TK_FUNCTION,
	TK_LOCAL,
	TK_FOR,
	TK_FOREACH,
	TK_IN,
	TK_TYPEOF,
	TK_DELETE,
	TK_TRY,
	TK_CATCH,
	TK_THROW,
	TK_CLONE,
	TK_YIELD,
	TK_RESUME,
	TK_SWITCH,
	TK_CASE,
	TK_DEFAULT,
	TK_THIS,
	TK_CLASS,
	TK_EXTENDS,
	TK_CONSTRUCTOR,
	TK_INSTANCEOF,
	TK_TRUE,
	TK_FALSE,
	TK_STATIC,
	TK_ENUM,
	TK_CONST,
	TK_DELEGATE,
	TK___LINE__,
	TK___FILE__
};

class CSqLexer
{
public:
	CSqLexer(SQLEXREADFUNC read, SQUserPointer up);
	SQInteger lex();
	const char* tokenName(SQInteger tok) const;

	SQInteger Token = 0;
	SQInteger PrevToken = 0;
	std::string StrVal;
	SQInteger IntVal = 0;
	SQFloat FloatVal = 0;
	SQInteger Line = 1, Column = 1;       // position of the current token
	SQInteger PrevLine = 1;               // line where the previous token ended
	SQInteger CurLine = 1, CurColumn = 1; // reader position
	bool NewlineBefore = false;           // a line break precedes the current token
	std::string Error;                    // set on a lexical error

private:
	SQLEXREADFUNC Read;
	SQUserPointer Up;
	SQInteger Ch = 0;
	void next();
	SQInteger readString(SQInteger delim, bool verbatim);
	SQInteger readNumber();
	SQInteger fail(const char* msg);
};
