#ifndef TANDRIL_PLAYER_SPLAYERMARKER_H
#define TANDRIL_PLAYER_SPLAYERMARKER_H

#include <array>
#include <cstddef>

namespace tandril
{

//! A text compiled into the player program (main.cpp) and nowhere else, by
//! which publish tells our player from any other file.
struct SPlayerMarker
{
	static constexpr char Text[] = "tandril-player-program:6c1f0e93b7a2";

	//! The text with every byte one higher. Tools keep only this form, so
	//! that a tool's own program never carries the marker.
	static constexpr std::array<char, sizeof(Text) - 1> shifted()
	{
		std::array<char, sizeof(Text) - 1> bytes = {};
		for (size_t i = 0; i + 1 < sizeof(Text); ++i)
			bytes[i] = char(Text[i] + 1);
		return bytes;
	}
};

} // namespace tandril

#endif
