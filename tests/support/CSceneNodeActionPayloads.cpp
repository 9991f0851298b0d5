/*
 * Builds scene-node action chunks byte by byte. Each builder writes the action's type id and then
 * its fields through CByteBuilder, and action() wraps the result in a tag-30 chunk from
 * CVornFixtures. Booleans go out as one byte and ids, modes and times as 32-bit integers.
 */
#include "support/CSceneNodeActionPayloads.h"

#include "support/CByteBuilder.h"

namespace tandril::test
{

using F = CVornFixtures;
using Bytes = CSceneNodeActionPayloads::Bytes;

namespace
{

Bytes action(CByteBuilder& content)
{
	return F::chunk(30, content.bytes());
}

} // namespace

Bytes CSceneNodeActionPayloads::visibility(std::int32_t change, std::int32_t id, bool useCurrent)
{
	CByteBuilder out;
	// Example: visibility(1, 5, true) writes 0, 1 and 5 as four bytes each, then the byte 1 and a
	// trailing 0, for a 17-byte payload.
	out.s32(0).s32(change).s32(id).u8(useCurrent ? 1 : 0).s32(0);
	return action(out);
}

Bytes CSceneNodeActionPayloads::position(std::int32_t mode, std::int32_t id, bool useCurrent, const SVec3& vector,
	bool relativeUseCurrent, std::int32_t relativeId, std::int32_t timeMs, bool cameraTarget)
{
	CByteBuilder out;
	// cameraTarget only changes the type id from 1 to 12; the fields that follow are laid out the
	// same.
	out.s32(cameraTarget ? 12 : 1).s32(mode).s32(id).u8(useCurrent ? 1 : 0);
	F::vector3(out, vector);
	out.u8(relativeUseCurrent ? 1 : 0).s32(relativeId);
	// NotAnimated writes the flag 0 alone; any other timeMs writes the flag 1 followed by the
	// time, so the payload grows by four bytes.
	if (timeMs == NotAnimated)
		out.s32(0);
	else
		out.s32(1).s32(timeMs);
	return action(out);
}

Bytes CSceneNodeActionPayloads::rotation(std::int32_t mode, std::int32_t id, bool useCurrent, const SVec3& vector,
	std::int32_t timeMs)
{
	CByteBuilder out;
	out.s32(2).s32(mode).s32(id).u8(useCurrent ? 1 : 0);
	F::vector3(out, vector);
	if (timeMs == NotAnimated)
		out.s32(0);
	else
		out.s32(1).s32(timeMs);
	return action(out);
}

Bytes CSceneNodeActionPayloads::scale(std::int32_t mode, std::int32_t id, bool useCurrent, const SVec3& vector)
{
	CByteBuilder out;
	out.s32(3).s32(mode).s32(id).u8(useCurrent ? 1 : 0);
	F::vector3(out, vector);
	out.s32(0);
	return action(out);
}

Bytes CSceneNodeActionPayloads::texture(std::int32_t mode, std::int32_t id, bool useCurrent, const std::string& name)
{
	CByteBuilder out;
	out.s32(4).s32(mode).s32(id).u8(useCurrent ? 1 : 0).string(name).s32(0);
	return action(out);
}

Bytes CSceneNodeActionPayloads::animation(std::int32_t id, bool useCurrent, bool loop, const std::string& name)
{
	CByteBuilder out;
	out.s32(9).s32(id).u8(useCurrent ? 1 : 0).u8(loop ? 1 : 0).string(name).s32(0);
	return action(out);
}

Bytes CSceneNodeActionPayloads::activeCamera(std::int32_t id)
{
	CByteBuilder out;
	out.s32(11).s32(id).s32(0);
	return action(out);
}

} // namespace tandril::test
