#ifndef TANDRIL_TOOLS_CINPUTSCRIPT_H
#define TANDRIL_TOOLS_CINPUTSCRIPT_H

#include <IEventReceiver.h>

#include <string>
#include <vector>

namespace tandril::tools
{

//! Timed input for a headless run: a JSON array of events, each delivered
//! before the frame of its number (counted from 0) is drawn.
/** {"frame": 30, "event": "keydown", "key": "A"} and
{"frame": 31, "event": "mouseup", "button": "left", "x": 160, "y": 120}.
Events: "keydown", "keyup", "mousemove", "mousedown", "mouseup"; keys by the
key behaviour's names ("A", "Space", "Enter", "Left"...) or by code; buttons
"left", "right", "middle". */
class CInputScript
{
public:
	struct STimedEvent
	{
		irr::u32 Frame;
		irr::SEvent Event;
	};

	//! False with error set ("FILE:LINE:COLUMN: ...").
	bool load(const std::string& path, std::string& error);

	const std::vector<STimedEvent>& events() const { return Events; }

	//! A key code by the key behaviour's name, or -1.
	static int keyCode(const std::string& name);

private:
	std::vector<STimedEvent> Events;
};

} // namespace tandril::tools

#endif
