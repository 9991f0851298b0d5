#include "CBlob.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace sqstd
{

CBlob::CBlob(SQInteger size) : Data(static_cast<size_t>(size > 0 ? size : 0), 0)
{
	// Keeps getData() non-null for an empty blob: callers take null for failure.
	Data.reserve(1);
}

SQInteger CBlob::read(void* buffer, SQInteger size)
{
	const SQInteger n = std::max<SQInteger>(0, std::min<SQInteger>(size, len() - Pos));
	if (n > 0)
		std::memcpy(buffer, Data.data() + Pos, static_cast<size_t>(n));
	Pos += n;
	return n;
}

SQInteger CBlob::write(const void* buffer, SQInteger size)
{
	if (size <= 0)
		return 0;
	if (size > INT_MAX - Pos)
		return 0;
	if (Pos + size > len())
		Data.resize(static_cast<size_t>(Pos + size));
	std::memcpy(Data.data() + Pos, buffer, static_cast<size_t>(size));
	Pos += size;
	return size;
}

bool CBlob::seek(SQInteger offset, EStreamOrigin origin)
{
	long long base = 0;
	if (origin == ESO_CURRENT)
		base = Pos;
	else if (origin == ESO_END)
		base = len();
	const long long target = base + offset;
	if (target < 0 || target > len())
		return false;
	Pos = static_cast<SQInteger>(target);
	return true;
}

bool CBlob::resize(SQInteger size)
{
	if (size < 0)
		return false;
	// Only the capacity follows the new size: the length shrinks with it but
	// never grows, so resize(n) on a shorter blob only makes room for writes.
	if (size < len())
		Data.resize(static_cast<size_t>(size));
	else
		Data.reserve(static_cast<size_t>(size));
	Pos = std::min(Pos, size);
	return true;
}

void CBlob::swapUnits(int width)
{
	const size_t units = Data.size() / static_cast<size_t>(width);
	for (size_t i = 0; i < units; ++i)
		std::reverse(Data.begin() + static_cast<long>(i * width), Data.begin() + static_cast<long>((i + 1) * width));
}

} // end namespace sqstd
