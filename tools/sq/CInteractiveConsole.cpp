/*
 * Read-eval-print loop for Squirrel. run installs a root-table function quit bound to this
 * console. It then reads statements with readStatement and hands each to execute until Done is set
 * or the input ends.
 */
#include "sq/CInteractiveConsole.h"

CInteractiveConsole::CInteractiveConsole(HSQUIRRELVM vm, FILE* input, FILE* output)
	: Vm(vm), Input(input), Output(output)
{
}

SQInteger CInteractiveConsole::quit(HSQUIRRELVM v)
{
	SQUserPointer self = nullptr;
	sq_getuserpointer(v, -1, &self);
	// The console pointer is the closure's bound free variable, which sits on top of the stack;
	// returning 0 gives no value.
	static_cast<CInteractiveConsole*>(self)->Done = true;
	return 0;
}

void CInteractiveConsole::run()
{
	fprintf(Output, "%s %s\n", SQUIRREL_VERSION, SQUIRREL_COPYRIGHT);

	sq_pushroottable(Vm);
	sq_pushstring(Vm, "quit", -1);
	sq_pushuserpointer(Vm, this);
	sq_newclosure(Vm, quit, 1);
	sq_setnativeclosurename(Vm, -1, "quit");
	// At -3 is the root table, below the name and the closure.
	sq_newslot(Vm, -3, SQFalse);
	sq_pop(Vm, 1);

	std::string code;
	while (!Done)
	{
		fprintf(Output, "\nsq>");
		fflush(Output);
		if (!readStatement(code))
			break;
		execute(code);
	}
	fprintf(Output, "\n");
}

bool CInteractiveConsole::readStatement(std::string& code)
{
	code.clear();
	int depth = 0;
	for (;;)
	{
		const int c = fgetc(Input);
		// Input that ends mid-statement still runs the partial text; the next call then returns
		// false.
		if (c == EOF)
			return !code.empty();
		if (c == '{')
			++depth;
		else if (c == '}')
			--depth;
		if (c != '\n')
		{
			code.push_back(static_cast<char>(c));
			continue;
		}
		if (!code.empty() && code.back() == '\\')
		{
			// A trailing backslash becomes the newline, joining the next line.
			code.back() = '\n';
			continue;
		}
		if (depth > 0)
		{
			code.push_back('\n');
			continue;
		}
		return true;
	}
}

void CInteractiveConsole::execute(const std::string& code)
{
	if (code.empty())
		return;
	const bool printResult = code[0] == '=';
	// E.g. "=1+2" compiles "return (1+2)" and prints 3.
	const std::string source = printResult ? "return (" + code.substr(1) + ")" : code;
	const SQInteger top = sq_gettop(Vm);
	if (SQ_SUCCEEDED(sq_compilebuffer(Vm, source.data(), static_cast<SQInteger>(source.size()),
			"interactive console", SQTrue)))
	{
		sq_pushroottable(Vm);
		if (SQ_SUCCEEDED(sq_call(Vm, 1, printResult ? SQTrue : SQFalse, SQTrue)) && printResult)
		{
			const SQChar* text = nullptr;
			if (SQ_SUCCEEDED(sq_tostring(Vm, -1)) && SQ_SUCCEEDED(sq_getstring(Vm, -1, &text)))
				fprintf(Output, "%s\n", text);
		}
	}
	// Restores the stack whatever failed, dropping the closure and any result.
	sq_settop(Vm, top);
}
