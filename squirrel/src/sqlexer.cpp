/*
 * Turns characters pulled one at a time through the Read callback into tokens. The constructor
 * primes the one-character lookahead Ch. Each lex call skips whitespace and comments, records
 * where the token starts, and dispatches on Ch. readString and readNumber handle literals and
 * leave their values in StrVal, IntVal or FloatVal. Errors go through fail, which keeps the first
 * message and sets Token to -1.
 */
#include "sqlexer.h"
#include <cstdlib>
#include <cstring>
#include <cctype>
#include <climits>

namespace
{
struct SKeyword
{
	const char* Name;
	SQInteger Tok;
};
// Searched linearly in both directions: lex uses it to map a finished identifier to its keyword
// token, and tokenName uses it to map a token back to its spelling.
const SKeyword Keywords[] = {
	{"while", TK_WHILE},
	{"do", TK_DO},
	{"if", TK_IF},
	{"else", TK_ELSE},
	{"break", TK_BREAK},
	{"continue", TK_CONTINUE},
	{"return", TK_RETURN},
	{"null", TK_NULL},
	{"function", TK_FUNCTION},
	{"local", TK_LOCAL},
	{"for", TK_FOR},
	{"foreach", TK_FOREACH},
	{"in", TK_IN},
	{"typeof", TK_TYPEOF},
	{"delete", TK_DELETE},
	{"try", TK_TRY},
	{"catch", TK_CATCH},
	{"throw", TK_THROW},
	{"clone", TK_CLONE},
	{"yield", TK_YIELD},
	{"resume", TK_RESUME},
	{"switch", TK_SWITCH},
	{"case", TK_CASE},
	{"default", TK_DEFAULT},
	{"this", TK_THIS},
	{"class", TK_CLASS},
	{"extends", TK_EXTENDS},
	{"constructor", TK_CONSTRUCTOR},
	{"instanceof", TK_INSTANCEOF},
	{"true", TK_TRUE},
	{"false", TK_FALSE},
	{"static", TK_STATIC},
	{"enum", TK_ENUM},
	{"const", TK_CONST},
	{"delegate", TK_DELEGATE},
	{"__LINE__", TK___LINE__},
	{"__FILE__", TK___FILE__},
};
} // namespace

CSqLexer::CSqLexer(SQLEXREADFUNC read, SQUserPointer up) : Read(read), Up(up)
{
	next();
	// Reading the first character moved CurColumn from its initial 1 to 2, so it is reset to make
	// that character column 1.
	CurColumn = 1;
}

void CSqLexer::next()
{
	SQInteger c = Read(Up);
	// The column is set to 0 so that the first character on the new line counts as column 1.
	if (c == '\n')
	{
		CurLine++;
		CurColumn = 0;
	}
	else
		CurColumn++;
	Ch = c;
}

SQInteger CSqLexer::fail(const char* msg)
{
	// Only the first message is kept, so a later error cannot hide the cause that came first.
	if (Error.empty())
		Error = msg;
	return Token = -1;
}

const char* CSqLexer::tokenName(SQInteger tok) const
{
	for (const auto& k : Keywords)
		if (k.Tok == tok)
			return k.Name;
	// Operators and single-character tokens fall through to nullptr, so callers must handle a
	// missing name.
	switch (tok)
	{
	case TK_IDENTIFIER:
		return "IDENTIFIER";
	case TK_STRING_LITERAL:
		return "STRING_LITERAL";
	case TK_INTEGER:
		return "INTEGER";
	case TK_FLOAT:
		return "FLOAT";
	case TK_EOF:
		return "end of script";
	default:
		return nullptr;
	}
}

