/*
 * Implements the default payload methods by walking describe with the matching field walker: the
 * binary writer or reader, or the engine attribute writer or reader. Each method does nothing when
 * given a null target.
 */
#include "format/IVornSerializationSupport.h"

#include "format/CVornAttributeReader.h"
#include "format/CVornAttributeWriter.h"
#include "format/CVornFieldReader.h"
#include "format/CVornFieldWriter.h"

namespace tandril
{

void IVornSerializationSupport::writeContent(CVornSerializer* writer) const
{
	if (!writer)
		return;
	CVornFieldWriter fields(writer);
	// The writer only reads each bound member and stores back the same value.
	const_cast<IVornSerializationSupport*>(this)->describe(fields);
}

void IVornSerializationSupport::readContent(CVornDeserializer* reader)
{
	if (!reader)
		return;
	CVornFieldReader fields(reader);
	describe(fields);
	// finish runs after the whole field list and before afterRead, so afterRead sees every member
	// already read.
	fields.finish();
	afterRead(reader);
}

void IVornSerializationSupport::writeFieldAttributes(irr::io::IAttributes* out) const
{
	if (!out)
		return;
	CVornAttributeWriter fields(out);
	const_cast<IVornSerializationSupport*>(this)->describe(fields);
}

void IVornSerializationSupport::readFieldAttributes(irr::io::IAttributes* in)
{
	if (!in)
		return;
	CVornAttributeReader fields(in);
	describe(fields);
}

} // namespace tandril
