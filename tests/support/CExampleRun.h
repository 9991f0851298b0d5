#ifndef TANDRIL_TESTS_CEXAMPLERUN_H
#define TANDRIL_TESTS_CEXAMPLERUN_H

#include "support/CTemporaryDirectory.h"

#include <SColor.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace tandril::test
{

//! A showcase example of examples/NAME as an author checks it: its files
//! (description, input, scripts) copied to a folder of its own, its assets
//! generated there by its make-assets.py, then packed, published and played
//! headless.
class CExampleRun
{
public:
	explicit CExampleRun(const std::string& name);

	//! Generates the assets; false with the script's output in the log.
	bool makeAssets();
	//! Packs and publishes; false with the tool's output in the log.
	bool packAndPublish();
	//! Plays the program with the example's input and answers the report (null
	//! when the run fails); a screenshot is kept every shotEvery frames.
	nlohmann::json play(int frames, int shotEvery);

	//! The screenshot of a frame counted from 0, a multiple of shotEvery minus one.
	std::string shot(int frame) const;
	//! A pixel of a screenshot; transparent black when it cannot be read.
	static irr::video::SColor pixel(const std::string& png, int x, int y);
	//! The report's nodes by name.
	static std::map<std::string, nlohmann::json> nodes(const nlohmann::json& report);

	//! What the last command printed.
	std::string log() const;

private:
	int run(std::vector<std::string> arguments);

	std::string Name;
	CTemporaryDirectory Folder;
};

} // namespace tandril::test

#endif
