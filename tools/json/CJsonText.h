#ifndef TANDRIL_TOOLS_CJSONTEXT_H
#define TANDRIL_TOOLS_CJSONTEXT_H

#include "json/CJsonSource.h"

#include <string>

namespace tandril::tools
{

//! JSON text for people: one field per line, indented with tabs, with
//! arrays of plain values (vectors, colours, matrices) kept on one line.
class CJsonText
{
public:
	static std::string format(const json& value);
};

} // namespace tandril::tools

#endif
