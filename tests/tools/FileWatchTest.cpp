// The file watch of `tandril run --watch`: a change counts once the files
// have stood still for the quiet time, removals and new files count too.
#include "run/CFileWatch.h"
#include "support/CTemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace tandril::tools;
using tandril::test::CTemporaryDirectory;

namespace
{

//! At a time, something done to "a.json" (or nothing), then what poll says.
struct SStep
{
	std::int64_t TimeMs;
	const char* Content; //!< null: leave the file; "": remove it
	bool Expected;
};

struct SCase
{
	const char* Name;
	bool StartsPresent;
	std::vector<SStep> Steps;
};

class FileWatchTest : public ::testing::TestWithParam<SCase>
{
};

TEST_P(FileWatchTest, ReportsSettledChangesOnly)
{
	const SCase& c = GetParam();
	CTemporaryDirectory folder;
	const std::string path = folder.file("a.json");
	if (c.StartsPresent)
		folder.write("a.json", std::string("{}"));
	CFileWatch watch(200);
	watch.watch({path});
	for (const SStep& step : c.Steps)
	{
		SCOPED_TRACE(step.TimeMs);
		if (step.Content && *step.Content)
			folder.write("a.json", std::string(step.Content));
		else if (step.Content)
			std::remove(path.c_str());
		EXPECT_EQ(watch.poll(step.TimeMs), step.Expected);
	}
}

INSTANTIATE_TEST_SUITE_P(Cases, FileWatchTest,
	::testing::Values(
		SCase{"Unchanged", true, {{0, nullptr, false}, {500, nullptr, false}, {5000, nullptr, false}}},
		SCase{"OneSave", true, {{0, "{\"a\": 1}", false}, {100, nullptr, false}, {200, nullptr, true},
								   {300, nullptr, false}}},
		// Each save restarts the quiet time.
		SCase{"SavesInARow", true, {{0, "{\"a\": 1}", false}, {150, "{\"a\": 12}", false}, {300, "{\"a\": 123}", false},
									   {450, nullptr, false}, {500, nullptr, true}}},
		SCase{"Removed", true, {{0, "", false}, {250, nullptr, true}, {600, nullptr, false}}},
		SCase{"Appears", false, {{0, nullptr, false}, {100, "{}", false}, {400, nullptr, true}}},
		SCase{"RemovedAndWrittenAgain", true, {{0, "{\"a\": 1}", false}, {100, "", false}, {150, "{}", false},
										  {400, nullptr, true}}}),
	[](const ::testing::TestParamInfo<SCase>& info) { return std::string(info.param.Name); });

TEST(FileWatchListTest, AFileWatchedBeforeKeepsItsAcceptedStateAcrossANewList)
{
	CTemporaryDirectory folder;
	const std::string description = folder.write("a.json", std::string("{}"));
	CFileWatch watch(200);
	watch.watch({description});
	folder.write("a.json", std::string("{\"b\": 1}"));
	EXPECT_FALSE(watch.poll(0));
	EXPECT_TRUE(watch.poll(300));
	// Saved again while the new version was being packed: still a change
	// for the next list, which adds a texture.
	folder.write("a.json", std::string("{\"b\": 12}"));
	const std::string texture = folder.write("wall.png", std::string("png"));
	watch.watch({description, texture});
	EXPECT_EQ(watch.paths(), (std::set<std::string>{description, texture}));
	EXPECT_FALSE(watch.poll(400));
	EXPECT_TRUE(watch.poll(700));
	folder.write("wall.png", std::string("png2"));
	EXPECT_FALSE(watch.poll(800));
	EXPECT_TRUE(watch.poll(1000));
}

} // namespace
