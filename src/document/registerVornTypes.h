#ifndef TANDRIL_DOCUMENT_REGISTERVORNTYPES_H
#define TANDRIL_DOCUMENT_REGISTERVORNTYPES_H

namespace tandril
{

class CVornTypeRegistry;

//! Fills registry with every record type of the document: one line per
//! type. The player (through CVornDocument) and the authoring tool call it;
//! nothing registers itself.
void registerVornTypes(CVornTypeRegistry& registry);

} // namespace tandril

#endif
