/*
 * Maps between the key behaviour's key names and engine key codes with a fixed table searched
 * linearly in both directions; lookups outside the table give the empty text or UnknownCode.
 */
#include "behaviours/CVornKeyNames.h"

#include <cstring>

using namespace irr;

namespace tandril
{

namespace
{

struct SKeyName
{
	const c8* Name;
	s32 Code;
};

// Searched in this order.
const SKeyName KeyNames[CVornKeyNames::Count] = {
	{"Left Mouse Button", 1}, {"Right Mouse Button", 2}, {"Escape", 27}, {"Enter", 13}, {"Tab", 9}, {"Shift", 16},
	{"Control", 17}, {"Space", 32}, {"Left", 37}, {"Up", 38}, {"Right", 39}, {"Down", 40}, {"Delete", 46},
	{"A", 65}, {"B", 66}, {"C", 67}, {"D", 68}, {"E", 69}, {"F", 70}, {"G", 71}, {"H", 72}, {"I", 73}, {"J", 74},
	{"K", 75}, {"L", 76}, {"M", 77}, {"N", 78}, {"O", 79}, {"P", 80}, {"Q", 81}, {"R", 82}, {"S", 83}, {"T", 84},
	{"U", 85}, {"V", 86}, {"W", 87}, {"X", 88}, {"Y", 89}, {"Z", 90},
	{"0", 48}, {"1", 49}, {"2", 50}, {"3", 51}, {"4", 52}, {"5", 53}, {"6", 54}, {"7", 55}, {"8", 56}, {"9", 57}};

} // namespace

// Index access lets a caller walk the whole table; an index at or past Count gives the empty text.
const c8* CVornKeyNames::getNameAt(u32 index)
{
	return index < Count ? KeyNames[index].Name : "";
}

s32 CVornKeyNames::getCodeAt(u32 index)
{
	return index < Count ? KeyNames[index].Code : UnknownCode;
}

const c8* CVornKeyNames::getName(s32 code)
{
	for (const SKeyName& entry : KeyNames)
		if (entry.Code == code)
			return entry.Name;
	return "";
}

// strcmp makes the match case-sensitive: "Space" gives 32, while "space" gives UnknownCode.
s32 CVornKeyNames::getCode(const c8* name)
{
	if (!name)
		return UnknownCode;
	for (const SKeyName& entry : KeyNames)
		if (std::strcmp(entry.Name, name) == 0)
			return entry.Code;
	return UnknownCode;
}

} // namespace tandril
