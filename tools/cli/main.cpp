// The tandril command-line tool: one subcommand per authoring task.
#include "cli/CCommandTable.h"

int main(int argc, char** argv)
{
	return tandril::tools::CCommandTable::dispatch(argc, argv);
}
