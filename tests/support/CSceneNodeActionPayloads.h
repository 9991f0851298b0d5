#ifndef TANDRIL_TESTS_SUPPORT_CSCENENODEACTIONPAYLOADS_H
#define TANDRIL_TESTS_SUPPORT_CSCENENODEACTIONPAYLOADS_H

#include "support/CVornFixtures.h"

#include <cstdint>
#include <string>

namespace tandril::test
{

//! Action chunks (tag 30: type id, then payload) of the scene-node actions,
//! assembled by hand from their field tables.
class CSceneNodeActionPayloads
{
public:
	using Bytes = CVornFixtures::Bytes;
	using SVec3 = CVornFixtures::SVec3;

	//! An animated flag with no time follows as flag 0.
	static constexpr std::int32_t NotAnimated = -1;

	//! Type 0: change, target id, use current, reserved 0.
	static Bytes visibility(std::int32_t change, std::int32_t id, bool useCurrent);
	//! Type 1 (or 12 with cameraTarget): mode, target id, use current,
	//! vector, relative use current, relative id, animated flag and, when
	//! timeMs is not NotAnimated, the flag 1 and timeMs.
	static Bytes position(std::int32_t mode, std::int32_t id, bool useCurrent, const SVec3& vector,
		bool relativeUseCurrent, std::int32_t relativeId, std::int32_t timeMs = NotAnimated,
		bool cameraTarget = false);
	//! Type 2: mode, target id, use current, vector, animated flag, time.
	static Bytes rotation(std::int32_t mode, std::int32_t id, bool useCurrent, const SVec3& vector,
		std::int32_t timeMs = NotAnimated);
	//! Type 3: mode, target id, use current, vector, reserved 0.
	static Bytes scale(std::int32_t mode, std::int32_t id, bool useCurrent, const SVec3& vector);
	//! Type 4: reserved mode, target id, use current, texture name, reserved 0.
	static Bytes texture(std::int32_t mode, std::int32_t id, bool useCurrent, const std::string& name);
	//! Type 9: target id, use current, loop, animation name, reserved 0.
	static Bytes animation(std::int32_t id, bool useCurrent, bool loop, const std::string& name);
	//! Type 11: camera id, reserved 0.
	static Bytes activeCamera(std::int32_t id);
};

} // namespace tandril::test

#endif
