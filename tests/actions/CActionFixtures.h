#ifndef TANDRIL_TESTS_ACTIONS_CACTIONFIXTURES_H
#define TANDRIL_TESTS_ACTIONS_CACTIONFIXTURES_H

#include "support/CVornFixtures.h"

#include <cstdint>
#include <string>

namespace tandril::test
{

//! Action lists and action payloads assembled by hand from the record tables.
class CActionFixtures
{
public:
	using Bytes = CVornFixtures::Bytes;

	//! A list chunk (29) holding the given action chunks.
	static Bytes list(const std::vector<Bytes>& actions);

	//! An action chunk (30): the type id, then the payload.
	static Bytes action(std::int32_t type, const Bytes& payload);

	//! The set-or-change payload: version 0, name, operation, value type, value.
	static Bytes setPayload(const std::string& name, std::int32_t operation, std::int32_t valueType,
		const std::string& value);

	//! The if payload; with a nested list (whole bytes of a list chunk) the
	//! flag is 1 and the list follows, else the flag is 0.
	static Bytes ifPayload(const std::string& name, std::int32_t condition, std::int32_t valueType,
		const std::string& value, const Bytes* nested = nullptr);

	static Bytes set(const std::string& name, std::int32_t operation, std::int32_t valueType, const std::string& value)
	{
		return action(16, setPayload(name, operation, valueType, value));
	}
	static Bytes when(const std::string& name, std::int32_t condition, std::int32_t valueType, const std::string& value,
		const Bytes* nested = nullptr)
	{
		return action(17, ifPayload(name, condition, valueType, value, nested));
	}
};

} // namespace tandril::test

#endif
