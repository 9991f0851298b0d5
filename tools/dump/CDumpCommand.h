#ifndef TANDRIL_TOOLS_CDUMPCOMMAND_H
#define TANDRIL_TOOLS_CDUMPCOMMAND_H

namespace tandril::tools
{

//! `tandril dump FILE`: prints the chunk tree of a document, or of the
//! document inside a published presentation program. argv[0] is "dump".
//! Returns 0 for a well-formed document, 1 otherwise (2 for wrong usage).
int runDumpCommand(int argc, char** argv);

} // namespace tandril::tools

#endif
