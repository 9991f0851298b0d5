#ifndef SQ_C_INTERACTIVE_CONSOLE_H
#define SQ_C_INTERACTIVE_CONSOLE_H

#include <squirrel.h>

#include <cstdio>
#include <string>

//! Read-eval-print loop over a stream: statements run in the root table,
//! "=expression" prints the value, quit() or end of input leaves.
class CInteractiveConsole
{
public:
	CInteractiveConsole(HSQUIRRELVM vm, FILE* input, FILE* output);

	//! Runs until quit() or the end of the input.
	void run();

private:
	static SQInteger quit(HSQUIRRELVM v);
	//! Reads one statement, continuing lines while braces are open or a line ends with '\'.
	bool readStatement(std::string& code);
	void execute(const std::string& code);

	HSQUIRRELVM Vm;
	FILE* Input;
	FILE* Output;
	bool Done = false;
};

#endif
