#ifndef TANDRIL_TOOLS_CCOMMANDTABLE_H
#define TANDRIL_TOOLS_CCOMMANDTABLE_H

namespace tandril::tools
{

//! Finds the subcommand named by argv[1] and runs it with argv shifted by one.
class CCommandTable
{
public:
	static int dispatch(int argc, char** argv);
};

} // namespace tandril::tools

#endif
