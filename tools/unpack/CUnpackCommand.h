#ifndef TANDRIL_TOOLS_CUNPACKCOMMAND_H
#define TANDRIL_TOOLS_CUNPACKCOMMAND_H

namespace tandril::tools
{

//! `tandril unpack FILE OUTDIR`: writes document.json and every file it names.
int runUnpackCommand(int argc, char** argv);

} // namespace tandril::tools

#endif
