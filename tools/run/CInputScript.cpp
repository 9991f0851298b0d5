/*
 * Parses a JSON input script into Irrlicht events tagged with frame numbers. Each array entry is
 * checked for known fields, a frame and an event kind, then turned into a key or mouse event.
 * Mouse events carry a running mask of held buttons, updated by each mousedown and mouseup in file
 * order. Any problem throws an internal error carrying a JSON pointer, which load turns into a
 * source position. On success the events are stably sorted by frame.
 */
#include "run/CInputScript.h"

#include "json/CJsonSource.h"

#include <algorithm>
#include <set>

namespace tandril::tools
{

namespace
{

struct SKeyName
{
	const char* Name;
	int Code;
};

// The key behaviour's names, in its search order.
const SKeyName KeyNames[] = {{"Left Mouse Button", 1}, {"Right Mouse Button", 2}, {"Escape", 27}, {"Enter", 13},
	{"Tab", 9}, {"Shift", 16}, {"Control", 17}, {"Space", 32}, {"Left", 37}, {"Up", 38}, {"Right", 39}, {"Down", 40},
	{"Delete", 46}};

struct SInputError
{
	std::string Pointer;
	std::string Message;
};

// Only letters, digits and space get a typed character, taken from the key code itself; every
// other key gets 0.
wchar_t characterOf(int code)
{
	if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9') || code == ' ')
		return wchar_t(code);
	return 0;
}

} // namespace

int CInputScript::keyCode(const std::string& name)
{
	// Names must match whole and case-sensitively, and they are tried before the single-character
	// rule.
	for (const SKeyName& key : KeyNames)
		if (name == key.Name)
			return key.Code;
	// A single uppercase letter or digit is its own code; lowercase "a" is not a key name and
	// gives -1.
	if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9')))
		return name[0];
	return -1;
}

bool CInputScript::load(const std::string& path, std::string& error)
{
	CJsonSource source;
	if (!source.load(path))
	{
		error = source.error();
		return false;
	}
	const json& root = source.root();
	try
	{
		if (!root.is_array())
			throw SInputError{"", "expected an array of events"};
		// Mouse events carry the buttons held at their moment.
		irr::u32 buttons = 0;
		for (size_t i = 0; i < root.size(); ++i)
		{
			const json& entry = root[i];
			// JSON pointer of this entry, e.g. "/3" for the fourth, extended with a field name for
			// field errors.
			const std::string at = "/" + std::to_string(i);
			if (!entry.is_object())
				throw SInputError{at, "expected an event object"};
			for (auto it = entry.begin(); it != entry.end(); ++it)
			{
				// Unknown fields are rejected so that a misspelt one such as "buton" is not
				// silently ignored.
				static const std::set<std::string> known = {"frame", "event", "key", "button", "x", "y"};
				if (!known.count(it.key()))
					throw SInputError{at + "/" + it.key(), "unknown field \"" + it.key() + "\""};
			}
			// is_number_unsigned turns away negative and fractional frame numbers.
			if (!entry.contains("frame") || !entry["frame"].is_number_unsigned())
				throw SInputError{at, "\"frame\" must be a frame number (0 is the first frame)"};
			if (!entry.contains("event") || !entry["event"].is_string())
				throw SInputError{at, "\"event\" must be keydown, keyup, mousemove, mousedown or mouseup"};
			const std::string kind = entry["event"].get<std::string>();
			STimedEvent timed{entry["frame"].get<irr::u32>(), irr::SEvent()};
			irr::SEvent& event = timed.Event;
			if (kind == "keydown" || kind == "keyup")
			{
				int code = -1;
				if (entry.contains("key") && entry["key"].is_string())
					code = keyCode(entry["key"].get<std::string>());
				else if (entry.contains("key") && entry["key"].is_number_unsigned())
					code = entry["key"].get<int>();
				// An unknown name (-1), a non-string non-unsigned key or a missing key all fall
				// outside 1..254 and fail here.
				if (code < 1 || code > 254)
					throw SInputError{at + "/key", "\"key\" must be a key name (\"A\", \"Space\", \"Enter\", \"Left\"...) or a code from 1 to 254"};
				event.EventType = irr::EET_KEY_INPUT_EVENT;
				event.KeyInput.Key = irr::EKEY_CODE(code);
				event.KeyInput.PressedDown = kind == "keydown";
				event.KeyInput.Char = characterOf(code);
				// Modifiers are always off; an earlier Shift key event does not set them for later
				// keys.
				event.KeyInput.Shift = false;
				event.KeyInput.Control = false;
			}
			else if (kind == "mousemove" || kind == "mousedown" || kind == "mouseup")
			{
				if (!entry.contains("x") || !entry["x"].is_number_integer() || !entry.contains("y")
					|| !entry["y"].is_number_integer())
					throw SInputError{at, "a mouse event needs \"x\" and \"y\" in pixels"};
				event.EventType = irr::EET_MOUSE_INPUT_EVENT;
				event.MouseInput.X = entry["x"].get<irr::s32>();
				event.MouseInput.Y = entry["y"].get<irr::s32>();
				event.MouseInput.Wheel = 0.f;
				event.MouseInput.Shift = false;
				event.MouseInput.Control = false;
				event.MouseInput.ButtonStates = 0;
				// Starts as a plain move; the button kinds overwrite it below.
				event.MouseInput.Event = irr::EMIE_MOUSE_MOVED;
				if (kind != "mousemove")
				{
					// A missing or non-string button gives an empty name, which leads to the
					// button error below.
					const std::string button = entry.contains("button") && entry["button"].is_string()
						? entry["button"].get<std::string>()
						: "";
					const bool down = kind == "mousedown";
					irr::u32 mask = 0;
					if (button == "left")
					{
						event.MouseInput.Event = down ? irr::EMIE_LMOUSE_PRESSED_DOWN : irr::EMIE_LMOUSE_LEFT_UP;
						mask = irr::EMBSM_LEFT;
					}
					else if (button == "right")
					{
						event.MouseInput.Event = down ? irr::EMIE_RMOUSE_PRESSED_DOWN : irr::EMIE_RMOUSE_LEFT_UP;
						mask = irr::EMBSM_RIGHT;
					}
					else if (button == "middle")
					{
						event.MouseInput.Event = down ? irr::EMIE_MMOUSE_PRESSED_DOWN : irr::EMIE_MMOUSE_LEFT_UP;
						mask = irr::EMBSM_MIDDLE;
					}
					else
						throw SInputError{at, "\"button\" must be left, right or middle"};
					// Down sets the button's bit and up clears it, e.g. left down then right down
					// gives left and right held, and a later left up leaves only right.
					buttons = down ? (buttons | mask) : (buttons & ~mask);
				}
				// Each mouse event, moves included, reports the mask as it stands after this
				// entry.
				event.MouseInput.ButtonStates = buttons;
			}
			else
			{
				throw SInputError{at + "/event", "unknown event \"" + kind + "\""};
			}
			Events.push_back(timed);
		}
	}
	catch (const SInputError& e)
	{
		error = source.where(e.Pointer) + ": " + e.Message;
		return false;
	}
	// Stable, so events of the same frame keep their file order, e.g. a keydown and a keyup both
	// at frame 5 are still delivered in that order.
	std::stable_sort(Events.begin(), Events.end(),
		[](const STimedEvent& a, const STimedEvent& b) { return a.Frame < b.Frame; });
	return true;
}

} // namespace tandril::tools