SQInteger CSqLexer::lex()
{
	// These are saved before any whitespace is skipped, so PrevLine is the line the previous token
	// ended on, not the line of the new one.
	PrevToken = Token;
	PrevLine = CurLine;
	NewlineBefore = false;
	for (;;)
	{
		// These are set again on every pass, so after whitespace and comments are skipped they
		// point at the token's first character.
		Line = CurLine;
		Column = CurColumn;
		switch (Ch)
		{
		case SQUIRREL_EOB:
			return Token = TK_EOF;
		case '\n':
			NewlineBefore = true;
			next();
			continue;
		case ' ':
		case '\t':
		case '\r':
		case '\f':
		case '\v':
			next();
			continue;
		case '#':
			while (Ch != '\n' && Ch != SQUIRREL_EOB)
				next();
			continue;
		// A '/' can start a block comment, a line comment, '/=' or the attribute closer '/>'.
		case '/':
			next();
			if (Ch == '*')
			{
				next();
				for (;;)
				{
					if (Ch == SQUIRREL_EOB)
						return fail("missing \"*/\" in comment");
					if (Ch == '*')
					{
						next();
						if (Ch == '/')
						{
							next();
							break;
						}
						continue;
					}
					// A line break inside a block comment still counts as a newline before the
					// next token.
					if (Ch == '\n')
						NewlineBefore = true;
					next();
				}
				continue;
			}
			if (Ch == '/')
			{
				while (Ch != '\n' && Ch != SQUIRREL_EOB)
					next();
				continue;
			}
			if (Ch == '=')
			{
				next();
				return Token = TK_DIVEQ;
			}
			if (Ch == '>')
			{
				next();
				return Token = TK_ATTR_CLOSE;
			}
			return Token = '/';
		case '=':
			next();
			if (Ch == '=')
			{
				next();
				return Token = TK_EQ;
			}
			return Token = '=';
		case '<':
			next();
			// '<=' may be extended to the three-way compare '<=>'.
			if (Ch == '=')
			{
				next();
				if (Ch == '>')
				{
					next();
					return Token = TK_3WAYSCMP;
				}
				return Token = TK_LE;
			}
			if (Ch == '-')
			{
				next();
				return Token = TK_NEWSLOT;
			}
			if (Ch == '<')
			{
				next();
				return Token = TK_SHIFTL;
			}
			if (Ch == '/')
			{
				next();
				return Token = TK_ATTR_OPEN;
			}
			return Token = '<';
		case '>':
			next();
			if (Ch == '=')
			{
				next();
				return Token = TK_GE;
			}
			if (Ch == '>')
			{
				next();
				if (Ch == '>')
				{
					next();
					return Token = TK_USHIFTR;
				}
				return Token = TK_SHIFTR;
			}
			return Token = '>';
		case '!':
			next();
			if (Ch == '=')
			{
				next();
				return Token = TK_NE;
			}
			return Token = '!';
		case '@':
			next();
			// '@' starts a verbatim string only when '"' follows at once; otherwise it is a token
			// by itself.
			if (Ch != '"')
				return Token = '@';
			return readString('"', true);
		case '"':
		case '\'':
			return readString(Ch, false);
		case '{':
		case '}':
		case '(':
		case ')':
		case '[':
		case ']':
		case ';':
		case ',':
		case '?':
		case '^':
		case '~':
		{
			SQInteger t = Ch;
			next();
			return Token = t;
		}
		case '.':
			next();
			if (Ch != '.')
				return Token = '.';
			next();
			// Only '.' and '...' are valid, so exactly two dots is an error.
			if (Ch != '.')
				return fail("invalid token '..'");
			next();
			return Token = TK_VARPARAMS;
		case '&':
			next();
			if (Ch == '&')
			{
				next();
				return Token = TK_AND;
			}
			return Token = '&';
		case '|':
			next();
			if (Ch == '|')
			{
				next();
				return Token = TK_OR;
			}
			return Token = '|';
		case ':':
			next();
			if (Ch == ':')
			{
				next();
				return Token = TK_DOUBLE_COLON;
			}
			return Token = ':';
		case '*':
			next();
			if (Ch == '=')
			{
				next();
				return Token = TK_MULEQ;
			}
			return Token = '*';
		case '%':
			next();
			if (Ch == '=')
			{
				next();
				return Token = TK_MODEQ;
			}
			return Token = '%';
		case '-':
			next();
			if (Ch == '=')
			{
				next();
				return Token = TK_MINUSEQ;
			}
			if (Ch == '-')
			{
				next();
				return Token = TK_MINUSMINUS;
			}
			return Token = '-';
		case '+':
			next();
			if (Ch == '=')
			{
				next();
				return Token = TK_PLUSEQ;
			}
			if (Ch == '+')
			{
				next();
				return Token = TK_PLUSPLUS;
			}
			return Token = '+';
		default:
			if (isdigit((int)Ch))
				return readNumber();
			// The whole word is read before the keyword check, so "iffy" stays an identifier and
			// is not read as 'if'.
			if (isalpha((int)Ch) || Ch == '_')
			{
				StrVal.clear();
				while (isalnum((int)Ch) || Ch == '_')
				{
					StrVal.push_back((char)Ch);
					next();
				}
				for (const auto& k : Keywords)
					if (StrVal == k.Name)
						return Token = k.Tok;
				return Token = TK_IDENTIFIER;
			}
			// Codes outside a byte are reported without being printed into the message.
			if (Ch < 0 || Ch > 255)
				return fail("invalid character");
			{
				char msg[64];
				snprintf(msg, sizeof msg, "unexpected character '%c'", (int)Ch);
				return fail(msg);
			}
		}
	}
}

