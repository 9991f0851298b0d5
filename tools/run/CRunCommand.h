#ifndef TANDRIL_TOOLS_CRUNCOMMAND_H
#define TANDRIL_TOOLS_CRUNCOMMAND_H

namespace tandril::tools
{

//! `tandril run FILE ...`: plays a document headless, frame by frame.
int runRunCommand(int argc, char** argv);

} // namespace tandril::tools

#endif
