#ifndef TANDRIL_TOOLS_CINSPECTCOMMAND_H
#define TANDRIL_TOOLS_CINSPECTCOMMAND_H

namespace tandril::tools
{

//! `tandril inspect FILE [--json]`: loads a document, or the document inside
//! a presentation program, through the player's own loader on the null
//! renderer and prints what was loaded. argv[0] is "inspect". Returns 0 when
//! the document loaded, 1 otherwise (with the reason), 2 for wrong usage.
int runInspectCommand(int argc, char** argv);

} // namespace tandril::tools

#endif
