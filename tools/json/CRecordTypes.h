#ifndef TANDRIL_TOOLS_CRECORDTYPES_H
#define TANDRIL_TOOLS_CRECORDTYPES_H

namespace tandril
{
class CVornTypeRegistry;
}

namespace tandril::tools
{

//! The authoring tool's record types: one registry, filled by
//! registerVornTypes the first time a command asks for it and unchanged
//! afterwards.
class CRecordTypes
{
public:
	static const CVornTypeRegistry& get();
};

} // namespace tandril::tools

#endif