SQInteger CSqLexer::readString(SQInteger delim, bool verbatim)
{
	StrVal.clear();
	// Skips the opening delimiter.
	next();
	for (;;)
	{
		if (Ch == SQUIRREL_EOB)
			return fail("unfinished string");
		if (Ch == '\n' && !verbatim)
			return fail("newline in a constant");
		if (Ch == delim)
		{
			next();
			// In a verbatim string a doubled quote stands for one quote: @"a""b" gives a"b.
			if (verbatim && Ch == '"')
			{
				StrVal.push_back('"');
				next();
				continue;
			}
			break;
		}
		if (Ch == '\\' && !verbatim)
		{
			next();
			switch (Ch)
			{
			case 'x':
			{
				next();
				if (!isxdigit((int)Ch))
					return fail("hexadecimal number expected");
				unsigned v = 0;
				// Reads up to four hex digits, and the char cast keeps only the low byte: "\x141"
				// gives v = 0x141, and 0x41 is stored. Here the loop has already moved past the
				// digits, so the continue skips the next() below.
				for (int i = 0; i < 4 && isxdigit((int)Ch); i++)
				{
					v = v * 16 + (isdigit((int)Ch) ? Ch - '0' : (tolower((int)Ch) - 'a' + 10));
					next();
				}
				StrVal.push_back((char)v);
				continue;
			}
			case 't':
				StrVal.push_back('\t');
				break;
			case 'a':
				StrVal.push_back('\a');
				break;
			case 'b':
				StrVal.push_back('\b');
				break;
			case 'n':
				StrVal.push_back('\n');
				break;
			case 'r':
				StrVal.push_back('\r');
				break;
			case 'v':
				StrVal.push_back('\v');
				break;
			case 'f':
				StrVal.push_back('\f');
				break;
			case '0':
				StrVal.push_back('\0');
				break;
			case '\\':
				StrVal.push_back('\\');
				break;
			case '"':
				StrVal.push_back('"');
				break;
			case '\'':
				StrVal.push_back('\'');
				break;
			default:
				return fail("unrecognised escaper char");
			}
			// Moves past the escape letter.
			next();
			continue;
		}
		StrVal.push_back((char)Ch);
		next();
	}
	// A single-quoted literal is a character code, not a string: 'A' gives the integer 65. After
	// escapes it must hold exactly one character, so '\n' is accepted but 'ab' and '' fail.
	if (delim == '\'')
	{
		if (StrVal.size() != 1)
			return fail("invalid character");
		IntVal = (SQInteger)(unsigned char)StrVal[0];
		return Token = TK_INTEGER;
	}
	return Token = TK_STRING_LITERAL;
}

SQInteger CSqLexer::readNumber()
{
	std::string s;
	bool isFloat = false;
	if (Ch == '0')
	{
		// The '0' is kept in s so that "0" and "0.5" can go on down the decimal path.
		s.push_back('0');
		next();
		if (Ch == 'x' || Ch == 'X')
		{
			next();
			uint32_t v = 0;
			int n = 0;
			while (isxdigit((int)Ch))
			{
				v = v * 16 + (isdigit((int)Ch) ? Ch - '0' : (tolower((int)Ch) - 'a' + 10));
				n++;
				next();
			}
			if (!n)
				return fail("expected hex digits");
			// Eight hex digits fill the uint32_t; a ninth digit is rejected, but only after all
			// the digits have been read.
			if (n > 8)
				return fail("too many digits for an Hex number");
			IntVal = (SQInteger)v;
			return Token = TK_INTEGER;
		}
		if (isdigit((int)Ch))
		{
			// octal
			uint32_t v = 0;
			while (isdigit((int)Ch))
			{
				// Any number that starts with 0 and then a digit is octal, so "09" fails here.
				if (Ch > '7')
					return fail("invalid octal number");
				v = v * 8 + (Ch - '0');
				next();
			}
			IntVal = (SQInteger)v;
			return Token = TK_INTEGER;
		}
	}
	while (isdigit((int)Ch))
	{
		s.push_back((char)Ch);
		next();
	}
	if (Ch == '.')
	{
		// A trailing '.' alone is enough to make a float: "1." passes "1." to strtod.
		isFloat = true;
		s.push_back('.');
		next();
		while (isdigit((int)Ch))
		{
			s.push_back((char)Ch);
			next();
		}
	}
	if (Ch == 'e' || Ch == 'E')
	{
		isFloat = true;
		s.push_back('e');
		next();
		if (Ch == '+' || Ch == '-')
		{
			s.push_back((char)Ch);
			next();
		}
		if (!isdigit((int)Ch))
			return fail("exponent expected");
		while (isdigit((int)Ch))
		{
			s.push_back((char)Ch);
			next();
		}
	}
	// Rejects a number that runs straight into a name, as in "12ab".
	if (isalpha((int)Ch) || Ch == '_')
		return fail("invalid number");
	if (isFloat)
	{
		FloatVal = (SQFloat)strtod(s.c_str(), nullptr);
		return Token = TK_FLOAT;
	}
	// Integers wrap to 32 bits like the reference implementation's atoi-based parse.
	uint64_t v = 0;
	// v is below 2^32 before each step, so v*10+9 cannot overflow 64 bits. For "4294967296" the
	// last step gives exactly 2^32, which the mask turns into 0.
	for (char c : s)
	{
		v = v * 10 + (uint64_t)(c - '0');
		if (v > 0xFFFFFFFFull)
			v &= 0xFFFFFFFFull;
	}
	IntVal = (SQInteger)(uint32_t)v;
	return Token = TK_INTEGER;
}
