#ifndef TANDRIL_TOOLS_CPACKCOMMAND_H
#define TANDRIL_TOOLS_CPACKCOMMAND_H

namespace tandril::tools
{

//! `tandril pack DOCUMENT.json -o OUT`: builds a document from its JSON description.
int runPackCommand(int argc, char** argv);

} // namespace tandril::tools

#endif
