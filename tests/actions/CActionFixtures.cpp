/*
 * Builds byte fixtures from the inside out. Payload fields are written in order with CByteBuilder,
 * an action wraps its type id and payload in chunk 30, and a list wraps its joined action chunks
 * in chunk 29.
 */
#include "actions/CActionFixtures.h"

#include "support/CByteBuilder.h"

namespace tandril::test
{

using F = CVornFixtures;

CActionFixtures::Bytes CActionFixtures::list(const std::vector<Bytes>& actions)
{
	return F::chunk(29, F::join(actions));
}

CActionFixtures::Bytes CActionFixtures::action(std::int32_t type, const Bytes& payload)
{
	CByteBuilder content;
	content.s32(type).append(payload);
	return F::chunk(30, content.bytes());
}

CActionFixtures::Bytes CActionFixtures::setPayload(const std::string& name, std::int32_t operation,
	std::int32_t valueType, const std::string& value)
{
	CByteBuilder out;
	// The leading 0 is the version field of the payload.
	out.s32(0).string(name).s32(operation).s32(valueType).string(value);
	return out.bytes();
}

CActionFixtures::Bytes CActionFixtures::ifPayload(const std::string& name, std::int32_t condition,
	std::int32_t valueType, const std::string& value, const Bytes* nested)
{
	CByteBuilder out;
	// The nested bytes follow the flag as they are, so they must already be a whole list chunk.
	out.s32(0).string(name).s32(condition).s32(valueType).string(value).s32(nested ? 1 : 0);
	if (nested)
		out.append(*nested);
	return out.bytes();
}

} // namespace tandril::test
