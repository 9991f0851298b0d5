#ifndef TANDRIL_TOOLS_CVIRTUALDISPLAY_H
#define TANDRIL_TOOLS_CVIRTUALDISPLAY_H

#include <string>

namespace tandril::tools
{

//! A private X server (Xvfb) for runs on a machine without a display. The
//! server picks a free display number itself and reports it once it
//! accepts clients; it is stopped when the object goes.
class CVirtualDisplay
{
public:
	CVirtualDisplay() = default;
	~CVirtualDisplay();

	CVirtualDisplay(const CVirtualDisplay&) = delete;
	CVirtualDisplay& operator=(const CVirtualDisplay&) = delete;

	//! Starts a server with a screen of at least width x height; false with
	//! error set when Xvfb cannot be started.
	bool start(int width, int height, std::string& error);

	//! Without a DISPLAY in the environment, starts a server as start does
	//! and names it in DISPLAY; with one, does nothing.
	bool startUnlessDisplayed(int width, int height, std::string& error);

	//! ":N".
	const std::string& display() const { return Display; }

private:
	int Pid = -1;
	std::string Display;
};

} // namespace tandril::tools

#endif
