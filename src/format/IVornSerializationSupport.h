#ifndef TANDRIL_FORMAT_IVORNSERIALIZATIONSUPPORT_H
#define TANDRIL_FORMAT_IVORNSERIALIZATIONSUPPORT_H

namespace tandril
{

class CVornDeserializer;
class CVornSerializer;

//! The document payload of a node, behaviour or action.
/** Inherited beside the engine base class. readContent starts at the first
byte of the payload and must consume exactly the payload's fields: the
enclosing reader continues where it stops. */
class IVornSerializationSupport
{
public:
	virtual ~IVornSerializationSupport() = default;

	//! Writes the payload in the layout readContent reads.
	virtual void writeContent(CVornSerializer* writer) const = 0;

	virtual void readContent(CVornDeserializer* reader) = 0;
};

} // namespace tandril

#endif
