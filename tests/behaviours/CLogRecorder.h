#ifndef TANDRIL_TESTS_BEHAVIOURS_CLOGRECORDER_H
#define TANDRIL_TESTS_BEHAVIOURS_CLOGRECORDER_H

#include <IEventReceiver.h>

#include <string>
#include <vector>

namespace tandril::test
{

//! Records the engine's log lines (set as the device's event receiver).
class CLogRecorder : public irr::IEventReceiver
{
public:
	bool OnEvent(const irr::SEvent& event) override
	{
		if (event.EventType == irr::EET_LOG_TEXT_EVENT)
			Lines.push_back(event.LogEvent.Text);
		return event.EventType == irr::EET_LOG_TEXT_EVENT;
	}

	//! True when a recorded line contains part.
	bool contains(const std::string& part) const
	{
		for (const std::string& line : Lines)
			if (line.find(part) != std::string::npos)
				return true;
		return false;
	}

	std::vector<std::string> Lines;
};

} // namespace tandril::test

#endif
