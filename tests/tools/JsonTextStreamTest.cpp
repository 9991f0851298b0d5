// Text written while its value is being built, as the record decoder builds
// it: the same bytes as the text of the value built whole.

#include "json/CJsonText.h"
#include "json/CJsonTextStream.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace tandril::tools;

namespace
{

//! Fills value the way the decoder does, the stream flushing before each
//! element of "kids", nested depth deep, and expected with the same whole.
void build(CJsonTextStream& stream, json& value, json& expected, int depth)
{
	const json leaves = {{"depth", depth}, {"empty", json::object()}, {"none", json::array()},
		{"flat", {1.5, "two", nullptr}}, {"key \"quoted\"", {{"inner", true}}}};
	for (auto it = leaves.begin(); it != leaves.end(); ++it)
	{
		value[it.key()] = it.value();
		expected[it.key()] = it.value();
	}
	if (depth == 0)
		return;
	json kids = json::array();
	json expectedKids = json::array();
	stream.push(kids, "kids", true);
	for (int i = 0; i < 3; ++i)
	{
		stream.flush();
		json kid = json::object();
		json expectedKid = json::object();
		stream.push(kid, nullptr, false);
		build(stream, kid, expectedKid, depth - 1);
		if (!stream.pop())
			kids.push_back(std::move(kid));
		expectedKids.push_back(std::move(expectedKid));
	}
	value["kids"] = stream.pop() ? json() : std::move(kids);
	expected["kids"] = std::move(expectedKids);
	value["after"] = depth;
	expected["after"] = depth;
}

TEST(JsonTextStreamTest, WritesWhatTheWholeValueWouldGive)
{
	// Depth 0 never flushes, so the text is written whole at the end.
	for (int depth = 0; depth <= 3; ++depth)
	{
		std::ostringstream sink;
		CJsonTextStream stream(sink);
		json root = json::object();
		json expected = json::object();
		stream.push(root, nullptr, false);
		build(stream, root, expected, depth);
		stream.pop();
		ASSERT_TRUE(stream.finish(root));
		EXPECT_EQ(sink.str(), CJsonText::format(expected)) << depth;
		// Written nodes are let go: the root keeps only its own members.
		if (depth > 0)
			EXPECT_TRUE(root["kids"].is_null()) << depth;
	}
}

} // namespace
