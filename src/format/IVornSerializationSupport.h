#ifndef TANDRIL_FORMAT_IVORNSERIALIZATIONSUPPORT_H
#define TANDRIL_FORMAT_IVORNSERIALIZATIONSUPPORT_H

namespace irr::io
{
class IAttributes;
}

namespace tandril
{

class CVornDeserializer;
class CVornSerializer;
class IVornRecordFields;

//! The document payload of a node, behaviour or action.
/** Inherited beside the engine base class. The payload is one field list,
describe(), from which everything else follows: readContent and
writeContent walk it with the binary reader and writer, the authoring tool
with its JSON and dump forms. readContent starts at the first byte of the
payload and consumes exactly the payload's fields: the enclosing reader
continues where it stops. */
class IVornSerializationSupport
{
public:
	virtual ~IVornSerializationSupport() = default;

	//! The payload's fields in stored order, each bound to its member (see
	//! IVornRecordFields); by default none.
	virtual void describe(IVornRecordFields& fields) {}

	//! Writes the payload in the layout readContent reads; by default the
	//! field list.
	virtual void writeContent(CVornSerializer* writer) const;

	//! Reads the payload; by default the field list, then afterRead.
	virtual void readContent(CVornDeserializer* reader);

	//! The field list as engine attributes under the fields' names, for types
	//! whose attribute names are their field names: their
	//! serializeAttributes and deserializeAttributes call these.
	void writeFieldAttributes(irr::io::IAttributes* out) const;
	void readFieldAttributes(irr::io::IAttributes* in);

protected:
	//! The hook for what a type derives from its fields once they are read
	//! (a projection matrix, a clamped value).
	virtual void afterRead(CVornDeserializer* reader) {}
};

} // namespace tandril

#endif
